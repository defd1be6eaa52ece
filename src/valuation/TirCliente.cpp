/*
 * Computes one rate of return for all the mandates of a client and the period totals that go with
 * it. calcolaTirCliente settles the period, opens the movements sorted by mandate and date, and
 * feeds them row by row to CamminoTir, which turns them into dated flows and adds up the totals at
 * the end of each mandate. The pooled flows are then solved once. The last three functions do the
 * same work over the process-wide values, where flows start at slot 1.
 */
#include "valuation/TirCliente.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/FiltroCliente.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "valuation/RicercheValutazione.h"

#include <algorithm>

namespace nivaro
{

namespace
{

double arrotonda(double v, int decimali)
{
    return vb::FormatRound(v, decimali);
}

// Gross and net of one kind of amount.
struct Importo {
    double lordo = 0;
    double netto = 0;
    void aggiungi(double l, double n)
    {
        lordo += l;
        netto += n;
    }
    // The argument chooses the net amount when true, the gross one when false.
    double secondo(bool netto_) const { return netto_ ? netto : lordo; }
};

// What is gathered for one mandate, reset by iniziaMandato. quotePrima and quotePeriodo split its
// units at the start of the period, giornoInizio is the date its flows count from as day 1 (0
// until known), and primaTrovate stays true while an opening flow may still be due.
struct StatoMandato {
    QString prodotto;
    QString moneta;
    Importo versamenti;
    Importo trasfEntrata;
    Importo trasfUscita;
    Importo prelievi;
    double quotePeriodo = 0;
    double quotePrima = 0;
    double saldoIniziale = 0;
    double giornoInizio = 0;
    bool primaTrovate = false;
};

// Walks the rows of one client and writes into the caller's result. r.dal and r.al must be final
// before the first row, since they decide which rows are opening units and where the flows end.
// For each mandate the order is iniziaMandato, riga for its rows, chiudiMandato.
class CamminoTir
{
  public:
    CamminoTir(const ParametriTirCliente &p, RisultatoTirCliente &r)
        : p(p), r(r), ricerche(p.dati, p.parametri.decimali, CambioDi(p.parametri))
    {
    }

    void riga(const dao::Recordset &rs);
    void chiudiMandato();
    bool inCorso() const { return m_inCorso; }
    void iniziaMandato(const QString &mandato, const QString &prodotto, const QString &moneta)
    {
        m = StatoMandato{};
        m.prodotto = prodotto;
        m.moneta = moneta;
        m_mandato = mandato;
        m_inCorso = true;
    }
    const QString &mandato() const { return m_mandato; }

  private:
    // A step whose lookup or conversion fails is skipped; the walk goes on but no rate follows.
    template <class F> void passo(F &&f)
    {
        try {
            f();
        } catch (const vb::Error &) {
            // The flag stays set for the rest of the walk, so one failure in one mandate is enough
            // to leave the whole client without a rate.
            r.passoFallito = true;
        }
    }
    double valoreInEuro(double quote, std::int32_t data);
    void flussoIniziale();

