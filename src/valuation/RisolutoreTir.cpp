#include "valuation/RisolutoreTir.h"

#include "platform/vb/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace nivaro
{

int segnoSeiDecimali(double valore)
{
    // Far from 0 rounding to six places keeps a leading digit and the sign: no need to format. (Near
    // the largest double the rounded text does not read back, and the rounding answers 0.)
    const double a = std::fabs(valore);
    if (a >= 1e-5 && a <= 1e300) return valore > 0 ? 1 : -1;
    const double arrotondato = vb::FormatRound(valore, 6);
    return (arrotondato > 0) - (arrotondato < 0);
}

namespace
{

int segnoGrezzo(double valore)
{
    return (valore > 0) - (valore < 0);
}

enum class Somma { Valida, UnSoloSegno, Errore };

// The flows' distinct days, each flow pointing at its own: a discount factor is worked out once
// per day, while the flows are still divided and summed one by one in their order.
struct Giorni {
    std::vector<double> distinti;
    std::vector<std::uint32_t> diFlusso;
    std::vector<double> fattori; // of the rate being tried, per distinct day
    bool dueSegni = false;       // flows both in and out
};

Giorni giorniDistinti(std::span<const double> importi, const std::vector<double> &giorni)
{
    Giorni g;
    const std::size_t n = giorni.size();
    g.diFlusso.resize(n);
    // Many flows share few days: the days in order, each kept as its first flow has it, then each
    // flow's place among them. Days that come in no order and seldom repeat are sorted instead.
    bool inOrdine = std::none_of(giorni.begin(), giorni.end(), [](double t) { return std::isnan(t); });
    std::size_t spostati = 0;
    for (std::size_t k = 0; k < n && inOrdine; ++k) {
        const double t = giorni[k];
        const auto posto = std::lower_bound(g.distinti.begin(), g.distinti.end(), t);
        if (posto != g.distinti.end() && *posto == t) continue;
        spostati += std::size_t(g.distinti.end() - posto);
        if (spostati > 8 * n + 1024) inOrdine = false;
        g.distinti.insert(posto, t);
    }
    if (inOrdine) {
        for (std::size_t k = 0; k < n; ++k)
            g.diFlusso[k] = std::uint32_t(std::lower_bound(g.distinti.begin(), g.distinti.end(), giorni[k]) -
                                          g.distinti.begin());
    } else {
        // Sorted by day, the flows of one day in their order (a day that is no number stays where
        // the sort leaves it).
        g.distinti.clear();
        std::vector<std::uint32_t> ordine(n);
        for (std::size_t k = 0; k < n; ++k)
            ordine[k] = std::uint32_t(k);
        std::stable_sort(ordine.begin(), ordine.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return giorni[a] < giorni[b]; });
        for (const std::uint32_t k : ordine) {
            if (g.distinti.empty() || !(g.distinti.back() == giorni[k])) g.distinti.push_back(giorni[k]);
            g.diFlusso[k] = std::uint32_t(g.distinti.size() - 1);
        }
    }
    g.fattori.resize(g.distinti.size());
    bool positivi = false;
    bool negativi = false;
    for (const double importo : importi) {
        if (importo >= 0)
            positivi = true;
        else
            negativi = true;
    }
    g.dueSegni = positivi && negativi;
    return g;
}

// Each flow divided by its day's factor, summed in the flows' order. Apart, so that the sum stays
// in a register: inside the solver's loop it lived on the stack, every addition waiting for the
// last one's store.
[[gnu::noinline]] double sommaDivisi(std::span<const double> importi, const double *fattori,
                                     const std::uint32_t *diFlusso)
{
    double s = 0;
    for (std::size_t k = 0; k < importi.size(); ++k)
        s += importi[k] / fattori[diFlusso[k]];
    return s;
}

// The discounted sum at a rate inside the bounds; a factor that still comes out zero or a sum
// that overflows leaves no figure.
Somma sommaScontata(std::span<const double> importi, Giorni &g, double tasso, const OpzioniTir &o,
                    double &somma)
{
    somma = 0;
    // (1 + rate) to a power of years: one logarithm for the rate, then a power of e per day. The
    // bounds are held in locals: a store through the vectors might otherwise change them.
    const double logaritmo = std::log(1 + tasso);
    const double anno = o.giorniAnno;
    const double *giorni = g.distinti.data();
    double *fattori = g.fattori.data();
    const std::size_t quanti = g.distinti.size();
    for (std::size_t d = 0; d < quanti; ++d) {
        const double t = giorni[d];
        const double f = t > anno ? std::exp(t / anno * logaritmo) : 1 + tasso * t / anno;
        if (!(f > 0) || !std::isfinite(f)) return Somma::Errore;
        fattori[d] = f;
    }
    somma = sommaDivisi(importi, fattori, g.diFlusso.data());
    if (!g.dueSegni) return Somma::UnSoloSegno;
    return std::isfinite(somma) ? Somma::Valida : Somma::Errore;
}

// Code elsewhere in the process may leave the upper halves of the AVX registers in use; until
// they are cleared every call into the maths library pays a state switch, which makes pow about
// ten times slower.
void pulisciRegistriAvx()
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx")) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

// The open interval of rates at which every discount factor is positive. A compounded flow needs
// 1 + rate > 0; a flow under simple interest 1 + rate x day / year > 0, which for a short period
// allows losses beyond -100 % a year; day 0 is never discounted.
struct Limiti {
    double sotto = -std::numeric_limits<double>::infinity();
    double sopra = std::numeric_limits<double>::infinity();

    // The rate a move from da (inside) to meta reaches: meta itself, or halfway to the bound it
    // would cross.
    double verso(double da, double meta) const
    {
        if (meta <= sotto) return (da + sotto) / 2;
        if (meta >= sopra) return (da + sopra) / 2;
        return meta;
    }
};

Limiti limitiDelTasso(const std::vector<double> &giorni, const OpzioniTir &o)
{
    Limiti l;
    for (const double t : giorni) {
        if (t > o.giorniAnno)
            l.sotto = std::max(l.sotto, -1.0);
        else if (t > 0)
            l.sotto = std::max(l.sotto, -o.giorniAnno / t);
        else if (t < 0)
            l.sopra = std::min(l.sopra, -o.giorniAnno / t);
    }
    return l;
}

// Where the iterations end without meeting the tolerance (a sum that first grows on the way from
// the start to the root keeps every step counted as worse), the root is looked for over the whole
// of the bounds: the sum taken at a ladder of rates, the change of sign between two neighbours
// nearest the starting rate, then halved down to the root. False when the sum changes sign nowhere.
bool radiceNeiLimiti(std::span<const double> importi, Giorni &g, const Limiti &limiti, const OpzioniTir &o,
                     double partenza, double &tasso, double &somma)
{
    // Every point of rate from -99 % to +100 %; towards a bound the distance to it shrinks by a
    // quarter a rung, and without an upper bound the rate grows by half a rung up to a million.
    std::vector<double> scala;
    for (int k = -99; k <= 100; ++k) {
        const double x = k / 100.0;
        if (x > limiti.sotto && x < limiti.sopra) scala.push_back(x);
    }
    if (scala.empty()) {
        // Bounds narrower than a point of rate: their middle, or a rate beside the one bound.
        if (std::isfinite(limiti.sotto) && std::isfinite(limiti.sopra))
            scala.push_back((limiti.sotto + limiti.sopra) / 2);
        else if (std::isfinite(limiti.sopra))
            scala.push_back(limiti.sopra - 1);
        else
            scala.push_back(limiti.sotto + 1);
    }
    const double primo = scala.front();
    const double ultimo = scala.back();
    auto versoIlLimite = [&scala](double da, double limite) {
        double precedente = da;
        for (int j = 1; j <= 200; ++j) {
            const double x = limite + (da - limite) * std::pow(0.75, j);
            if (x == limite || x == precedente) break;
            scala.push_back(x);
            precedente = x;
        }
    };
    if (std::isfinite(limiti.sotto))
        versoIlLimite(primo, limiti.sotto);
    else
        for (double x = std::min(primo, -1.0) * 1.5; x > -1e6; x *= 1.5)
            scala.push_back(x);
    if (std::isfinite(limiti.sopra))
        versoIlLimite(ultimo, limiti.sopra);
    else
        for (double x = std::max(ultimo, 1.0) * 1.5; x < 1e6; x *= 1.5)
            scala.push_back(x);
    std::sort(scala.begin(), scala.end());

    // The sum at each rung; a rung without a figure (a factor gone to zero or past the largest
    // double) brackets nothing.
    std::vector<double> somme(scala.size());
    std::vector<bool> valide(scala.size());
    for (std::size_t i = 0; i < scala.size(); ++i)
        valide[i] = sommaScontata(importi, g, scala[i], o, somme[i]) == Somma::Valida;

    auto distanza = [partenza](double a, double b) {
        if (a <= partenza && partenza <= b) return 0.0;
        return std::min(std::fabs(a - partenza), std::fabs(b - partenza));
    };
    // Only a change of sign brackets a root: far above it every term is discounted to within the
    // tolerance of zero, and a sum that never changes sign gets there too.
    std::size_t scelto = scala.size();
    double piuVicino = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < scala.size(); ++i) {
        if (!valide[i] || !valide[i + 1]) continue;
        const bool cambia = somme[i] == 0 || somme[i + 1] == 0 || (somme[i] < 0) != (somme[i + 1] < 0);
        if (cambia && distanza(scala[i], scala[i + 1]) < piuVicino) {
            piuVicino = distanza(scala[i], scala[i + 1]);
            scelto = i;
        }
    }
    if (scelto == scala.size()) return false;
    double basso = scala[scelto];
    double sommaBasso = somme[scelto];
    double alto = scala[scelto + 1];
    double sommaAlto = somme[scelto + 1];
    // The sum is continuous between two rates inside the bounds: halving keeps the change of sign
    // down to the root itself, not only to the tolerance, so that the two decimals shown are the
    // root's. Flows discounted by factors near zero make terms so large that no double brings their
    // sum within the tolerance: the change of sign between two neighbouring doubles is the root
    // there too.
    while (sommaBasso != 0 && sommaAlto != 0 && alto - basso > 1e-15) {
        const double mezzo = basso + (alto - basso) / 2;
        if (mezzo <= basso || mezzo >= alto) break;
        double s = 0;
        if (sommaScontata(importi, g, mezzo, o, s) != Somma::Valida) return false;
        if ((s < 0) == (sommaBasso < 0)) {
            basso = mezzo;
            sommaBasso = s;
        } else {
            alto = mezzo;
            sommaAlto = s;
        }
    }
    const bool sceltoBasso = std::fabs(sommaBasso) <= std::fabs(sommaAlto);
    tasso = sceltoBasso ? basso : alto;
    somma = sceltoBasso ? sommaBasso : sommaAlto;
    return true;
}

} // namespace

