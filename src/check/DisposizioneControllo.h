#pragma once
// The width sums and the placing of the check screen's grids and titles, in twips, without
// widgets: the screen measures, this decides, the screen applies.
#include <vector>

namespace nivaro::check
{

struct LarghezzaColonna {
    long larghezza = 0;
    bool visibile = true;
};

// The sums over the mandate grid's columns (base 0-5, performance 6-10, allocation 11-15).
struct SommeLarghezze {
    long totale = 0;               // mLarghezzaTotale
    long base = 0;                 // mLarghezzaBase
    long leftPerformance = 0;      // mLeftPerformance
    long leftAllocation = 0;       // mLeftAllocation
    long larghezzaPerformance = 0; // mLarghezzaPerformance
    long larghezzaAllocation = 0;  // mLarghezzaAllocation
};
SommeLarghezze CalcolaSomme(const std::vector<LarghezzaColonna> &colonne);

// LarghezzaTotali: the total-row grid's width.
long LarghezzaTotali(const std::vector<LarghezzaColonna> &colonne);

// The description column: narrower on a small screen.
long LarghezzaDescrizione(long larghezzaSchermo);

// CalcolaLarghezza (with the client list hidden).
inline long LarghezzaNecessaria(const SommeLarghezze &s, bool esponiAllocation)
{
    return esponiAllocation ? s.totale : s.base;
}

struct IngressoDisposizione {
    long larghezza = 0; // inner width and height of the screen
    long altezza = 0;
    long topPicture1 = 750;
    long rigaGruppi = 240; // the group grid's row height
    int righeGruppi = 0;   // group rows of the last analysis
    long larghezzaNecessaria = 0;
    long topGruppi = 270;     // the group grid's top
    long topMandati = 1800;   // the mandate grid's top as it stands
    long altezzaTitolo = 240; // LbTitolo(0)
    bool gruppi = true;       // chkCheCK(1)
    bool mandati = true;      // chkCheCK(0)
    bool saldo = true;        // chkCheCK(2)
    bool esponiAllocation = false;
};

struct Disposizione {
    // Always applied.
    long altezzaGruppi = 0;
    long larghezzaGriglie = 0;
    long larghezzaBarra = 0; // pctBase and Picture1
    // False: the screen is too low, the rest keeps its previous places.
    bool completa = false;
    long altezzaPicture1 = 0;
    long topTitolo0 = 0;
    long topMandati = 0;
    long altezzaMandati = 0;
    long topGruppi = 0;
    bool gruppiVisibili = true;
    bool titolo0Visibile = true;
    bool titAll0Visibile = false;
    bool titAll1Visibile = false;
    bool mandatiVisibili = true;
    bool totaleVisibile = true;
    long topLinea = 20;
    long altezzaLinea = 0;
    // The client list panel and its grid.
    long larghezzaElenco = 0;
    long altezzaElenco = 0;
    long larghezzaGrigliaElenco = 0;
    long altezzaGrigliaElenco = 0;
};

// DisponiGriglie.
Disposizione DisponiGriglie(const IngressoDisposizione &in);

} // namespace nivaro::check