    const ParametriTirCliente &p;
    RisultatoTirCliente &r;
    RicercheValutazione ricerche;
    StatoMandato m;
    QString m_mandato;
    bool m_inCorso = false;
    // Number of flows belonging to mandates already closed and kept; a dropped mandate cuts the
    // list back to it.
    int m_mantenuti = 0;
};

double CamminoTir::valoreInEuro(double quote, std::int32_t data)
{
    double valore = quote * ricerche.indice(m.prodotto, data);
    if (m.moneta != p.parametri.codEuro) {
        const double cambio = ricerche.cambio(m.moneta, data);
        // The rate is units of currency per euro: 100 units at 12.5 make 1250, which at a rate of
        // 1.25 is 1000. A rate of 0 or less is not applied, which also keeps the division defined.
        if (cambio > 0) valore /= cambio;
    }
    return arrotonda(valore, 2);
}

void CamminoTir::flussoIniziale()
{
    passo([&] {
        // The opening units are valued on the day before the period, moved by saldiIniOggi.
        m.saldoIniziale = valoreInEuro(m.quotePrima, r.dal - 1 + p.saldiIniOggi);
        r.segno = segnoSeiDecimali(m.saldoIniziale);
    });
    // Outside the guarded step: if the valuation failed, a flow of 0 is added, and passoFallito
    // keeps the list from being solved.
    r.flussi.aggiungi(m.saldoIniziale, 1);
}

void CamminoTir::riga(const dao::Recordset &rs)
{
    const QString tipo = campi::testo(rs[QStringLiteral("Tipo")]);
    // These types count neither as units nor as flows.
    if (tipo == QLatin1String("X") || tipo == QLatin1String("R")) return;
    const QString segno = vb::Left(campi::testo(rs[QStringLiteral("Segno")]), 1);
    const double data = campi::numero(rs[QStringLiteral("MovData")]);
    const dao::Value quote = rs[QStringLiteral("MovQuote")];
    const double verso = segno == QLatin1String("+") ? 1 : segno == QLatin1String("-") ? -1 : 0;

    // The date alone decides which unit count the row changes; a causal with neither sign changes
    // none, and its units are not even converted.
    double *unita = data < r.dal ? &m.quotePrima : &m.quotePeriodo;
    passo([&] {
        if (verso != 0) *unita += verso * quote.toDouble();
    });
    if (data < r.dal) {
        m.primaTrovate = true;
        // The opening value takes day 1 on the eve of the period, so a movement on the first day
        // of the period is day 2.
        m.giornoInizio = r.dal - 1;
        return;
    }
    // Reached at the first row inside the period. Clearing the flag afterwards keeps later rows
    // and chiudiMandato from adding the opening flow again.
    if (m.primaTrovate && arrotonda(m.quotePrima, 3) != 0) flussoIniziale();
    m.primaTrovate = false;
    if (m.giornoInizio == 0) m.giornoInizio = data;
    // With r.dal 45000 and earlier movements the count starts at 44999, so a row of 45010 is day
    // 12; without earlier movements the mandate's first row is day 1.
    const double giorno = data - m.giornoInizio + 1;

    const double lordo = campi::numero(rs[QStringLiteral("MovImporto")]);
    const double netto = lordo - campi::numero(rs[QStringLiteral("MovSpese")]) -
                         campi::numero(rs[QStringLiteral("MovCommissioni")]);
    const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
    if (verso > 0) {
        if (tipo == QLatin1String("V"))
            m.versamenti.aggiungi(lordo, netto);
        else if (trasferimento)
            m.trasfEntrata.aggiungi(lordo, netto);
        // The flow is added for any type with a plus sign, also for those that enter none of the
        // totals. Money put in is positive, money taken out negative.
        r.flussi.aggiungi(p.netto ? netto : lordo, giorno);
    } else if (verso < 0) {
        if (tipo == QLatin1String("P"))
            m.prelievi.aggiungi(lordo, netto);
        else if (trasferimento)
            m.trasfUscita.aggiungi(-lordo, -netto);
        // Outgoing transfers are stored negative and withdrawals positive, which is why
        // chiudiMandato adds the former and subtracts the latter.
        r.flussi.aggiungi(p.netto ? -netto : -lordo, giorno);
    }
}

void CamminoTir::chiudiMandato()
{
    const double unita = m.quotePeriodo + m.quotePrima;
    if (arrotonda(unita, 3) < 0 && !p.mostraChiusi) {
        // A dropped mandate takes its flows with it and leaves before the totals are touched, so
        // flows and totals cover the same mandates.
        r.flussi.tronca(m_mantenuti);
        return;
    }
    // Still due when the mandate had no counted row inside the period.
    if (m.primaTrovate && arrotonda(m.quotePrima, 3) != 0) flussoIniziale();

    // Withdrawals enter the invested capital with the other amount than the mode's.
    const bool n = p.netto;
    // In gross mode, 1000 paid in and a withdrawal of 200 gross and 190 net leave 810 invested.
    const double investito = m.versamenti.secondo(n) + m.trasfEntrata.secondo(n) + m.trasfUscita.secondo(n) -
                             m.prelievi.secondo(!n);
    const double trasferimenti = m.trasfEntrata.secondo(n) + m.trasfUscita.secondo(n);
    // Transfers count as paid in only when their balance is positive: 500 in and -800 out add 0,
    // not -300.
    const double versato = m.versamenti.secondo(n) + std::max(trasferimenti, 0.0);
    TotaliTir &t = r.totali;
    t.versamenti += m.versamenti.secondo(n);
    t.prelievi += m.prelievi.secondo(n);
    t.trasfEntrata += m.trasfEntrata.secondo(n);
    t.trasfUscita += m.trasfUscita.secondo(n);

    double valoreFinale = 0;
    passo([&] { valoreFinale = valoreInEuro(unita, r.al); });
    const double plusMinus = valoreFinale - investito;
    t.saldoFinale += valoreFinale;
    t.saldoIniziale += m.saldoIniziale;
    t.investito += investito + m.saldoIniziale;
    t.versato += versato + m.saldoIniziale;

    if (unita != 0) {
        r.segno = segnoSeiDecimali(plusMinus);
        // The final value closes the mandate as if it were all withdrawn on the end date. Units
        // other than 0 imply a counted row, so giornoInizio is set by now.
        r.flussi.aggiungi(-valoreFinale, r.al - m.giornoInizio + 1);
    }
    // A mandate emptied in the period is kept too: a later dropped mandate must not take its
    // flows away while its totals stay.
    m_mantenuti = r.flussi.num;
    m_inCorso = false;
}

// The client's movements up to the end date, of products with a risk class, for the list type.
QString selezione(const QString &t, const FiltroCliente &filtro, dao::Params &params)
{
    QString sql =
        QStringLiteral("SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, "
                       "TabCausali.Segno, TabCausali.Tipo, Mandati.ManProdotto, "
                       "TabProdotti.BuoniCattivi, TabProdotti.Moneta "
                       "FROM %1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato "
                       "INNER JOIN TabCausali ON TabCausali.Codice = %1.MovCausale "
                       "INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice "
                       "WHERE %1.MovData <= ?")
            .arg(t);
    // The end date is already the first parameter; what these conditions add must follow it in the
    // order of the question marks.
    Aggiungi(sql, params, filtro.categorie());
    Aggiungi(sql, params, filtro.mandatiDelCliente(t + QStringLiteral(".MovMandato")));
    // The walk depends on this order: a mandate's rows must be adjacent, and those before the
    // period must come first.
    sql += QStringLiteral(" ORDER BY MovMandato, MovData");
    return sql;
}

// The latest price-index date up to today, or today when there is none.
double ultimaDataIndici(const dao::Database &db, std::int32_t oggi)
{
    dao::Recordset rs = db.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("perdata"));
    // The second key sorts after ordinary product codes, so the search lands on the last row dated
    // today or earlier, whatever its product.
    rs.seek(QStringLiteral("<="), dao::Value(oggi), dao::Value(QStringLiteral("zzzz")));
    const double data = rs.noMatch() ? oggi : campi::numero(rs[QStringLiteral("IndData")]);
    rs.close();
    return data;
}

} // namespace

