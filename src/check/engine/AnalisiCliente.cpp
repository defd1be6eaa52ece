/*
 * Builds the result rows of one client from his movements and tests them against his limits.
 * PercorriPortafoglio first turns the extract into mandates, groups and totals. Then righeMandati,
 * righeGruppi and rigaTotale each add rows, breach counts and marks to the shared result `r`. The
 * order matters: the group rows need the start dates the mandate rows collect, and the total row
 * needs the client totals copied from the walk. Database look-ups go through the context.
 */
#include "check/engine/AnalisiCliente.h"

#include "check/engine/Arrotonda.h"
#include "check/engine/TirControllo.h"

#include <algorithm>

namespace nivaro::check
{

namespace
{

// Back colour stored for mandates that are not recent; group and total rows leave theirs unset.
constexpr qint64 kBianco = 16777215;

// The difference in per cent of its base: the invested, or the paid in when the difference is
// too large a share of the invested or the screen asks for the paid in.
double percentualeConfronto(double investito, double versato, double saldo, const OpzioniControllo &o)
{
    return percentualeSuBase(saldo - investito, investito, versato, o.percSuInvestito, o.parametri.percMax);
}

// Both bounds belong to the range, so a value equal to its limit is no breach, as in the strict
// comparisons of StileCella.
bool dentro(double v, double min, double max)
{
    return v >= min && v <= max;
}

// Serves a single esegui(): the result and the start dates only grow, so a second run would add
// the rows and counts again. It holds references, so the movements and the context must outlive
// it.
class Analisi
{
  public:
    Analisi(const DatiCliente &d, ContestoAnalisi &c) : d(d), c(c), o(c.opzioni) {}

    RisultatoAnalisi esegui();

  private:
    // Within one analysis only the start date differs from row to row; the rest comes from the
    // options and the end date.
    ParametriLimiti parametriLimiti(std::int32_t inizio) const
    {
        ParametriLimiti p;
        p.modoRendimento = o.modoRendimento;
        p.rendimentoReale = reale();
        p.conAdeguamento = o.conAdeguamento;
        p.scostamentoSaldo = o.scostamentoSaldo;
        p.scostSaldoMin = o.scostSaldoMin;
        p.scostSaldoMax = o.scostSaldoMax;
        p.scostVarInf = o.scostVarInf;
        p.scostVarSup = o.scostVarSup;
        p.dataInizioRiga = inizio;
        p.dataAl = d.al;
        return p;
    }
    // The yield is scaled to a row's period only in Rendimento mode with "Reale".
    bool reale() const { return o.modoRendimento && o.rendimentoReale; }
    // A marked row has "N" in front of its colour code, which is what RigaLavoro::marcata() looks
    // for.
    bool marcatura() const { return c.analisiAutomatica || o.soloOltreMandati; }

    void righeMandati(const Percorso &p);
    void righeGruppi(const Percorso &p);
    void rigaTotale(const Percorso &p);

