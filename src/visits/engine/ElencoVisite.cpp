/*
 * Turns the list options and the six period boxes into what the screen shows and the text the
 * query sorts by. One OpzioniElenco drives the caption, the columns, the ORDER BY clause and the
 * figures cells, so the column numbers in OrdineElenco must follow the order in which
 * ColonneElenco adds them. The period boxes are joined into day/month/year text that both the
 * checks and LeggiPeriodo read. A failed check returns the box number, which then selects the
 * message and the box that gets the focus.
 */
#include "visits/engine/ElencoVisite.h"

#include "common/SubRoutines.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro::visite
{

namespace
{

const QString kCifre = QStringLiteral("#,###,###,##0.00");

QString cifra(double v, int larghezza)
{
    return AllineaDestra(vb::Variant(vb::Format(v, kCifre)), larghezza);
}

QString titoloCifre(const OpzioniElenco &o)
{
    // The pieces are 14, 8 and 8 characters wide like those of CellaCifre, so headings stand over
    // their figures; change both together.
    QString t = QStringLiteral("     SALDO    ");
    if (o.ass) t += QStringLiteral("    %ASS");
    if (o.tir) t += QStringLiteral("    %TIR");
    return t;
}

QString testoData(const CasellePeriodo &c, int i)
{
    // Date 1 takes boxes 3 to 5 of the array. Three blank boxes give "//", the text ControllaCampo
    // accepts as no date.
    return c[std::size_t(3 * i)].trimmed() + QLatin1Char('/') + c[std::size_t(3 * i + 1)].trimmed() +
           QLatin1Char('/') + c[std::size_t(3 * i + 2)].trimmed();
}

// A day or month box as a number; nullopt when it does not read as 0-255 (a pasted text).
std::optional<int> valoreCasella(const QString &testo)
{
    const QString t = testo.trimmed();
    // A blank box counts as 0, so it passes the day and month checks.
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0 || v > 255) return std::nullopt;
    return v;
}

} // namespace

QString TitoloElenco(const OpzioniElenco &o)
{
    QString t = QStringLiteral(" ELENCO DELLE VISITE AI CLIENTI ");
    if (o.nonVisitati) t += QStringLiteral("  NON VISITATI");
    if (o.chiusi) t += QStringLiteral("  CHIUSI");
    return t;
}

std::vector<ColonnaElenco> ColonneElenco(const OpzioniElenco &o)
{
    const bool tutte = o.nonVisitati;
    std::vector<ColonnaElenco> c{
        {QStringLiteral("CODICE"), 700, AllineaDestraCentro},
        {QStringLiteral("  NOMINATIVO"), 2860},
        {QStringLiteral("  INDIRIZZO"), tutte || o.indirizzo ? 2860 : 1},
        {QStringLiteral(" CAP"), tutte || o.cap ? 650 : 1},
        {QStringLiteral("  LOCALITA'"), tutte || o.localita ? 2860 : 1},
    };
    if (!o.nonVisitati) {
        // Each percentage shown widens the column by 870 twips: with both it is 3320.
        const int cifre = 1580 + 870 * (int(o.ass) + int(o.tir));
        for (int n = 1; n <= o.gruppi; ++n) {
            c.push_back(
                {n == 1 ? QStringLiteral(" ULTIMA") : QStringLiteral("%1°").arg(n), 950, AllineaCentro});
            c.push_back({titoloCifre(o), cifre});
        }
        c.push_back({QStringLiteral("N.VIS"), 570});
    }
    // The balance closes both layouts: column 5 when not visited, column 6 + 2N otherwise, the
    // index OrdineElenco tests. With 3 groups that is column 12 of 13.
    c.push_back(
        {o.saldoAttuale || o.nonVisitati ? QStringLiteral("SALDO ATTUALE") : QStringLiteral("SALDO ULT.VIS."),
         1580});
    return c;
}