RisultatoTirCliente calcolaTirCliente(const ParametriTirCliente &p)
{
    RisultatoTirCliente r;
    r.dal = p.dal;
    r.al = p.al;
    if (p.codCliente == 0) return r;

    // Dozens of lookups per client: the files are locked once for all of them.
    const dao::ReadScope lettura(p.dati);
    dao::Recordset rs;
    try {
        const QString t = TabellaMovimentiAmmessa(p.tabMovimenti);
        const QString tipoElenco = vb::Trim(p.tipoElenco);
        const double primoMovimento = CalcolaDataMovimentiCliente(p.dati, t, p.codCliente, p.marriage,
                                                                  tipoElenco, false, vb::Date(p.oggi))
                                          .serial();
        // The start is only moved forward, so 0 becomes the date of the first movement.
        if (primoMovimento > r.dal) r.dal = static_cast<std::int32_t>(vb::CLng(primoMovimento));
        const double ultimoIndice = ultimaDataIndici(p.dati, p.oggi);
        // An end date past the last price index becomes the later of that date and the screen's.
        // With the index at 45090, 45100 becomes 45095 if dataAl is 45095, and 45090 if dataAl is
        // 45000.
        if (r.al > ultimoIndice)
            r.al = static_cast<std::int32_t>(vb::CLng(p.dataAl > ultimoIndice ? p.dataAl : ultimoIndice));

        // The movements of the client as holder and as linked holder.
        const FiltroCliente filtro = FiltroRendimento(p.codCliente, p.marriage, tipoElenco);
        // Built after the end date has been corrected, so the rows and the final valuation stop on
        // the same day.
        dao::Params params{dao::Value(r.al)};
        const QString sql = selezione(t, filtro, params);
        rs = p.dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    } catch (const vb::Error &e) {
        r.errore = e.text();
        return r;
    }
    if (rs.eof()) {
        rs.close();
        return r;
    }
    r.movimentiTrovati = true;

    CamminoTir cammino(p, r);
    for (; !rs.eof(); rs.moveNext()) {
        const QString mandato = campi::testo(rs[QStringLiteral("MovMandato")]);
        if (!cammino.inCorso() || mandato != cammino.mandato()) {
            if (cammino.inCorso()) cammino.chiudiMandato();
            cammino.iniziaMandato(mandato, campi::testo(rs[QStringLiteral("ManProdotto")]),
                                  campi::testo(rs[QStringLiteral("Moneta")]));
        }
        cammino.riga(rs);
    }
    // The last mandate has no following row to close it; the earlier test for an empty selection
    // guarantees that one was started.
    cammino.chiudiMandato();
    rs.close();

    if (!r.passoFallito) {
        r.soluzione = risolviTir(r.flussi.importiUsati(), r.flussi.giorniUsati(), r.segno);
        r.tasso = tassoDaMostrare(*r.soluzione, QStringLiteral("!"), QString(), {});
    }
    return r;
}

