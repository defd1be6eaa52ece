/*
 * Checks the visit panel's boxes from their texts alone and maps error numbers to messages and to
 * the box to return to. The error number is the box's own index, so the three public functions
 * must keep the same numbering.
 */
#include "visits/CampiVisita.h"

#include "ui/Periodi.h"

#include <optional>

namespace nivaro::visite
{

namespace
{

// The leading digits of the trimmed text (none: 0); nullopt beyond 255 or for a text that does
// not start with a digit.
std::optional<int> numeroPiccolo(const QString &testo)
{
    const QString t = testo.trimmed();
    int n = 0;
    qsizetype i = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        n = n * 10 + (t[i].unicode() - '0');
        // Tested at each digit, so a long run of digits cannot overflow n.
        if (n > 255) return std::nullopt;
    }
    if (i == 0 && !t.isEmpty()) return std::nullopt;
    return n;
}

bool oltre(const QString &testo, int massimo)
{
    // An empty box reads as 0 and passes; "32" fails a limit of 31.
    const auto n = numeroPiccolo(testo);
    return !n || *n > massimo;
}

bool data(const TestiVisita &txt, int primo)
{
    return GiornoDiTripla({txt[std::size_t(primo)], txt[std::size_t(primo + 1)], txt[std::size_t(primo + 2)]})
        .has_value();
}

} // namespace

int ControllaCampoVisita(int indice, const TestiVisita &txt)
{
    switch (indice) {
    case 1:
    case 9:
        return oltre(txt[std::size_t(indice)], 31) ? indice : 0;
    case 2:
    case 10:
        return oltre(txt[std::size_t(indice)], 12) ? indice : 0;
    case 3:
    case 11:
        // The whole date is judged at its year box: 3 takes boxes 1 to 3, 11 takes 9 to 11.
        return data(txt, indice - 2) ? 0 : indice;
    default:
        return 0;
    }
}

QString MessaggioErroreVisita(int numero)
{
    switch (numero) {
    case 1:
        return QStringLiteral("GIORNO VISITA ERRATO");
    case 2:
        return QStringLiteral("MESE VISITA ERRATO");
    case 3:
        return QStringLiteral("DATA VISITA ERRATA");
    case 9:
        return QStringLiteral("GIORNO SALDO ERRATO");
    case 10:
        return QStringLiteral("MESE SALDO ERRATO");
    case 11:
        return QStringLiteral("DATA SALDO ERRATA");
    default:
        return {};
    }
}

int CampoErroreVisita(int numero)
{
    if (numero == 3) return 1;
    if (numero == 11) return 9;
    return numero;
}

} // namespace nivaro::visite
