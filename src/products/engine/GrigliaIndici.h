#pragma once
// The decisions of the price grid, without widgets: the value rule of a typed price, the change
// against the previous price, the colours of rows and cells, the order a header press asks for
// and the tips. The screen only binds them.
#include "products/engine/ListaIndici.h"
#include "products/engine/RigheIndici.h"

#include <QString>
#include <optional>

namespace nivaro
{

// What a typed price becomes: the text of cell "VALORE" in the amount format, or a refusal (a
// text that is no number, a date included, would have been read as 0 or as a day number).
struct ValoreDigitato {
    bool accettato = false;
    QString errore;        // why a value is refused
    bool cambiato = false; // false: the same value as the cell already shows
    QString testo;
    double valore = 0; // the typed number itself, which the save writes
};
// `prezzoCella` is the exact price behind the cell's text, when known: a typed price that
// differs from it only beyond the shown decimals is a change too.
ValoreDigitato RegolaValore(const QString &digitato, const QString &cellaValore,
                            const QString &formatoImporto, std::optional<double> prezzoCella = std::nullopt);

// The change in per cent ("#0.00") against the previous price p, only when both are above 0.
std::optional<QString> VariazionePrezzo(double valore, double precedente);

enum class ColoreTesto { Predefinito, Nero, Rosso, Verde, Viola, Nascosto };
// The row's text colour by its type letter: "S" (no prices) green, "C" (closed) purple.
ColoreTesto ColoreRigaIndici(const QString &tipo);
// A cell's text colour by grid column (0-based): "VALORE" red when carried from an earlier day,
// "DATA" hidden on the reference day (black otherwise), "VAR %" red when negative.
ColoreTesto ColoreCellaIndici(const RigheIndici &righe, int riga, int colonna, long giornoRiferimento);

// A header press on grid columns 0 to 3: the field and the direction (left button ascending,
// right descending).
struct OrdineIndici {
    CampoOrdineIndici campo = CampoOrdineIndici::Posizione;
    bool crescente = true;
    friend bool operator==(const OrdineIndici &, const OrdineIndici &) = default;
};
// The order asked for, or nothing when the column sorts nothing or the order is the one applied.
std::optional<OrdineIndici> RichiestaOrdine(int colonna, bool sinistro,
                                            const std::optional<OrdineIndici> &applicato);

// The auto-scroll of a drag that left the grid, by the display row (0 = the top visible one) the
// pointer was last over: -1 one row up from the top row, +1 one row down from row 3 on, else 0.
int PassoScorrimento(int rigaSottoPuntatore);

inline const QString kTipOrdinamento = QStringLiteral("Ordinamento colonna: Sx=Cresc., Dx=Decr.");
// The tip over a cell (intestazione: the header band).
QString TipIndici(int colonna, bool intestazione);

} // namespace nivaro
