#pragma once
// The columns of the pension situation grid: from the layout's code string, the heading and width
// of each column, where the position, fund-name, annuity and capital columns lie, and the last
// one-twip column that holds each row's mandate code. Worked out without widgets; the screen
// applies the result to its grid.
#include "common/ParametriProgramma.h"

#include <QString>
#include <optional>
#include <vector>

namespace nivaro
{

inline const QString kChiaveLayoutFondi = QStringLiteral("Pensioni");
inline const QString kCodiciColonneFondi = QStringLiteral("000102030405060708091011121314151617181920212223");
inline constexpr int kColonneFisseFondi = 3;
inline constexpr int kColonnaFondiAssente = 99;

struct RichiestaColonneFondi {
    // The stored layout of the INI's name (codes and fixed columns); none for a blank name, a
    // closed Layout table or a name without a row.
    std::optional<QString> campi;
    int colonneFisse = kColonneFisseFondi;
    bool saldoIniziale = false; // the client's first movement is before the effective start
    ParametriProgramma parametri = ParametriPredefiniti(); // the mandate code's longest length
};

struct ColonnaFondi {
    int codice = -1;    // -1: the mandate-code column
    QString titolo;     // text of row 0
    int larghezza = -1; // twips; -1 leaves the column's width as it was
};

struct LayoutFondi {
    QString codici; // LayoutCampi
    int colonneFisse = kColonneFisseFondi;
    std::vector<ColonnaFondi> colonne; // the layout's columns, then the mandate-code column
    // Grid columns of codes 01, 02, 22 and 23; kColonnaFondiAssente without the code.
    int colPosiz = kColonnaFondiAssente;
    int colFondo = kColonnaFondiAssente;
    int colRendita = kColonnaFondiAssente;
    int colCapitale = kColonnaFondiAssente;
    // The grid column showing a code; -1 when the layout does not show it.
    int colonnaDi(int codice) const;
};

// The columns stop at the end of the string or at the first pair that is not two digits; code 20
// has its heading only with an opening balance; a number beyond 23 gives an empty column.
LayoutFondi ImpostaColonneFondi(const RichiestaColonneFondi &r);

} // namespace nivaro
