#pragma once
// The columns of the client situation's positions grid: which codes the grid shows and in which
// order, with header, width and alignment of each, worked out without widgets from the stored
// layout and the period; the screen applies the result to its grid.
#include "common/ParametriProgramma.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro
{

inline const QString kCodiciColonneSituazione = QStringLiteral("00010203040506070809101112131415161718");
inline const QString kChiaveLayoutSituazione = QStringLiteral("Sitxcli");
inline constexpr int kColonneFisseSituazione = 3;
inline constexpr int kColonnaAssente = 99;
// The description field of the rows and its header are 60 characters long; the working widths of
// the description column.
inline constexpr int kLarghezzaCampoDescrizione = 60;
inline constexpr int kMinLenColDescrizione = 11;
inline constexpr int kMaxLenColDescrizione = 60;

// The description width the rows and headers are built with.
int LenColDescrizioneValida(int lenColDescrizione);

// The period starts after the client's first movement, so the valuation added opening positions.
bool CondizioneSaldoIniziale(double primoMovimento, std::int32_t dataInizio, std::int32_t dataFine);

struct RichiestaColonne {
    // The layout named under LAYOUT in the INI file, as stored (codes and frozen columns); none
    // for a blank name, a closed Layout table or a name not found.
    std::optional<QString> campi;
    int colonneFisse = kColonneFisseSituazione;
    bool saldoIniziale = false; // CondizioneSaldoIniziale
    int lenColDescrizione = 33;
    // The mandate code's longest length and the indices' decimals size their columns.
    ParametriProgramma parametri = ParametriPredefiniti();
    std::int32_t dataSaldoIniziale = 0;
};

struct ColonnaSituazione {
    int codice = -1;       // -1 for a pair that is not a number: no header, always empty
    QString titolo;        // text of row 0
    int larghezza = -1;    // twips; -1 leaves the column's width as it was
    bool sinistra = false; // left-centred, else right-centred
};

struct LayoutSituazione {
    QString codici; // the code string after the opening-balance rule (CodiciColonne)
    int colonneFisse = kColonneFisseSituazione;
    std::vector<ColonnaSituazione> colonne;
    // Grid columns of codes 00, 01, 02 and 16: kColonnaAssente when the layout lacks the code.
    int colonnaProgressivo = kColonnaAssente;
    int colonnaMandato = kColonnaAssente;
    int colonnaDescrizione = kColonnaAssente;
    int colonnaCategoria = kColonnaAssente;
    bool mostraSaldiIniOggi = false; // the "O" button
};

// The 60-character header of the description column, with the co-holding mark "M" (and the
// first-payment date's "inizio" for the wide column) placed by the column's width.
QString IntestazioneDescrizione(int lenColDescrizione);

LayoutSituazione ImpostaColonne(const RichiestaColonne &r);

// The code at each grid column of a code string: two characters per column from the start (a lone
// last character is no column); -1 for a pair that is not a number.
std::vector<int> CodiciGriglia(const QString &codici);

// The 0-based grid column of a code in the code string; 0 when it is absent (as for a code in the
// first column).
int CercaColonna(const QString &codiciGriglia, int codice);

} // namespace nivaro