void AggiungiFlusso()
{
    ++gTirNumFlussi;
    if (gTirNumFlussi > gTirDimFlussi) {
        // One element more than the flows, because slot 0 is unused: 5 flows need 6 elements. The
        // new slots start at 0 and the arrays are not shrunk here.
        gTirDimFlussi = gTirNumFlussi;
        gTirImporti.resize(std::size_t(gTirDimFlussi) + 1, 0.0);
        gTirGiorni.resize(std::size_t(gTirDimFlussi) + 1, 0.0);
    }
}

double TirIterativo(const QString &mandateText, const Chiedi &chiedi)
{
    const std::size_t n = std::size_t(std::max(gTirNumFlussi, 0));
    // The view starts at slot 1 and is cut to the elements present if the count runs ahead of
    // them. The arrays must keep slot 0, or size() - 1 would wrap around.
    const std::span<const double> importi(gTirImporti.data() + 1, std::min(n, gTirImporti.size() - 1));
    const std::span<const double> giorni(gTirGiorni.data() + 1, std::min(n, gTirGiorni.size() - 1));
    const RisultatoTir r = risolviTir(importi, giorni, gTirSegno);
    // The solver moves the first flow to day 0 in the list itself.
    if (n > 0 && giorni.size() == n && giorni[n - 1] < OpzioniTir{}.sogliaPrimoGiorno) gTirGiorni[1] = 0;
    int risposta = gRisposta;
    const double tasso = tassoDaMostrare(r, mandateText, TitoloErrore(), chiedi, &risposta);
    gRisposta = static_cast<std::int16_t>(risposta);
    return tasso;
}

double TirClienteMandati(std::int32_t fromDate, std::int32_t toDate, std::int16_t &statementType,
                         const Chiedi &chiedi)
{
    // Cleared before the early returns, so a call without a client or with a wrong list type
    // leaves totals of 0; the flow list of the previous call stays.
    gTirSaldoIniziale = gTirVersamenti = gTirPrelievi = gTirTrasfEntrata = gTirTrasfUscita = 0;
    gTirInvestito = gTirVersato = gTirSaldoFinale = 0;
    if (gCodCliente == 0) return 0;

    ParametriTirCliente p;
    p.dati = gDbDati;
    p.tabMovimenti = gTabMovimenti;
    p.codCliente = gCodCliente;
    p.dal = fromDate;
    p.al = toDate;
    if (statementType < 0 || std::size_t(statementType) >= gTipoEC.size()) {
        gRisposta = static_cast<std::int16_t>(
            Risposta(chiedi, {QStringLiteral("Subscript out of range"), vb::vbOKOnly, {}}));
        return 0;
    }
    p.tipoElenco = gTipoEC[std::size_t(statementType)];
    p.netto = gNettoLordo == "N";
    p.mostraChiusi = gMostraChiusi != 0;
    p.marriage = gMarriage;
    p.saldiIniOggi = gSaldiIniOggi;
    p.dataAl = gDataAl;
    p.oggi = static_cast<std::int32_t>(vb::Today().day());
    p.parametri = gParametri;
    const RisultatoTirCliente r = calcolaTirCliente(p);

    // The whole list is replaced, counters and arrays together, so that AggiungiFlusso and
    // TirIterativo can go on from it.
    gTirNumFlussi = r.flussi.num;
    gTirDimFlussi = r.flussi.dim;
    gTirImporti = r.flussi.importi;
    gTirGiorni = r.flussi.giorni;
    gTirSegno = static_cast<std::int16_t>(r.segno);
    const TotaliTir &t = r.totali;
    gTirSaldoIniziale = t.saldoIniziale;
    gTirVersamenti = t.versamenti;
    gTirPrelievi = t.prelievi;
    gTirTrasfEntrata = t.trasfEntrata;
    gTirTrasfUscita = t.trasfUscita;
    gTirInvestito = t.investito;
    gTirVersato = t.versato;
    gTirSaldoFinale = t.saldoFinale;
    if (r.movimentiTrovati && gTirMovimentiTrovati == 0) gTirMovimentiTrovati = 1;
    if (r.errore) gRisposta = static_cast<std::int16_t>(Risposta(chiedi, {*r.errore, vb::vbOKOnly, {}}));
    return r.tasso;
}

} // namespace nivaro
