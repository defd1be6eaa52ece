/*
 * Turns a stored string of two-digit codes into the column list of the positions grid.
 * ImpostaColonne first settles the string, adding or removing the opening-balance column 18 as the
 * period requires, and then describes the columns from it, so the recorded positions match the
 * final layout. The pair helpers trim the string in the same way, which keeps a pair's index equal
 * to its grid column. CercaColonna has to be given the settled string, not the stored one.
 */
#include "situation/engine/ColonneSituazione.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace nivaro
{

namespace
{

int numeroCoppie(const QString &codici)
{
    // A lone last character is not a column.
    return static_cast<int>(codici.trimmed().size()) / 2;
}

QString coppia(const QString &codici, int k)
{
    return codici.trimmed().mid(2 * k, 2);
}

// 0 is a real column code, so a pair that is not a number needs -1 to stay distinct from it.
int codiceCoppia(const QString &c)
{
    if (!vb::IsNumeric(c)) return -1;
    return vb::ValOrZero<int>(c);
}

} // namespace

// The lower limit also keeps the positions computed in IntestazioneDescrizione inside the 60
// characters.
int LenColDescrizioneValida(int lenColDescrizione)
{
    return std::clamp(lenColDescrizione, kMinLenColDescrizione, kMaxLenColDescrizione);
}

// A movement on the starting day is not earlier than the period: 45000.75 gives false with start
// 45000 and true with 45001. A start or end of 2 or less never calls for an opening balance.
bool CondizioneSaldoIniziale(double primoMovimento, std::int32_t dataInizio, std::int32_t dataFine)
{
    return std::floor(primoMovimento) < dataInizio && dataInizio > 2 && dataFine > 2;
}

QString IntestazioneDescrizione(int lenColDescrizione)
{
    const int l = LenColDescrizioneValida(lenColDescrizione);
    QString h = QStringLiteral(" %invest.    PRODOTTO    %saldo ")
                    .leftJustified(kLarghezzaCampoDescrizione, QLatin1Char(' '), true);
    // "M" lands on the last character of the working width in both cases: index 32 for a width of
    // 33. At 50 the nine characters of "inizio  M" fill 41 to 49. A narrow column loses title text
    // to it, such as one letter at width 20.
    if (l < 42)
        h[l - 1] = QLatin1Char('M');
    else
        h.replace(l - 9, 9, QStringLiteral("inizio  M"));
    return h;
}

std::vector<int> CodiciGriglia(const QString &codici)
{
    std::vector<int> v;
    const int n = numeroCoppie(codici);
    v.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        v.push_back(codiceCoppia(coppia(codici, k)));
    return v;
}

// Compares text, not numbers, so code 7 is sought as "07".
int CercaColonna(const QString &codiciGriglia, int codice)
{
    const QString cercato = QStringLiteral("%1").arg(codice, 2, 10, QLatin1Char('0'));
    const int n = numeroCoppie(codiciGriglia);
    for (int k = 0; k < n; ++k)
        if (coppia(codiciGriglia, k) == cercato) return k;
    return 0;
}

LayoutSituazione ImpostaColonne(const RichiestaColonne &r)
{
    LayoutSituazione l;
    l.mostraSaldiIniOggi = r.saldoIniziale;
    l.codici = kCodiciColonneSituazione;
    l.colonneFisse = kColonneFisseSituazione;
    if (r.campi) {
        l.codici = *r.campi;
        l.colonneFisse = std::max(0, r.colonneFisse);
    }
    // The insertion and removal below count characters from the start, so leading blanks must be
    // gone by then.
    l.codici = l.codici.trimmed();

    int n = numeroCoppie(l.codici);
    int k18 = -1;
    for (int k = 0; k < n; ++k)
        if (codiceCoppia(coppia(l.codici, k)) == 18) {
            k18 = k;
            break;
        }
    // Without an opening balance the default layout drops from 19 columns to 18.
    if (k18 >= 0 && !r.saldoIniziale) {
        l.codici.remove(2 * k18, 2);
        --n;
    } else if (k18 < 0 && r.saldoIniziale) {
        // Goes right after the frozen columns: with three frozen, at character 6, behind "000102".
        // The minimum matters for short layouts, since inserting past the end would pad the string
        // with blanks.
        l.codici.insert(2 * std::min(l.colonneFisse, n), QStringLiteral("18"));
        ++n;
    }
    // The grid needs a scrolling column after the frozen ones.
    l.colonneFisse = std::clamp(l.colonneFisse, 0, std::max(0, n - 1));

    const int lenDescr = LenColDescrizioneValida(r.lenColDescrizione);
    const std::vector<int> codici = CodiciGriglia(l.codici);
    for (int m = 0; m < static_cast<int>(codici.size()); ++m) {
        ColonnaSituazione c;
        c.codice = codici[static_cast<std::size_t>(m)];
        // An unreadable pair still takes up a column, otherwise the later ones would shift away
        // from their codes.
        if (c.codice < 0) {
            c.sinistra = true;
            l.colonne.push_back(c);
            continue;
        }
        switch (c.codice) {
        case 0:
            c.titolo = QStringLiteral("PR");
            c.larghezza = 330;
            l.colonnaProgressivo = m;
            break;
        case 1:
            c.titolo = QStringLiteral(" MANDATO ");
            c.larghezza = (r.parametri.lenMaxMandato + 2) * 115;
            // m is already the final grid column. If a layout repeats a code, the last occurrence
            // is the one recorded.
            l.colonnaMandato = m;
            break;
        case 2:
            c.titolo = IntestazioneDescrizione(lenDescr);
            c.larghezza = lenDescr * 108;
            l.colonnaDescrizione = m;
            break;
        case 3:
            c.titolo = QStringLiteral(" VERSAM. LORDI");
            break;
        case 4:
            c.titolo = QStringLiteral(" VERSAM. NETTI");
            break;
        case 5:
            c.titolo = QStringLiteral(" TRASFERIM. +");
            break;
        case 6:
            c.titolo = QStringLiteral(" TRASFERIM. -");
            break;
        case 7:
            c.titolo = QStringLiteral("    PRELIEVI");
            break;
        case 8:
            c.titolo = QStringLiteral("INV. EFFETTIVO");
            break;
        case 9:
            c.titolo = QStringLiteral("   PLUS/MINUS");
            break;
        case 10:
            c.titolo = QStringLiteral("     SALDO");
            break;
        case 11:
            c.titolo = QStringLiteral(" QUOTE TOTALI");
            break;
        case 12:
            c.titolo = QStringLiteral(" COSTO MED");
            // Three decimals give 3 * 120 + 730 = 1090 twips.
            c.larghezza = r.parametri.decimali * 120 + 730;
            break;
        case 13:
            c.titolo = QStringLiteral("INDICE ATT");
            c.larghezza = r.parametri.decimali * 120 + 730;
            break;
        case 14:
            c.titolo = QStringLiteral(" % ASS");
            c.larghezza = 870;
            break;
        case 15:
            c.titolo = QStringLiteral(" % TIR");
            c.larghezza = 870;
            break;
        case 16:
            c.titolo = QStringLiteral("    CATEGORIA");
            c.larghezza = 2000;
            l.colonnaCategoria = m;
            break;
        case 17:
            c.titolo = QStringLiteral("G");
            c.larghezza = 230;
            break;
        case 18:
            // The other branch serves a layout that holds 18 more than once, because the rule
            // above removes just the first.
            if (r.saldoIniziale) {
                c.larghezza = 1580;
                // The opening balance is that of the day before the given date, hence the
                // subtraction.
                c.titolo = QStringLiteral("SALDO ") +
                           vb::Format(vb::Date(r.dataSaldoIniziale - 1), QStringLiteral("dd/mm/yy"));
            } else {
                c.titolo = QStringLiteral("SALDO INIZIALE");
            }
            break;
        // A code above 18 keeps its column, with no title and the width left as it was.
        default:
            break;
        }
        // Set after the switch because the nine columns from 3 to 11 share one width.
        if (c.codice >= 3 && c.codice <= 11) c.larghezza = 1560;
        c.sinistra = c.codice == 1 || c.codice == 2 || c.codice == 16 || c.codice == 17;
        l.colonne.push_back(c);
    }
    return l;
}

} // namespace nivaro
