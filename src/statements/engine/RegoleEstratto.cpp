/*
 * Turns balances, results and payments into the percentages the statements print, then into their
 * texts and the report file names. RegolaPercentualeDi takes the rule from the settings, and the
 * percentage calculations receive it as an argument, so nothing is kept between calls. Under the
 * invested-capital rule they check the share with SuperaSoglia and move to another base beyond it.
 * Without a usable base some return 0 and others an empty optional, so a caller has to tell the
 * two kinds apart.
 */
#include "statements/engine/RegoleEstratto.h"

#include "common/Formati.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro
{

RegolaPercentuale RegolaPercentualeDi(const ParametriProgramma &parametri)
{
    RegolaPercentuale r;
    // Any text other than V, a blank included, selects the invested capital.
    r.suInvestito = parametri.percAss.text().trimmed().toUpper() != QLatin1String("V");
    // A 0 counts as not set and becomes 95.
    r.percMax = parametri.percMax == 0 ? 95.0f : parametri.percMax;
    return r;
}

double BaseVersato(double versato, double trasfEntrata, double trasfUscita)
{
    if (versato == 0) return trasfEntrata;
    // The signs are used as passed: 1000 paid in with 300 and -100 gives 1200, while with 100 and
    // -300 it stays 1000.
    const double trasferimenti = trasfEntrata + trasfUscita;
    return trasferimenti > 0 ? versato + trasferimenti : versato;
}

namespace
{

// The percentage before rounding: on the invested while the share stays below the threshold.
double percentuale(double plusMinus, double investito, double baseVersato, const RegolaPercentuale &regola)
{
    // An invested capital of 0 ends here with 0, without trying the paid-in base. Dividing by the
    // absolute value keeps the sign of the result: 50 on -200 gives 25, not -25.
    if (regola.suInvestito && !SuperaSoglia(plusMinus, investito, regola.percMax))
        return investito == 0 ? 0 : plusMinus * 100 / std::fabs(investito);
    return baseVersato == 0 ? 0 : plusMinus * 100 / std::fabs(baseVersato);
}

} // namespace

double ScostamentoEstratto(double saldo, double investito, double versato, double trasfEntrata,
                           double trasfUscita, const RegolaPercentuale &regola)
{
    return percentuale(saldo - investito, investito, BaseVersato(versato, trasfEntrata, trasfUscita), regola);
}

double PercentualeAssoluta(double plusMinus, double investito, double baseVersato,
                           const RegolaPercentuale &regola)
{
    return vb::FormatRound(percentuale(plusMinus, investito, baseVersato, regola), 2);
}

std::optional<double> PercentualeClassePeriodo(double risultato, double investito, double iniziale,
                                               const RegolaPercentuale &regola)
{
    if (risultato == 0) return std::nullopt;
    if (regola.suInvestito && !SuperaSoglia(risultato, investito, regola.percMax) && investito != 0)
        return risultato * 100 / std::fabs(investito);
    if (iniziale == 0) return std::nullopt;
    return risultato * 100 / std::fabs(iniziale);
}

std::optional<double> RendimentoPeriodo(double saldo, double baseInvestito, double baseVersato,
                                        const RegolaPercentuale &regola)
{
    const double guadagno = saldo - baseInvestito;
    // The base is chosen before the test for 0, so an invested base of 0 can give no result even
    // when something was paid in.
    const double base = regola.suInvestito && !SuperaSoglia(guadagno, baseInvestito, regola.percMax)
                            ? baseInvestito
                            : baseVersato;
    if (base == 0) return std::nullopt;
    return guadagno * 100 / std::fabs(base);
}

QString TestoPercentuale(double valore)
{
    return vb::Format(valore, QStringLiteral("#0.00")) + QLatin1Char('%');
}

QString TestoPercentualeSpaziata(double valore)
{
    // Only an exact 0 gets the blanks; 0.001 goes through the format and reads as 0,00% without
    // them.
    return valore == 0 ? QStringLiteral("   0,00%") : TestoPercentuale(valore);
}

QString TestoQuotaPercentuale(double parte, double totale)
{
    return totale == 0 ? QStringLiteral("0%") : TestoPercentuale(parte * 100 / totale);
}

QString TagliaPrimoRpt(const QString &nome)
{
    const qsizetype punto = nome.indexOf(QLatin1String(".RPT"), 0, Qt::CaseInsensitive);
    return punto < 0 ? nome : nome.left(punto);
}

QString NomeReportEstratto(const QString &fileModulo, bool conSaldoIniziale)
{
    return TagliaPrimoRpt(fileModulo) + (conSaldoIniziale ? QStringLiteral("Ini") : QString()) +
           QStringLiteral(".rpt");
}

QString NomeReportBuonCatt(const QString &fileModulo, const VariantiBuonCatt &v)
{
    // Each letter goes in front, so the last applied stands first.
    QString nome = TagliaPrimoRpt(fileModulo);
    // The order of these tests fixes the file name: saldo04, two extra amounts and importoTotali
    // turn Base.RPT into S3ZBase. No extension is put back.
    if (v.saldo04) nome.prepend(QLatin1Char('Z'));
    if (v.gruppiParziali) nome.prepend(QLatin1Char('P'));
    if (v.importiExtra >= 2)
        nome.prepend(QLatin1Char('3'));
    else if (v.importiExtra == 1)
        nome.prepend(QLatin1Char('2'));
    if (v.dueTotali) nome.prepend(QLatin1Char('D'));
    if (v.importoTotali) nome.prepend(QLatin1Char('S'));
    return nome;
}

} // namespace nivaro
