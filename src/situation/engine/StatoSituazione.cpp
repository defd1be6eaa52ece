/*
 * Reads grid cells by position and copies the outcome of a grid fill into the situation's state,
 * replacing the previous tables and totals.
 */
#include "situation/engine/StatoSituazione.h"

namespace nivaro
{

QString GrigliaCelle::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= int(testi.size())) return {};
    const QStringList &r = testi[std::size_t(riga)];
    // Checked against this row's own length, since a row may hold fewer texts than colonne.
    return colonna < 0 || colonna >= r.size() ? QString() : r[colonna];
}

void CaricaRisultatoGriglia(StatoSituazione &stato, const RisultatoGriglia &risultato)
{
    stato.mCategorieSituazione = risultato.subtotali;
    stato.mClassiSituazione = risultato.classi;
    // The assignment above replaced the whole list, so repeated fills do not pile up blank
    // entries.
    stato.mClassiSituazione.push_back(ClasseTotale{});
    stato.mGruppiSituazione = risultato.totaliGruppo;
    stato.totali = risultato.totaliGenerali;
    stato.mPercAssTotale = risultato.totaliGenerali.percAssoluta;
    stato.mTirTotale = risultato.totaliGenerali.percTir;
}

} // namespace nivaro
