#pragma once
// The rules every statement, risk-class print and export repeats: the result percentage on the
// invested capital or on the paid-in base, the texts of the percentages and the report file names.
#include "common/ParametriProgramma.h"

#include <QString>
#include <optional>

namespace nivaro
{

// The base of the result percentages: with `suInvestito` ("I") the invested capital while the
// share stays below `percMax` (taken in single precision), otherwise the paid-in base ("V").
struct RegolaPercentuale {
    bool suInvestito = true;
    float percMax = 95;
};
RegolaPercentuale RegolaPercentualeDi(const ParametriProgramma &parametri);

// The paid-in base of a statement line: the payments plus the transfers in and out when these add
// up above 0; the transfers in alone when nothing was paid in.
double BaseVersato(double versato, double trasfEntrata, double trasfUscita);

// The deviation of a mandate, a category or a group in the statement body: the plus/minus
// (balance - invested) on the invested capital, 0 when that is 0 under "I"; else on the paid-in
// base, 0 when that is 0. Not rounded.
double ScostamentoEstratto(double saldo, double investito, double versato, double trasfEntrata,
                           double trasfUscita, const RegolaPercentuale &regola);

// The absolute percentage ("% ASS") of a category, a class or the portfolio: as the deviation but
// from a plus/minus and a paid-in base already summed, rounded to two decimals.
double PercentualeAssoluta(double plusMinus, double investito, double baseVersato,
                           const RegolaPercentuale &regola);

// The result percentage of a risk class over a period: result `risultato` on the invested `investito`
// (initial + movements) while below the threshold, falling back to the initial amount when the
// invested is 0; on the initial amount otherwise. None when the result is 0 or there is no base.
std::optional<double> PercentualeClassePeriodo(double risultato, double investito, double iniziale,
                                               const RegolaPercentuale &regola);

// The yearly result of a category: the gain (balance - invested base) on the invested base while
// below the threshold, else on the paid-in base. None when the base used is 0.
std::optional<double> RendimentoPeriodo(double saldo, double baseInvestito, double baseVersato,
                                        const RegolaPercentuale &regola);

// "#0.00" followed by "%": "12,35%", "0,00%".
QString TestoPercentuale(double valore);
// The same, but a 0 reads "   0,00%" (three blanks).
QString TestoPercentualeSpaziata(double valore);
// The share of `parte` in `totale` as "#0.00" and "%"; "0%" when the total is 0.
QString TestoQuotaPercentuale(double parte, double totale);

// A report file name from Moduli cut before its first ".RPT", in any letter case; unchanged
// without one.
QString TagliaPrimoRpt(const QString &nome);

// The client statement's file: the cut name, "Ini" when the statement opens with a starting
// balance, and ".rpt".
QString NomeReportEstratto(const QString &fileModulo, bool conSaldoIniziale);

// The variants of the risk-class report, each adding its letter in front of the name.
struct VariantiBuonCatt {
    bool saldo04 = false;        // "Z": the Saldo04 line printed with an amount
    bool gruppiParziali = false; // "P": a class group left out of the pyramid
    int importiExtra = 0;        // "2" one extra amount above 0, "3" both
    bool dueTotali = false;      // "D"
    bool importoTotali = false;  // "S": an amount added to the totals
};
QString NomeReportBuonCatt(const QString &fileModulo, const VariantiBuonCatt &varianti);

} // namespace nivaro
