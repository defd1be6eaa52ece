/*
 * Turns one stored limit row and the check's settings into comparison bounds. The order of the
 * steps matters: adjustment, scaling to the period, rounding, bounds by mode, and last the balance
 * band, which replaces the bounds of either mode.
 */
#include "check/engine/LeggiLimiti.h"

#include "check/engine/Arrotonda.h"

#include <cmath>

namespace nivaro::check
{

Limiti calcolaLimiti(const std::optional<LimitiMemorizzati> &riga, const ParametriLimiti &p)
{
    Limiti l;
    double rendimento = 0;
    double varianza = 0;
    double inf = 0;
    double sup = 0;
    if (riga) {
        l.prfMin = riga->prfMin;
        l.prfMax = riga->prfMax;
        l.alcMin = riga->alcMin;
        l.alcMax = riga->alcMax;
        l.adeguaMin = riga->adeguaMin;
        l.adeguaMax = riga->adeguaMax;
        rendimento = riga->rendimento;
        varianza = riga->varianza;
        // A stored deviation of 0 counts as not set and takes the general one.
        inf = riga->varInf == 0 ? p.scostVarInf : riga->varInf;
        sup = riga->varSup == 0 ? p.scostVarSup : riga->varSup;
        if (p.conAdeguamento) {
            l.prfMin += l.adeguaMin;
            l.prfMax += l.adeguaMax;
        }
    }
    if (p.rendimentoReale) {
        // Both end days count, so equal dates give 1 day.
        const double giorni = std::abs(double(p.dataAl) - double(p.dataInizioRiga)) + 1;
        rendimento = rendimento * giorni / 365;
        varianza = varianza * std::sqrt(giorni / 365);
    }
    rendimento = due(rendimento);
    varianza = due(varianza);
    inf = due(inf);
    sup = due(sup);
    if (p.modoRendimento) {
        // Yield 4, variance 2 and deviations of 50 give 4 - 1.5 * 2 = 1 and 7.
        l.limiteMin = due(rendimento - (inf / 100 + 1) * varianza);
        l.limiteMax = due((sup / 100 + 1) * varianza + rendimento);
    } else {
        l.limiteMin = l.prfMin;
        l.limiteMax = l.prfMax;
    }
    if (p.scostamentoSaldo) {
        l.limiteMin = p.scostSaldoMin;
        l.limiteMax = p.scostSaldoMax;
    }
    // Outside yield mode, two zeros mean no allocation limit, so the band is opened wide.
    if (!p.modoRendimento && l.alcMin == 0 && l.alcMax == 0) {
        l.alcMin = -99999;
        l.alcMax = 99999;
    }
    return l;
}

} // namespace nivaro::check
