/*
 * Checks the day, month and year boxes of a period's two dates. ControllaDataFondi answers 0 or
 * the number of the box checked, and that number is the error from which MessaggioErroreFondi
 * takes the text and CasellaErroreFondi the box to go back to.
 */
#include "pensions/engine/CampiFondi.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

namespace
{

// An empty text counts as 0 and passes: day 31 is accepted, 32 is not. Whether the day exists in
// its month is left to the year box's check.
bool entro(const QString &testo, double massimo)
{
    const double v = vb::Val(testo.trimmed());
    return v >= 0 && v <= 255 && v <= massimo;
}

bool dataValida(const QString &g, const QString &m, const QString &a)
{
    const QString testo = g.trimmed() + QLatin1Char('/') + m.trimmed() + QLatin1Char('/') + a.trimmed();
    // Three empty boxes give "//", accepted as no date.
    return testo == QStringLiteral("//") || vb::IsDate(testo);
}

} // namespace

int ControllaDataFondi(int casella, const CaselleFondi &c)
{
    switch (casella) {
    case 3:
        return entro(c.dalGiorno, 31) ? 0 : 3;
    case 4:
        return entro(c.dalMese, 12) ? 0 : 4;
    case 5:
        return dataValida(c.dalGiorno, c.dalMese, c.dalAnno) ? 0 : 5;
    case 6:
        return entro(c.alGiorno, 31) ? 0 : 6;
    case 7:
        return entro(c.alMese, 12) ? 0 : 7;
    case 8:
        return dataValida(c.alGiorno, c.alMese, c.alAnno) ? 0 : 8;
    default:
        return 0;
    }
}

QString MessaggioErroreFondi(int errore)
{
    static const char *const messaggi[9] = {"",
                                            "CODICE CLIENTE INESISTENTE",
                                            "CLIENTE NON CODIFICATO",
                                            "GIORNO INIZIALE ERRATO",
                                            "MESE INIZIALE ERRATO",
                                            "DATA INIZIALE ERRATA",
                                            "GIORNO FINALE ERRATO",
                                            "MESE FINALE ERRATO",
                                            "DATA FINALE ERRATA"};
    return errore >= 1 && errore <= 8 ? QString::fromLatin1(messaggi[errore])
                                      : QStringLiteral("ERRORE GENERICO");
}

int CasellaErroreFondi(int errore)
{
    // Errors go back to the day that opens their date: 5 gives 3, 8 gives 6.
    if (errore >= 3 && errore <= 5) return 3;
    if (errore >= 6 && errore <= 8) return 6;
    return errore;
}

} // namespace nivaro