OpzioniTir OpzioniTir::situazione()
{
    OpzioniTir o;
    o.maxPeggioramenti = 10;
    o.maxPassate = 50;
    return o;
}

OpzioniTir OpzioniTir::controllo()
{
    OpzioniTir o;
    o.segnoArrotondato = false;
    return o;
}

RisultatoTir risolviTir(std::span<const double> importi, std::span<const double> giorni, int segno,
                        const OpzioniTir &o)
{
    RisultatoTir r;
    const std::size_t n = importi.size();
    if (n == 0 || giorni.size() < n) {
        r.esito = EsitoTir::NessunFlusso;
        return r;
    }
    std::vector<double> t(giorni.begin(), giorni.begin() + n);
    if (t[n - 1] < o.sogliaPrimoGiorno) t[0] = 0;
    const Limiti limiti = limitiDelTasso(t, o);
    Giorni perGiorno = giorniDistinti(importi.first(n), t);
    pulisciRegistriAvx();

    auto segnoDi = [&](double v) { return o.segnoArrotondato ? segnoSeiDecimali(v) : segnoGrezzo(v); };

    double passoIniziale = o.primoPasso;
    double partenza = o.partenza;
    const double primaPartenza = limiti.verso(0, segno * partenza);
    double somma = 1;
    double tasso = 0;
    bool errore = false;
    while (!errore && std::fabs(somma) >= o.tolleranza && r.passate < o.maxPassate) {
        ++r.passate;
        // A rate of 0 discounts nothing, so it is always inside the bounds.
        tasso = limiti.verso(0, segno * partenza);
        double migliore = tasso;
        double passo = 0;
        double precedente = 0;
        int s0 = 0;
        int peggioramenti = 0;
        somma = 1;
        r.iterazioni = 0;
        while (std::fabs(somma) >= o.tolleranza) {
            if (r.iterazioni + 1 > o.maxIterazioni) break;
            ++r.iterazioni;
            const double proposto = tasso - passo;
            const double raggiunto = limiti.verso(tasso, proposto);
            // A shortened step stays short: the next one would cross the bound again.
            if (raggiunto != proposto) passo = tasso - raggiunto;
            tasso = raggiunto;
            switch (sommaScontata(importi.first(n), perGiorno, tasso, o, somma)) {
            case Somma::UnSoloSegno:
                r.esito = EsitoTir::UnSoloSegno;
                return r;
            case Somma::Errore:
                errore = true;
                break;
            case Somma::Valida:
                break;
            }
            if (errore) break;
            // Met here, the rate just tried is the answer: going back to the best one would give a
            // rate whose sum was never within the tolerance.
            if (std::fabs(somma) < o.tolleranza) break;
            if (o.maxPeggioramenti > 0 && peggioramenti >= o.maxPeggioramenti) break;
            if (r.iterazioni == 1) {
                precedente = somma;
                s0 = segnoDi(somma);
                passo = s0 * passoIniziale;
            } else if (std::fabs(precedente) < std::fabs(somma) || segnoDi(somma) != s0) {
                tasso = migliore;
                passo /= o.divisorePasso;
                ++peggioramenti;
            } else {
                precedente = somma;
                migliore = tasso;
                s0 = segnoDi(somma);
                peggioramenti = 0;
            }
        }
        if (errore || std::fabs(somma) < o.tolleranza) break;
        if (passoIniziale > 0) {
            passoIniziale -= o.decrementoPasso;
        } else {
            passoIniziale = o.primoPasso;
            partenza *= o.crescitaPartenza;
        }
    }
    if (errore || std::fabs(somma) >= o.tolleranza) {
        if (!radiceNeiLimiti(importi.first(n), perGiorno, limiti, o, primaPartenza, tasso, somma)) {
            r.esito = errore ? EsitoTir::NessunTassoValido : EsitoTir::NonConvergente;
            return r;
        }
    }
    r.esito = EsitoTir::Risolto;
    r.tasso = tasso * 100;
    return r;
}

