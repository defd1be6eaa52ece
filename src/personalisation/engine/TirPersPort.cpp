#include "personalisation/engine/TirPersPort.h"

#include "check/engine/Arrotonda.h"
#include "check/engine/LavoroControllo.h"
#include "data/FiltroCliente.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"

#include <cmath>

namespace nivaro::personalizzazione
{

using check::conFlusso;
using check::due;
using check::giorno;
using check::MovimentoControllo;
using check::segnoDi;
using check::stessoTesto;
using check::tre;

namespace
{

bool piu(const MovimentoControllo &m)
{
    return m.segno == QLatin1String("+");
}

// The sums of a mandate that make its invested capital. Withdrawals are kept on the other basis:
// gross ones in net mode, net ones in gross mode.
struct Somme {
    double entrate = 0; // payments and transfers in
    double uscite = 0;  // transfers out, negative
    double prelievi = 0;

    void aggiungi(const MovimentoControllo &m, bool netto)
    {
        const double v = m.valore(netto);
        const QString &t = m.tipo;
        const bool trasf = t == QLatin1String("S") || t == QLatin1String("T");
        if (piu(m)) {
            if (t == QLatin1String("V") || t == QLatin1String("X") || trasf) entrate += v;
        } else if (t == QLatin1String("P") || t == QLatin1String("X")) {
            prelievi += m.valore(!netto);
        } else if (trasf) {
            uscite -= v;
        }
    }
    double investito() const { return entrate + uscite - prelievi; }
};

void flussoMovimento(ListaFlussi &flussi, const MovimentoControllo &m, bool netto, double g)
{
    if (!conFlusso(m.tipo)) return;
    AggiungiFlusso(flussi, piu(m) ? m.valore(netto) : -m.valore(netto), g);
}

void aggiornaQuote(double &quote, const MovimentoControllo &m)
{
    if (piu(m))
        quote += m.quote;
    else if (m.segno == QLatin1String("-"))
        quote -= m.quote;
}

} // namespace

OpzioniTir opzioniTirEditore()
{
    return OpzioniTir::controllo();
}

void AggiungiFlusso(ListaFlussi &flussi, double importo, double giorno)
{
    flussi.aggiungi(importo, giorno);
}

std::optional<double> CalcolaTir(const ListaFlussi &flussi, int segno)
{
    const RisultatoTir r =
        risolviTir(flussi.importiUsati(), flussi.giorniUsati(), segno, opzioniTirEditore());
    switch (r.esito) {
    case EsitoTir::Risolto:
    case EsitoTir::NonConvergente:
        return r.tasso;
    case EsitoTir::NessunFlusso:
    case EsitoTir::UnSoloSegno:
        return 0.0;
    case EsitoTir::NessunTassoValido:
        break;
    }
    return std::nullopt;
}

std::optional<double> TirGruppo(std::span<const MovimentoControllo> estratto, const QString &gruppo,
                                bool netto, std::int32_t dataAl, check::RicercheControllo &ricerche)
{
    ListaFlussi flussi;
    int segno = 0;
    const MovimentoControllo *primo = nullptr;
    double quote = 0;
    Somme somme;
    auto chiudi = [&] {
        if (!primo) return;
        const double q = tre(quote);
        const double valore = ricerche.valoreEuro(primo->prodotto, primo->moneta, q, dataAl);
        if (q > 0) {
            segno = segnoDi(valore - somme.investito());
            AggiungiFlusso(flussi, -valore, double(dataAl) - giorno(primo->data) + 1);
        }
    };
    for (const MovimentoControllo &m : estratto) {
        if (!stessoTesto(m.gruppo, gruppo)) continue;
        if (!primo || !stessoTesto(m.mandato, primo->mandato)) {
            chiudi();
            primo = &m;
            quote = 0;
            somme = {};
        }
        aggiornaQuote(quote, m);
        somme.aggiungi(m, netto);
        flussoMovimento(flussi, m, netto, giorno(m.data) - giorno(primo->data) + 1);
    }
    if (!primo) return 0.0;
    chiudi();
    return CalcolaTir(flussi, segno);
}

std::optional<double> TirPortafoglio(std::span<const MovimentoControllo> movimenti, bool netto,
                                     std::int32_t dataDal, std::int32_t dataAl,
                                     check::RicercheControllo &ricerche)
{
    ListaFlussi flussi;
    int segno = 0;
    const MovimentoControllo *primo = nullptr;
    double quote = 0;
    double quotePrima = 0;
    std::int32_t primoGiorno = 0;
    Somme somme;
    auto apertura = [&] {
        if (tre(quotePrima) <= 0) return;
        const double valore = ricerche.valoreEuro(primo->prodotto, primo->moneta, quotePrima, dataDal - 1);
        segno = segnoDi(valore);
        primoGiorno = dataDal;
        AggiungiFlusso(flussi, valore, 1);
        quotePrima = 0;
    };
    auto chiudi = [&] {
        if (!primo) return;
        apertura();
        const double q = tre(quote);
        const double valore = ricerche.valoreEuro(primo->prodotto, primo->moneta, q, dataAl);
        if (q > 0) {
            segno = segnoDi(valore - somme.investito());
            AggiungiFlusso(flussi, -valore, double(dataAl) - primoGiorno + 1);
        }
    };
    for (const MovimentoControllo &m : movimenti) {
        if (!primo || !stessoTesto(m.mandato, primo->mandato)) {
            chiudi();
            primo = &m;
            quote = 0;
            quotePrima = 0;
            primoGiorno = 0;
            somme = {};
        }
        aggiornaQuote(quote, m);
        if (m.data < dataDal) {
            quotePrima = quote;
            continue;
        }
        apertura();
        if (primoGiorno == 0) primoGiorno = giorno(m.data);
        somme.aggiungi(m, netto);
        flussoMovimento(flussi, m, netto, giorno(m.data) - primoGiorno + 1);
    }
    if (!primo) return 0.0;
    chiudi();
    return CalcolaTir(flussi, segno);
}

std::vector<MovimentoControllo> LeggiMovimentiPortafoglio(const dao::Database &dati,
                                                          const QString &tabMovimenti, std::int32_t cliente,
                                                          bool marriage, std::int32_t al)
{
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
    dao::Params parametri{dao::Value(al)};
    Aggiungi(
        sql, parametri,
        FiltroCliente(cliente).conMarriage(marriage).mandatiDelCliente(m + QStringLiteral(".MovMandato")));
    sql += QStringLiteral(" ORDER BY %1.MovMandato, %1.MovData, %1.MovCodice").arg(m);

    std::vector<MovimentoControllo> righe;
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    for (; !rs.eof(); rs.moveNext()) {
        MovimentoControllo x;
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
