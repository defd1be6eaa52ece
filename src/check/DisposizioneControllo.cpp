/*
 * Turns column widths and screen measures into sums, sizes and visibility flags, in twips and
 * without shared state. The sums of CalcolaSomme give the width the grids need, which comes back
 * to DisponiGriglie as larghezzaNecessaria. DisponiGriglie first settles the values that hold on
 * any screen, then the full layout if the height allows it.
 */
#include "check/DisposizioneControllo.h"

namespace nivaro::check
{

SommeLarghezze CalcolaSomme(const std::vector<LarghezzaColonna> &colonne)
{
    SommeLarghezze s;
    for (std::size_t c = 0; c < colonne.size(); ++c) {
        if (!colonne[c].visibile) continue;
        const long w = colonne[c].larghezza;
        s.totale += w;
        // Base runs through column 10, so it takes in the performance columns too; leftAllocation
        // equals it because the allocation columns start right after.
        if (c <= 10) {
            s.base += w;
            s.leftAllocation += w;
        }
        if (c <= 5) s.leftPerformance += w;
        if (c >= 6 && c <= 10) s.larghezzaPerformance += w + 3;
        if (c >= 11 && c <= 15) s.larghezzaAllocation += w + 3;
    }
    return s;
}

long LarghezzaTotali(const std::vector<LarghezzaColonna> &colonne)
{
    long w = 0;
    for (const LarghezzaColonna &c : colonne)
        if (c.visibile) w += c.larghezza + 3;
    return w;
}

long LarghezzaDescrizione(long larghezzaSchermo)
{
    return larghezzaSchermo <= 13000 ? 2600 : 3600;
}

Disposizione DisponiGriglie(const IngressoDisposizione &in)
{
    Disposizione d;
    const long r = in.rigaGruppi;
    // The extra row is the heading: 4 groups at 240 give 1200, or 240 * 6 - 20 = 1420 with the
    // scroll bar.
    if (in.larghezza >= in.larghezzaNecessaria) {
        d.altezzaGruppi = r * (in.righeGruppi + 1);
        d.larghezzaGriglie = in.larghezzaNecessaria + 250;
    } else {
        // Room for the horizontal scroll bar.
        d.altezzaGruppi = r * (in.righeGruppi + 2) - 20;
        d.larghezzaGriglie = in.larghezza - 50;
    }
    d.larghezzaBarra = in.larghezza;
    const long h = in.altezza - in.topPicture1;
    if (in.topMandati + 300 > h) return d;

    d.completa = true;
    d.altezzaPicture1 = h;
    d.larghezzaElenco = in.larghezza;
    d.altezzaElenco = in.altezza;
    d.larghezzaGrigliaElenco = in.larghezza - 60;
    d.altezzaGrigliaElenco = in.altezza - 460;

    d.topGruppi = in.topGruppi;
    d.topTitolo0 = in.topGruppi + d.altezzaGruppi;
    d.topMandati = d.topTitolo0 + in.altezzaTitolo - 10;
    d.altezzaMandati = h - d.topMandati;
    d.titAll0Visibile = in.esponiAllocation;
    d.titAll1Visibile = in.esponiAllocation;
    if (!in.gruppi) {
        d.gruppiVisibili = false;
        d.titolo0Visibile = false;
        d.titAll0Visibile = false;
        d.titAll1Visibile = false;
        d.topMandati = in.topGruppi;
        d.altezzaMandati = h - in.topGruppi;
    }
    if (!in.mandati) {
        d.mandatiVisibili = false;
        d.titAll0Visibile = false;
    } else if (in.esponiAllocation) {
        // Runs after the groups' block on purpose: without groups but with mandates the title is
        // switched on again.
        d.titAll0Visibile = true;
    }
    if (!in.saldo) {
        d.topLinea = 40;
        d.totaleVisibile = false;
    } else {
        d.topLinea = 20;
    }
    if (!in.mandati && !in.gruppi)
        d.titAll1Visibile = false;
    else if (in.esponiAllocation)
        d.titAll1Visibile = true;
    // Top plus height of the mandate grid equals h in both layouts, so the line reaches the bottom
    // of Picture1.
    d.altezzaLinea = d.topMandati + d.altezzaMandati - d.topLinea;
    return d;
}

} // namespace nivaro::check
