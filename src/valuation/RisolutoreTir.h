#pragma once
#include "common/Avviso.h"

#include <QString>
#include <span>
#include <vector>

namespace nivaro
{

// The money-weighted rate solver shared by every rate of return of the program. Each caller
// chooses its variant through the options; the defaults are those of the portfolio rate.
struct OpzioniTir {
    double partenza = 0.1;          // starting rate, times the sign guess
    double primoPasso = 0.09;       // first step of a pass, times the sign of the first sum
    double divisorePasso = 3;       // the step shrinks by this after a worse iteration
    double tolleranza = 0.01;       // on the discounted sum
    int maxIterazioni = 100;        // per pass
    double giorniAnno = 365;        // simple interest up to and including this day, compound beyond
    double sogliaPrimoGiorno = 365; // a last flow before this day moves the first flow to day 0
    bool segnoArrotondato = true;   // signs of the sum formatted with six decimals, else raw
    // A pass also ends after this many worse iterations in a row; 0 = no such limit.
    int maxPeggioramenti = 0;
    // Passes after the first restart with the first step lowered by decrementoPasso; once it is
    // used up the step starts over and the starting rate grows by crescitaPartenza.
    int maxPassate = 1;
    double decrementoPasso = 0.01;
    double crescitaPartenza = 1.5;

    // The portfolio rate of the valuation engine: the defaults.
    static OpzioniTir portafoglio() { return {}; }
    // The client situation: restarts up to 50 passes, a pass ends after 10 worse iterations.
    static OpzioniTir situazione();
    // The personalisation check and the limits editor: signs of the raw sum.
    static OpzioniTir controllo();
};

enum class EsitoTir {
    Risolto,      // the discounted sum fell within the tolerance
    NessunFlusso, // nothing to solve
    UnSoloSegno,  // all flows in or all out: no rate exists
    // The iterations ran out and no rate inside the bounds brings the sum within the tolerance.
    NonConvergente,
    // No figure at a rate the iterations reached (a discount factor still came out zero, or the
    // discounted sum overflowed), and no rate inside the bounds brings the sum within the tolerance.
    NessunTassoValido,
};

struct RisultatoTir {
    double tasso = 0; // percent; 0 unless solved
    EsitoTir esito = EsitoTir::NessunFlusso;
    int iterazioni = 0; // of the last pass
    int passate = 0;
};

// Solves the flows k = 0..n-1 (amount importi[k] on day giorni[k], day 1 the first day) from the
// sign guess segno (-1, 0 or 1). The search stays among the rates at which every discount factor
// is positive (above -100 % for a compounded flow, 1 + rate x day / year above 0 for a flow under
// simple interest): a step that would leave them goes only halfway to the bound. The rate returned
// is the one at which the sum met the tolerance; when the iterations end without meeting it, the
// root is searched for between two rates of those bounds where the sum changes sign, the one
// nearest the starting rate.
RisultatoTir risolviTir(std::span<const double> importi, std::span<const double> giorni, int segno,
                        const OpzioniTir &opzioni = {});

// Sign of a value as the solvers read it: of the value formatted with six decimals.
int segnoSeiDecimali(double valore);

// A growing list of flows as the system keeps it: slots 1..num in use, slot 0 unused, the
// allocated bound grown one slot at a time.
struct ListaFlussi {
    std::vector<double> importi{0.0};
    std::vector<double> giorni{0.0};
    int num = 0;
    int dim = 0;

    // A new slot num; the caller fills importi[num] and giorni[num].
    void aggiungi();
    void aggiungi(double importo, double giorno);
    void svuota() { tronca(0); }
    // Back to n flows, the bound falling to n.
    void tronca(int n);

    std::span<const double> importiUsati() const { return {importi.data() + 1, std::size_t(num)}; }
    std::span<const double> giorniUsati() const { return {giorni.data() + 1, std::size_t(num)}; }
};

// Maps a solve to the figure a screen shows: the rate when solved, 0 for one-signed flows; for a
// failed solve (no rate brings the sum within the tolerance) 0 with the label "!",
// otherwise 100 and the box "MANDATO <label>: OLTRE IL 100%" with the given title, shown through
// `chiedi`. The box's answer goes to *risposta when given.
double tassoDaMostrare(const RisultatoTir &risultato, const QString &etichetta, const QString &titoloErrore,
                       const Chiedi &chiedi, int *risposta = nullptr);

} // namespace nivaro