QString OrdineElenco(const OpzioniElenco &o, int colonna, bool crescente)
{
    const QString d = crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // In the not-visited list the last column is column 5: UvData1 is empty there, so its rows
    // come by balance, highest first, whatever the direction.
    switch (colonna) {
    case 0:
        return QStringLiteral(" ORDER BY UvCodice") + d;
    case 1:
        return QStringLiteral(" ORDER BY UvNome") + d;
    case 2:
        return QStringLiteral(" ORDER BY UvIndirizzo") + d;
    case 3:
        return QStringLiteral(" ORDER BY UvCAP") + d + QStringLiteral(", UvNome ASC");
    case 4:
        return QStringLiteral(" ORDER BY UvLocalita") + d + QStringLiteral(", UvNome ASC");
    case 5:
        return QStringLiteral(" ORDER BY UvData1") + d +
               (o.saldoAttuale || o.nonVisitati ? QStringLiteral(", UvSaldoTot DESC")
                                                : QStringLiteral(", UvSaldo1 DESC"));
    default:
        if (!o.nonVisitati && colonna == 6 + 2 * o.gruppi)
            return QStringLiteral(" ORDER BY UvSaldoTot") + d + QStringLiteral(", UvNome ASC");
        return {};
    }
}

bool ColonnaOrdinabile(int colonna, int colonne)
{
    return (colonna >= 0 && colonna <= 5) || (colonna >= colonne - 2 && colonna < colonne);
}

QString CellaCifre(const OpzioniElenco &o, double saldo, double ass, double tir)
{
    QString t = cifra(saldo, 14);
    if (o.ass) t += cifra(ass, 8);
    if (o.tir) t += cifra(tir, 8);
    return t;
}

std::optional<std::int32_t> DataCaselle(const CasellePeriodo &caselle, int i)
{
    const QString t = testoData(caselle, i);
    // Tested before the conversion, so boxes that form no date give nullopt instead of reaching
    // CDate.
    if (!vb::IsDate(t)) return std::nullopt;
    return static_cast<std::int32_t>(vb::CDate(t).day());
}

Periodo LeggiPeriodo(const CasellePeriodo &caselle, std::int32_t oggi)
{
    return {DataCaselle(caselle, 0).value_or(0), DataCaselle(caselle, 1).value_or(oggi)};
}

int ControllaCampo(const CasellePeriodo &caselle, int indice)
{
    if (indice < 1 || indice > 6) return 0;
    const QString &testo = caselle[std::size_t(indice - 1)];
    switch ((indice - 1) % 3) {
    case 0: {
        const auto v = valoreCasella(testo);
        return v && *v <= 31 ? 0 : indice;
    }
    case 1: {
        const auto v = valoreCasella(testo);
        return v && *v <= 12 ? 0 : indice;
    }
    default: {
        // Only boxes 3 and 6 get here, and the integer division makes them date 0 and date 1.
        const int i = indice / 4;
        // Day and month are checked singly before, so 31 and 2 both pass there; the impossible
        // date is caught here, at the year box.
        return testoData(caselle, i) == QStringLiteral("//") || DataCaselle(caselle, i) ? 0 : indice;
    }
    }
}

QString MessaggioCampo(int indice)
{
    static const char *const messaggi[] = {"GIORNO INIZIALE ERRATO", "MESE INIZIALE ERRATO",
                                           "DATA INIZIALE ERRATA",   "GIORNO FINALE ERRATO",
                                           "MESE FINALE ERRATO",     "DATA FINALE ERRATA"};
    return indice >= 1 && indice <= 6 ? QString::fromLatin1(messaggi[indice - 1]) : QString();
}

int CampoDopoErrore(int indice)
{
    // A wrong date may come from any of its three boxes, so typing restarts at the first; a wrong
    // day or month keeps the focus.
    return indice == 3 ? 1 : indice == 6 ? 4 : indice;
}

int CampoPrecedente(int indice)
{
    return indice == 0 ? 0 : indice == 1 ? 6 : indice - 1;
}

int CampoSuccessivo(int indice)
{
    return indice == 0 ? 0 : indice == 6 ? 1 : indice + 1;
}

} // namespace nivaro::visite
