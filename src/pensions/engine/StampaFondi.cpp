/*
 * Writes the staging rows of the pension prints into recordsets the caller has already opened: the
 * heading, one row per valued fund and one row per movement. Both row writers take their funds
 * from MovimentiFinti in the same group, category and mandate order, so that table must be filled
 * by the valuation first. Amounts in the heading and fund rows pass through the caller's converti
 * function, while the detail keeps them as stored. No transaction is opened here, so an exception
 * leaves it to the caller to undo the rows already added.
 */
#include "pensions/engine/StampaFondi.h"

#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "platform/dao/Error.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "situation/engine/GrigliaSituazione.h"

#include <QRegularExpression>

namespace nivaro
{

namespace
{

// Position matters: label i belongs to the annuity at i and the capital at i + 4 of the eight
// amounts.
const char *const kOpzioni[4] = {"TOTALE", "1/3", "1/2", "2/3"};

// Reads the whole list and closes the recordset before the caller runs a query per mandate. The
// order is that of StampaRigheFondi, so the detail follows the same sequence of funds.
QStringList mandatiValutati(const dao::Database &work)
{
    QStringList mandati;
    dao::Recordset rs = work.openRecordset(
        QStringLiteral("SELECT FinMandato FROM MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        mandati << campi::testo(rs.field(0)).trimmed();
    rs.close();
    return mandati;
}

} // namespace

// An option needs both of its amounts. With annuities 0, 120, 90, 0 and capitals 5000, 4000, 3000,
// 0 the first and last drop out, and the result is "1/3" with 120 and 4000, then "1/2" with 90 and
// 3000.
std::vector<OpzioneStampata> OpzioniStampate(const std::array<double, 8> &importi)
{
    std::vector<OpzioneStampata> opzioni;
    for (std::size_t i = 0; i < 4; ++i)
        if (importi[i] > 0 && importi[i + 4] > 0)
            opzioni.push_back({QString::fromLatin1(kOpzioni[i]), importi[i], importi[i + 4]});
    return opzioni;
}

// Adds one row. The position in totali decides the field, entry 0 going to TNumero1 and entry 9 to
// TNumero10, so the array must be filled in the order its declaration gives.
void ScriviTestaFondi(dao::Recordset &testa, const TestaStampaFondi &t,
                      const std::function<double(double)> &converti)
{
    testa.addNew();
    testa.setField(QStringLiteral("TCampo1"), dao::Value(t.codice));
    testa.setField(QStringLiteral("TCampo2"), dao::Value(t.nome));
    testa.setField(QStringLiteral("TCampo3"), dao::Value(t.dal));
    testa.setField(QStringLiteral("TCampo4"), dao::Value(t.al));
    testa.setField(QStringLiteral("TCampo5"), dao::Value(t.nettoLordo));
    for (std::size_t i = 0; i < t.totali.size(); ++i)
        testa.setField(QStringLiteral("TNumero%1").arg(i + 1), dao::Value(converti(t.totali[i])));
    testa.update();
}

// Walks the valuation rows and joins to each the base data and first date of its mandate, read
// from r.dati, and the two figures from the grid. The functions converti and saldoGriglia are
// called without a test, so both must be set.
long StampaRigheFondi(const dao::Database &work, dao::Recordset &pensioni, const RichiestaRigheFondi &r)
{
    dao::Recordset rs = work.openRecordset(
        QStringLiteral("SELECT * FROM MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato"),
        dao::RecordsetType::Snapshot);
    // These helpers hold rs by reference and read whichever row it stands on, so they are valid
    // only inside the loop, before the recordset is closed.
    auto t = [&](const char *nome) { return campi::testo(rs.field(QString::fromLatin1(nome))); };
    auto n = [&](const char *nome) { return campi::numero(rs.field(QString::fromLatin1(nome))); };
    auto importo = [&](const char *campo, double valore) {
        pensioni.setField(QString::fromLatin1(campo), dao::Value(r.converti(valore)));
    };
    long righe = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString mandato = t("FinMandato").trimmed();
        const DatiBaseFondo base = LeggiDatiBase(r.dati, mandato);
        // Balance and plus/minus are asked of the grid and not worked out again from the valuation
        // row, so paper and screen cannot differ by a rounding.
        const auto [saldo, plusMinus] = r.saldoGriglia(mandato);
        pensioni.addNew();
        ++righe;
        pensioni.setField(QStringLiteral("Mandato"), dao::Value(mandato));
        pensioni.setField(QStringLiteral("DataIni"),
                          dao::Value(DataInizioMandato(r.dati, r.tabMovimenti, mandato)));
        pensioni.setField(QStringLiteral("ProdottoCod"), dao::Value(t("FinProdottoCod")));
        pensioni.setField(QStringLiteral("ProdottoDes"), dao::Value(t("FinProdottoDes")));
        pensioni.setField(QStringLiteral("Categoria"), dao::Value(t("FinCategoria")));
        pensioni.setField(QStringLiteral("Gruppo"), dao::Value(t("FinGruppo")));
        pensioni.setField(QStringLiteral("Percorso"), dao::Value(base.percorso));
        pensioni.setField(QStringLiteral("Frazionamento"), dao::Value(base.frazionamento));
        pensioni.setField(QStringLiteral("Sito"), dao::Value(base.sito));
        pensioni.setField(QStringLiteral("UserId"), dao::Value(base.utente));
        // The password stays in the program: paper goes round.
        pensioni.setField(QStringLiteral("PassWd"), dao::Value(QString()));
        pensioni.setField(QStringLiteral("Note"), dao::Value(base.note));
        importo("VersatoI", r.lordo ? n("FinVLordo") : n("FinVNetto"));
        // The field names mislead. In FinTLordP and FinTLordN the final letter tells gross from
        // net for subsequent payments; FinTNettP and FinTNettN are the gross and net of additional
        // payments. ValutaFondi fills them the same way.
        importo("VersatoS", r.lordo ? n("FinTLordP") : n("FinTLordN"));
        importo("VersatoA", r.lordo ? n("FinTNettP") : n("FinTNettN"));
        importo("Prelevato", r.lordo ? n("FinPLordo") : n("FinPNetto"));
        importo("PlusMinus", plusMinus);
        importo("Saldo", saldo);
        // Units are not money, so they skip the currency conversion.
        pensioni.setField(QStringLiteral("Quote"), dao::Value(n("FinQuote")));
        importo("InvEff", n("FinEffett"));
        const std::vector<OpzioneStampata> opzioni = OpzioniStampate(base.importi);
        // Fields are numbered by position in the packed list, not by kind of option: if only "1/2"
        // qualifies it goes to DescrRC1, Rendita1 and Capitale1. Slots beyond the list are not
        // set.
        for (std::size_t i = 0; i < opzioni.size(); ++i) {
            pensioni.setField(QStringLiteral("DescrRC%1").arg(i + 1), dao::Value(opzioni[i].descrizione));
            pensioni.setField(QStringLiteral("Rendita%1").arg(i + 1),
                              dao::Value(r.converti(opzioni[i].rendita)));
            pensioni.setField(QStringLiteral("Capitale%1").arg(i + 1),
                              dao::Value(r.converti(opzioni[i].capitale)));
        }
        pensioni.update();
    }
    rs.close();
    return righe;
}

// Runs one query per valued mandate against the given movement table and adds a row for each
// movement found. A fund without matching movements adds nothing.
long StampaDettaglioFondi(const dao::Database &work, dao::Recordset &corpo, const QString &tabella,
                          const QString &tipoCausale)
{
    // The table name goes into the statement: only a plain name is taken.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!nome.match(tabella).hasMatch())
        throw dao::Error(dao::err::TableNotFound, QStringLiteral("Tabella non valida: ") + tabella);
    // No join on the holders (it repeated a movement per holder); the payment mode is optional.
    const QString t = tabella;
    // The inner joins drop a movement whose mandate, causal or product is not found. Only the
    // table name is put into the text; the mandate and the causal type are bound as parameters.
    const QString sql =
        QStringLiteral(
            "SELECT MovCodice, MovMandato, MovTipo, TabProdotti.Descrizione AS MerDescrizione, "
            "TabCausali.Tipo, TabCausali.Descrizione AS CauDescrizione, TabModalita.Descrizione AS "
            "ModDescrizione, Segno, MovImporto, MovQuote, MovData, MovIndice, MovSpese, MovCommissioni "
            "FROM ((%1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato) "
            "INNER JOIN TabCausali ON TabCausali.Codice = %1.MovCausale) "
            "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
            "LEFT JOIN TabModalita ON TabModalita.Codice = Mandati.ManPiano "
            "WHERE MovMandato = ?")
            .arg(t) +
        (tipoCausale.isEmpty() ? QString() : QStringLiteral(" AND TabCausali.Tipo = ?")) +
        QStringLiteral(" ORDER BY MovData, MovCodice");
    long righe = 0;
    for (const QString &mandato : mandatiValutati(work)) {
        std::vector<dao::Value> parametri{dao::Value(mandato)};
        // Must follow the same condition as the optional AND in the statement, and come after the
        // mandate, so that the values match the question marks in number and order.
        if (!tipoCausale.isEmpty()) parametri.emplace_back(tipoCausale);
        dao::Recordset rs = work.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
        for (; !rs.eof(); rs.moveNext()) {
            // Anything but "-" counts as positive here, whereas AccumulaFondo ignores a sign that
            // is neither plus nor minus.
            const double segno =
                campi::testo(rs.field(QStringLiteral("Segno"))).trimmed() == QLatin1String("-") ? -1 : 1;
            corpo.addNew();
            ++righe;
            corpo.setField(
                QStringLiteral("CCampo1"),
                dao::Value(AllineaDestra(campi::testo(rs.field(QStringLiteral("MovCodice"))).trimmed(), 6)));
            corpo.setField(QStringLiteral("CCampo2"), rs.field(QStringLiteral("MovMandato")));
            corpo.setField(QStringLiteral("CCampo3"), rs.field(QStringLiteral("MerDescrizione")));
            corpo.setField(QStringLiteral("CCampo4"),
                           dao::Value(vb::Format(vb::Date(campi::numero(rs.field(QStringLiteral("MovData")))),
                                                 QStringLiteral("dd/mm/yy"))));
            corpo.setField(QStringLiteral("CCampo5"), rs.field(QStringLiteral("CauDescrizione")));
            corpo.setField(QStringLiteral("CCampo6"), rs.field(QStringLiteral("ModDescrizione")));
            corpo.setField(QStringLiteral("CCampo7"), rs.field(QStringLiteral("MovTipo")));
            // The sign goes on the amount and, below, on the units: a withdrawal stored as 250
            // with 10 units under a "-" causal prints as -250 and -10. Index, expenses and
            // commissions are passed on unsigned.
            corpo.setField(QStringLiteral("CNumero1"),
                           dao::Value(campi::numero(rs.field(QStringLiteral("MovImporto"))) * segno));
            corpo.setField(QStringLiteral("CNumero2"), rs.field(QStringLiteral("MovIndice")));
            corpo.setField(QStringLiteral("CNumero3"),
                           dao::Value(campi::numero(rs.field(QStringLiteral("MovQuote"))) * segno));
            corpo.setField(QStringLiteral("CNumero4"), rs.field(QStringLiteral("MovSpese")));
            corpo.setField(QStringLiteral("CNumero5"), rs.field(QStringLiteral("MovCommissioni")));
            corpo.update();
        }
        rs.close();
    }
    return righe;
}

} // namespace nivaro