    const DatiCliente &d;
    ContestoAnalisi &c;
    const OpzioniControllo &o;
    RisultatoAnalisi r;
    std::vector<std::int32_t> inizioMandato; // by mandate of the walk
};

void Analisi::righeMandati(const Percorso &p)
{
    const bool medio = o.medio();
    // Asked once, before the loop, because every deviation row carries the same total.
    const double totale = o.scostamentoSaldo ? c.totaleTipoElenco() : 0;
    for (const MandatoPercorso &m : p.mandati) {
        RigaLavoro riga;
        // Copies the figures common to both types; the fields that RigaLavoro adds are filled in
        // below.
        static_cast<FigureRiga &>(riga) = m;
        riga.tirx = m.diffPerc;
        riga.colore = m.colore;
        // With an end date of 45000 and 30 recent days, a mandate first moved on day 44971 is
        // recent and one of day 44970 is not.
        riga.sfondo = m.primaData > d.al - o.giorniRecenti ? o.coloreRecentiSfondo : kBianco;
        std::int32_t inizio = d.dal;
        if (reale()) inizio = std::max(c.primaDataMandato(m.mandato), d.dal);
        // One entry for every mandate, in walk order: righeGruppi finds them by the mandate's
        // index, so none may be skipped.
        inizioMandato.push_back(inizio);
        const Limiti l = c.limiti.leggi(m.mandato, parametriLimiti(inizio));
        riga.adeguaMin = l.adeguaMin;
        riga.adeguaMax = l.adeguaMax;
        // Rounded like the percentage tested below: 4.996 becomes 5.00 and is within a minimum of
        // 5.
        riga.prfMin = due(l.limiteMin);
        riga.prfMax = due(l.limiteMax);
        riga.alcMin = l.alcMin;
        riga.alcMax = l.alcMax;
        riga.varSaldMin = o.scostSaldoMin;
        riga.varSaldMax = o.scostSaldoMax;

        riga.pesoInvEff = m.pesoInvEff;
        const double differenza = percentualeConfronto(riga.invEff, riga.versato, riga.saldo, o);
        // In "medio" mode the row keeps the rate found by the walk, which may be missing.
        if (!medio) riga.diffPerc = due(differenza);
        riga.pesoSaldo = m.pesoSaldo;

        const bool allocationDentro = dentro(m.pesoSaldo, riga.alcMin, riga.alcMax);
        // Counted even when the allocation is not displayed; in that case it does not stop the row
        // from being marked below.
        if (!allocationDentro) ++r.contaFuori[MandatiAllocation];
        // A rate that could not be found is no figure to test.
        const bool conFigura = riga.diffPerc.has_value();
        const double percentuale = conFigura ? due(*riga.diffPerc) : 0;
        const bool prestazioneDentro = !conFigura || dentro(percentuale, riga.prfMin, riga.prfMax);
        if (!prestazioneDentro) {
            ++r.contaFuori[MandatiPerformance];
        } else if (o.scostamentoSaldo && conFigura) {
            RigaVarSaldi v;
            v.cliente = d.cliente;
            v.nome = d.nome;
            v.mandato = riga.mandato;
            v.prodCod = riga.prodotto;
            v.prodDes = riga.descrizione;
            v.saldo = riga.saldo;
            v.saldoPerc = differenza;
            v.saldoTirx = m.diffPerc;
            v.saldoTot = totale;
            r.varSaldi.push_back(v);
        }
        // A mandate without a figure is neither a breach nor marked, so it stays among the rows
        // shown. Trimming puts the "N" right before the code: " 255" becomes "N255".
        if (marcatura() && conFigura && prestazioneDentro && (!o.esponiAllocation || allocationDentro)) {
            riga.colore = QStringLiteral("N") + riga.colore.trimmed();
        } else {
            // Marked rows are left out of these two sums, while the client's own totals include
            // them.
            r.investitoMostrato += riga.invEff;
            r.saldoMostrato += riga.saldo;
        }
        r.righe.push_back(std::move(riga));
    }
}

// Must run after righeMandati, which fills inizioMandato.
void Analisi::righeGruppi(const Percorso &p)
{
    const bool medio = o.medio();
    for (const GruppoPercorso &g : p.gruppi) {
        RigaLavoro riga;
        static_cast<FigureRiga &>(riga) = g;
        riga.pesoInvEff = g.pesoInvEff;
        double percentuale = percentualeConfronto(g.invEff, g.versato, g.saldo, o);
        // The rate is needed in both modes, since it is also stored in tirx. A group without flows
        // gets 0, and in "medio" mode that 0 is what the limits test.
        const double tasso = g.conFlussi ? TirGruppo(d.estratto, g.prodotto, o.netto, d.al, c.ricerche) : 0;
        if (medio) percentuale = tasso;
        riga.diffPerc = due(percentuale);
        riga.tirx = due(tasso);
        riga.pesoSaldo = g.pesoSaldo;
        // The earliest start of its mandates.
        std::int32_t inizio = 0;
        // Zero means no start taken yet, so the first one is accepted as it is: starts 200 and 150
        // give 150.
        for (const std::size_t i : g.mandati)
            inizio = inizio == 0 ? inizioMandato[i] : std::min(inizio, inizioMandato[i]);
        const Limiti l = c.limiti.leggi(riga.mandato, parametriLimiti(inizio));
        riga.prfMin = l.limiteMin;
        riga.adeguaMin = l.adeguaMin;
        riga.adeguaMax = l.adeguaMax;
        riga.prfMax = l.limiteMax;
        riga.alcMin = l.alcMin;
        riga.alcMax = l.alcMax;
        riga.colore = g.colore;
        const bool allocationDentro = dentro(g.pesoSaldo, l.alcMin, l.alcMax);
        // Tests the percentage before rounding: 4.996 is stored as 5.00 but is still below a
        // minimum of 5.
        const bool prestazioneDentro = dentro(percentuale, l.limiteMin, l.limiteMax);
        if (!allocationDentro) ++r.contaFuori[GruppiAllocation];
        if (!prestazioneDentro) ++r.contaFuori[GruppiPerformance];
        if (marcatura() && prestazioneDentro && (!o.esponiAllocation || allocationDentro))
            riga.colore = QStringLiteral("N") + riga.colore.trimmed();
        else
            ++r.righeGruppi;
        r.righe.push_back(std::move(riga));
    }
}

// The total row is tested on performance alone; its allocation limits are stored without a
// comparison and its weights stay unset.
void Analisi::rigaTotale(const Percorso &p)
{
    RigaLavoro riga;
    static_cast<FigureRiga &>(riga) = p.totale(QString(15, QLatin1Char(' ')) + QStringLiteral("TOTALE"));
    double percentuale = percentualeConfronto(r.investito, r.versato, r.saldo, o);
    std::int32_t inizio = d.dal;
    if (reale()) inizio = std::max(c.primaDataCliente(), d.dal);
    const double tasso = TirCliente(d.portafoglio, o.netto, d.dal, d.al, c.ricerche);
    if (o.medio()) percentuale = tasso;
    riga.diffPerc = due(percentuale);
    riga.tirx = due(tasso);
    const Limiti l = c.limiti.leggi(kChiaveTotale, parametriLimiti(inizio));
    riga.adeguaMin = l.adeguaMin;
    riga.adeguaMax = l.adeguaMax;
    riga.prfMin = l.limiteMin;
    riga.prfMax = l.limiteMax;
    riga.alcMin = l.alcMin;
    riga.alcMax = l.alcMax;
    riga.colore = QStringLiteral("0");
    const bool prestazioneDentro = dentro(percentuale, l.limiteMin, l.limiteMax);
    if (!prestazioneDentro) ++r.contaFuori[SaldoPerformance];
    if (marcatura() && prestazioneDentro) riga.colore = QStringLiteral("N0");
    // Kept unrounded, unlike the two decimals stored in the row.
    r.percentuale = percentuale;
    r.limiteMin = l.limiteMin;
    r.limiteMax = l.limiteMax;
    r.righe.push_back(std::move(riga));
}

RisultatoAnalisi Analisi::esegui()
{
    r.cliente = d.cliente;
    // Without movements the result has no rows and conMovimenti stays false; the counters at zero
    // make every flag a blank.
    if (d.estratto.empty()) return r;
    r.conMovimenti = true;
    RegolePercorso regole;
    regole.importi.netto = o.netto;
    regole.cauPlus = o.parametri.cauPlus;
    regole.cauMinus = o.parametri.cauMinus;
    const Percorso p =
        PercorriPortafoglio(d.estratto, d.al, regole, c.ricerche, c.coloriGruppi, c.descrizioniGruppi);
    // Set before the rows are built, because rigaTotale computes its percentage from these sums.
    r.investito = p.investito;
    r.versato = p.versato;
    r.saldo = p.saldo;
    for (const QString &mandato : p.senzaTasso)
        r.messaggi << QStringLiteral("MANDATO ") + mandato + QStringLiteral(": OLTRE IL 100%");
    r.messaggi << p.messaggi;
    // Mandate rows first, then groups and the total, each kind in key order as the table has them.
    righeMandati(p);
    righeGruppi(p);
    rigaTotale(p);
    return r;
}

} // namespace

// Each call gets a fresh Analisi, so nothing carries over between clients. The result may still
// refer to texts lent by the movements, which is why the all-clients run detaches them afterwards.
RisultatoAnalisi ElaboraControllo(const DatiCliente &dati, ContestoAnalisi &contesto)
{
    return Analisi(dati, contesto).esegui();
}

} // namespace nivaro::check
