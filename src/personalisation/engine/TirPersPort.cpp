/*
 * Gives the limits editor its rates of return by handing the work to the check module with the
 * editor's own choice of amounts. LeggiMovimentiPortafoglio loads movements joined to their
 * mandate, cause and product, sorted by mandate and date, which is the order TirPortafoglio
 * requires of its rows. TirGruppo takes an extract the caller already has. Nothing is kept between
 * calls; the lookups object is passed in by the caller.
 */
#include "personalisation/engine/TirPersPort.h"

#include "check/engine/LavoroControllo.h"
#include "check/engine/TirControllo.h"
#include "data/FiltroCliente.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"

namespace nivaro::personalizzazione
{

using check::MovimentoControllo;

void AggiungiFlusso(ListaFlussi &flussi, double importo, double giorno)
{
    flussi.aggiungi(importo, giorno);
}

std::optional<double> CalcolaTir(const ListaFlussi &flussi, int segno)
{
    // Only the rate is handed on; an empty optional passes through unchanged.
    return check::CalcolaTir(flussi, segno).tasso;
}

// Used by both TirGruppo and TirPortafoglio, so the two rates rest on the same amounts; a change
// here moves both.
check::Importi importiEditore(bool netto)
{
    return {.netto = netto, .prelieviAltraBase = true};
}

std::optional<double> TirGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo,
                                bool netto, std::int32_t dataAl, check::RicercheControllo &ricerche)
{
    return check::TassoGruppo(estratto, gruppo, {.importi = importiEditore(netto)}, dataAl, ricerche);
}

std::optional<double> TirPortafoglio(std::span<const MovimentoControllo> movimenti, bool netto,
                                     std::int32_t dataDal, std::int32_t dataAl,
                                     check::RicercheControllo &ricerche)
{
    return check::TassoPortafoglio(movimenti, importiEditore(netto), dataDal, dataAl, ricerche);
}

std::vector<MovimentoControllo> LeggiMovimentiPortafoglio(const dao::Database &dati,
                                                          const QString &tabMovimenti, std::int32_t cliente,
                                                          bool marriage, std::int32_t al)
{
    // A table name cannot be bound as a parameter, so it goes through TabellaMovimentiAmmessa
    // before it becomes part of the text.
    const QString m = TabellaMovimentiAmmessa(tabMovimenti);
    QString sql =
        QStringLiteral("SELECT %1.MovCodice, %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, "
                       "%1.MovSpese, %1.MovCommissioni, TabCausali.Codice, TabCausali.Segno, "
                       "TabCausali.Tipo, Mandati.ManProdotto, TabProdotti.Descrizione, "
                       "TabProdotti.Gruppo, TabProdotti.Moneta FROM ((%1 INNER JOIN Mandati ON "
                       "Mandati.ManMandato = %1.MovMandato) INNER JOIN TabCausali ON "
                       "TabCausali.Codice = %1.MovCausale) INNER JOIN TabProdotti ON "
                       "TabProdotti.Codice = Mandati.ManProdotto WHERE %1.MovData <= ?")
            .arg(m);
    // The end date is the first parameter because its ? comes first in the text; the client filter
    // is added after it. Swapping the two would bind values to the wrong marks.
    dao::Params parametri{dao::Value(al)};
    Aggiungi(
        sql, parametri,
        FiltroCliente(cliente).conMarriage(marriage).mandatiDelCliente(m + QStringLiteral(".MovMandato")));
    // Added after the filter, which extends the WHERE clause. MovCodice fixes the order of
    // movements of one mandate on the same day.
    sql += QStringLiteral(" ORDER BY %1.MovMandato, %1.MovData, %1.MovCodice").arg(m);

    std::vector<MovimentoControllo> righe;
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    for (; !rs.eof(); rs.moveNext()) {
        MovimentoControllo x;
        // The field numbers follow the SELECT list above, so a column inserted there shifts every
        // one after it. A Null code becomes 0.
        x.codice = rs.field(0).isNull() ? 0 : rs.field(0).toLong();
        x.mandato = check::testoCampo(rs.field(1));
        x.data = campi::diretto(rs.field(2));
        x.importo = campi::numero(rs.field(3));
        x.quote = campi::numero(rs.field(4));
        x.spese = campi::numero(rs.field(5));
        x.commissioni = campi::numero(rs.field(6));
        x.causale = check::testoCampo(rs.field(7));
        x.segno = check::testoCampo(rs.field(8));
        x.tipo = check::testoCampo(rs.field(9));
        x.prodotto = check::testoCampo(rs.field(10));
        x.descrizione = check::testoCampo(rs.field(11));
        x.gruppo = check::testoCampo(rs.field(12));
        x.moneta = check::testoCampo(rs.field(13));
        righe.push_back(x);
    }
    return righe;
}

} // namespace nivaro::personalizzazione