void ListaFlussi::aggiungi()
{
    ++num;
    if (num > dim) {
        dim = num;
        importi.resize(std::size_t(dim) + 1, 0.0);
        giorni.resize(std::size_t(dim) + 1, 0.0);
    }
}

void ListaFlussi::aggiungi(double importo, double giorno)
{
    aggiungi();
    importi[std::size_t(num)] = importo;
    giorni[std::size_t(num)] = giorno;
}

void ListaFlussi::tronca(int n)
{
    num = n;
    dim = n;
    importi.resize(std::size_t(n) + 1);
    giorni.resize(std::size_t(n) + 1);
}

double tassoDaMostrare(const RisultatoTir &risultato, const QString &etichetta, const QString &titoloErrore,
                       const Chiedi &chiedi, int *risposta)
{
    switch (risultato.esito) {
    case EsitoTir::Risolto:
        return risultato.tasso;
    case EsitoTir::UnSoloSegno:
        return 0;
    case EsitoTir::NessunFlusso:
    case EsitoTir::NonConvergente:
    case EsitoTir::NessunTassoValido:
        break;
    }
    if (etichetta == QLatin1String("!")) return 0;
    const int r =
        Risposta(chiedi, {QStringLiteral("MANDATO ") + etichetta + QStringLiteral(": OLTRE IL 100%"),
                          vb::vbExclamation, titoloErrore});
    if (risposta) *risposta = r;
    return 100;
}

} // namespace nivaro
