/*
 * Turns a sorted extract of movements into mandate rows, group rows and client totals.
 * PercorriPortafoglio cuts the extract into runs of adjacent rows with the same mandate, and
 * Cammino::mandato folds a run into one row while adding its rounded figures to the shared result
 * `p`. The totals are complete only after the last run, so pesiEGruppi follows the runs: it sets
 * the weights and pools the mandates into groups. righeGruppi then finishes the group rows from
 * those sums.
 */
#include "check/engine/PercorsoPortafoglio.h"

#include "check/engine/Arrotonda.h"
#include "check/engine/OpzioniControllo.h"
#include "check/engine/TirControllo.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nivaro::check
{

QString codiceGruppo(const QString &gruppo)
{
    // Most codes have no capital to fold: they are shared as they are, with no copy made.
    const auto maiuscola = [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; };
    const auto primo = std::find_if(gruppo.cbegin(), gruppo.cend(), maiuscola);
    if (primo == gruppo.cend()) return gruppo;
    QString k = gruppo;
    // Folding starts at the first capital, as nothing before it can change: for "abCD" the offset
    // is 2 and only "CD" is visited. Letters outside A-Z, accented ones included, stay as they
    // are.
    for (auto c = k.begin() + (primo - gruppo.cbegin()); c != k.end(); ++c)
        if (maiuscola(*c)) *c = QChar(c->unicode() + ('a' - 'A'));
    return k;
}

double percentualeSuBase(double differenza, double investito, double versato, bool suInvestito, float percMax)
{
    const double base = suInvestito && superaSoglia(differenza, investito, percMax) ? investito : versato;
    // The absolute value leaves the sign to the difference alone: -50 on a base of -200 gives -25,
    // not 25.
    return base == 0 ? 0 : differenza * 100 / std::fabs(base);
}

// Rounds the running sums again, since adding two-decimal doubles can leave a binary residue.
FigureRiga Percorso::totale(const QString &descrizione) const
{
    FigureRiga riga;
    riga.mandato = kChiaveTotale;
    riga.gruppo = QStringLiteral(".");
    riga.prodotto = QStringLiteral(".");
    riga.descrizione = descrizione;
    riga.invEff = due(investito);
    riga.versato = due(versato);
    riga.saldo = due(saldo);
    riga.differenza = due(saldo - investito);
    return riga;
}

namespace
{

double peso(double parte, double totale)
{
    // Each weight is rounded by itself, so a column need not add up to 100: three equal parts give
    // 33.33 each, 99.99 in all.
    return totale == 0 ? 0 : due(parte * 100 / totale);
}

// The sums of one mandate, each gross and net.
struct Accumuli {
    double quote = 0;
    double rettifica = 0; // capital gains less capital losses
    // In each pair index 0 is the gross amount and 1 the net one; `modo` picks between them.
    double versamenti[2]{};
    double trasfEntrata[2]{};
    double trasfUscita[2]{}; // negative
    // Kept positive, unlike the transfers out, so it is subtracted where they are added.
    double prelievi[2]{};
};

// Holds references to the caller's rules and tables, so it must not outlive them. pesiEGruppi may
// run once only: a second run would add the mandates to their groups again.
class Cammino
{
  public:
    Cammino(std::int32_t al, const RegolePercorso &regole, RicercheControllo &ricerche,
            const QHash<QString, qint64> &colori, const QHash<QString, QString> &descrizioni)
        : al(al), regole(regole), ricerche(ricerche), colori(colori), descrizioni(descrizioni)
    {
    }

    // One mandate's run of rows; false when it holds nothing at the end.
    bool mandato(std::span<const MovimentoControllo> righe, MandatoPercorso &riga);
    void pesiEGruppi();
    void righeGruppi();

    Percorso p;

  private:
    std::int32_t al;
    const RegolePercorso &regole;
    RicercheControllo &ricerche;
    const QHash<QString, qint64> &colori;
    const QHash<QString, QString> &descrizioni;
};

// `righe` must hold at least one row: the key, product, currency and first day come from the front
// one.
bool Cammino::mandato(std::span<const MovimentoControllo> righe, MandatoPercorso &riga)
{
    const int modo = regole.importi.netto ? 1 : 0;
    const MovimentoControllo &primo = righe.front();
    const double indice = ricerche.indice(primo.prodotto, al);
    const std::int32_t primaData = giorno(primo.data);
    Accumuli a;
    ListaFlussi flussi;
    for (const MovimentoControllo &m : righe) {
        const double lordo = m.importo;
        const double netto = m.valore(true);
        const double valore = regole.importi.flusso(m);
        // Days count from 1 at the mandate's first row: with that on day 1000, a movement of day
        // 1030 falls on day 31.
        const double g = giorno(m.data) - primaData + 1;
        if (m.causale == regole.cauPlus) {
            a.rettifica += valore;
            continue;
        }
        if (m.causale == regole.cauMinus) {
            a.rettifica -= valore;
            continue;
        }
        const bool trasf = codiceBreve(m.tipo, u'S') || codiceBreve(m.tipo, u'T');
        if (codiceBreve(m.segno, u'+')) {
            a.quote += m.quote;
            if (codiceBreve(m.tipo, u'V')) {
                a.versamenti[0] += lordo;
                a.versamenti[1] += netto;
            } else if (trasf) {
                a.trasfEntrata[0] += lordo;
                a.trasfEntrata[1] += netto;
            }
            if (conFlusso(m.tipo)) flussi.aggiungi(valore, g);
        } else {
            // This branch takes any sign but "+", yet units fall only on a real "-"; the amounts
            // and the flow below count either way.
            if (codiceBreve(m.segno, u'-')) a.quote -= m.quote;
            if (codiceBreve(m.tipo, u'P')) {
                a.prelievi[0] += lordo;
                a.prelievi[1] += netto;
            } else if (trasf) {
                a.trasfUscita[0] -= lordo;
                a.trasfUscita[1] -= netto;
            }
            if (conFlusso(m.tipo)) flussi.aggiungi(-valore, g);
        }
    }
    // A mandate sold out leaves every row and total, unless it carries a positive adjustment.
    if (!(tre(a.quote) > 0 || a.rettifica > 0)) return false;

    // With `prelieviAltraBase` set, withdrawals use the opposite basis: in a net run `modo` is 1
    // and they are read at index 0, gross.
    const int basePrelievi = regole.importi.prelieviAltraBase ? 1 - modo : modo;
    const double investitoGrezzo =
        a.trasfEntrata[modo] + a.versamenti[modo] + a.trasfUscita[modo] - a.prelievi[basePrelievi];
    const double trasfNetti = a.trasfEntrata[modo] + a.trasfUscita[modo];
    // Transfers raise the paid in only when more came in than went out: on payments of 1000, 200
    // in and 300 out leave 1000, while 200 in and 50 out give 1150.
    const double versato = due(a.versamenti[modo] + (trasfNetti > 0 ? trasfNetti : 0));
    double valore = a.quote * indice;
    if (primo.moneta != ricerche.valuta().codEuro) {
        const double cambio = ricerche.cambio(primo.moneta, al);
        // The rate is units of currency for one euro, hence the division: 500 at 1.25 is 400. A
        // rate of 0 or less leaves the value unconverted.
        if (cambio > 0) valore /= cambio;
    }
    const double saldo = due(a.rettifica + valore);
    const double investito = due(investitoGrezzo);
    p.saldo += saldo;
    p.investito += investito;
    p.versato += versato;

    riga.mandato = primo.mandato;
    riga.gruppo = primo.gruppo;
    riga.prodotto = primo.prodotto;
    riga.descrizione = primo.descrizione;
    riga.versato = versato;
    riga.invEff = investito;
    riga.saldo = saldo;
    riga.differenza = saldo - investito;
    riga.primaData = primaData;
    riga.diffPerc = 0.0;
    if (regole.tassiMandati) {
        flussi.aggiungi(-saldo, double(al) - primaData + 1);
        const std::optional<double> tasso = CalcolaTir(flussi, segnoDi(saldo - investito), ricerche).tasso;
        riga.diffPerc = tasso ? std::optional<double>(due(*tasso)) : std::nullopt;
        if (!tasso) p.senzaTasso << riga.mandato;
    }
    return true;
}

void Cammino::pesiEGruppi()
{
    for (std::size_t i = 0; i < p.mandati.size(); ++i) {
        MandatoPercorso &riga = p.mandati[i];
        // Looked up by the full group code even when groups form by its first character, and set
        // before the group search because a new group copies it.
        const auto colore = colori.constFind(codiceGruppo(riga.gruppo));
        if (colore != colori.constEnd()) riga.colore = QString::number(colore.value());
        const QString codice = regole.gruppoPrimoCarattere ? riga.gruppo.left(1) : riga.gruppo;
        auto g = std::find_if(p.gruppi.begin(), p.gruppi.end(),
                              [&](const GruppoPercorso &x) { return stessoTesto(x.prodotto, codice); });
        if (g == p.gruppi.end()) {
            GruppoPercorso nuovo;
            nuovo.prodotto = codice;
            nuovo.colore = riga.colore;
            p.gruppi.push_back(nuovo);
            // push_back may move the vector's storage, so the iterator is taken afresh.
            g = p.gruppi.end() - 1;
        }
        g->invEff += riga.invEff;
        g->versato += riga.versato;
        g->saldo += riga.saldo;
        // A position, not a pointer: `p.mandati` must not be reordered or thinned after this.
        g->mandati.push_back(i);
        riga.pesoInvEff = peso(riga.invEff, p.investito);
        riga.pesoSaldo = peso(riga.saldo, p.saldo);
    }
}

void Cammino::righeGruppi()
{
    std::vector<GruppoPercorso> gruppi;
    for (GruppoPercorso &g : p.gruppi) {
        if (stessoTesto(g.prodotto, QStringLiteral("z"))) {
            // Its key would be the total row's.
            p.messaggi << QStringLiteral("GRUPPO ") + g.prodotto +
                              QStringLiteral(": CODICE RISERVATO AL TOTALE, RIGA DEL GRUPPO NON CREATA");
            // Its mandates keep their rows and stay in the totals; only the group row is dropped.
            continue;
        }
        g.mandato = chiaveGruppo(g.prodotto);
        g.gruppo = QStringLiteral(".");
        g.descrizione = descrizioni.value(codiceGruppo(g.prodotto), QStringLiteral(" "));
        g.differenza = g.saldo - g.invEff;
        g.pesoInvEff = peso(g.invEff, p.investito);
        g.pesoSaldo = peso(g.saldo, p.saldo);
        g.conFlussi = descrizioni.contains(codiceGruppo(g.prodotto));
        gruppi.push_back(std::move(g));
    }
    p.gruppi = std::move(gruppi);
}

} // namespace

Percorso PercorriPortafoglio(std::span<const MovimentoControllo> estratto, std::int32_t al,
                             const RegolePercorso &regole, RicercheControllo &ricerche,
                             const QHash<QString, qint64> &coloriGruppi,
                             const QHash<QString, QString> &descrizioniGruppi)
{
    Cammino c(al, regole, ricerche, coloriGruppi, descrizioniGruppi);
    std::map<QString, MandatoPercorso, PerChiave> mandati;
    std::size_t i = 0;
    while (i < estratto.size()) {
        std::size_t j = i + 1;
        while (j < estratto.size() && stessoTesto(estratto[j].mandato, estratto[i].mandato))
            ++j;
        MandatoPercorso riga;
        if (c.mandato(estratto.subspan(i, j - i), riga)) mandati.insert_or_assign(riga.mandato, riga);
        i = j;
    }
    c.p.mandati.reserve(mandati.size());
    for (auto &[chiave, riga] : mandati)
        c.p.mandati.push_back(std::move(riga));
    c.pesiEGruppi();
    c.righeGruppi();
    // A member is not moved implicitly on return: without std::move its vectors would be copied.
    return std::move(c.p);
}

} // namespace nivaro::check
