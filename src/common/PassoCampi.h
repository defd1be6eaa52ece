#pragma once
// How the small record editors move between their two text boxes (an ordinary box, index 1, and
// a colour sample, index 2) and check them: the current field, the ring of the two boxes, the
// decisions Enter, the arrows and a typed character lead to. Without widgets: each editor turns
// the decision into focus moves.
#include <cstdint>

namespace nivaro
{

struct PassoCampi {
    // The box entered last, 1 or 2; -1 after loading and while the code box has the focus.
    std::int16_t CampoCorrente = -1;
};

// 1 becomes 2, any other value one less.
void CampoPrecedente(PassoCampi &passo);
// 2 becomes 1, any other value one more.
void CampoSuccessivo(PassoCampi &passo);
// The per-field check of these editors: every field is accepted (`parametro`, the failing box's
// index, goes to 0).
void ControllaCampo(PassoCampi &passo, int indice, std::int16_t &parametro);
// The error display of that check; these editors have no error to show.
void SegnalaErrore(PassoCampi &passo);

// What a key going down leads to, after the shared key handler.
enum class MossaCampo {
    Nessuna,
    Colore,    // the colour sample acts as clicked
    Tab,       // the focus moves on in tab order
    VaiACampo, // the focus goes to the box CampoCorrente names (gParametro back to 0)
};
// Enter, Up and Down as the editors take them; any other key moves nothing.
MossaCampo TastoGiu(PassoCampi &passo, int codiceTasto);

// A character typed into the current box moves the focus on when the box held exactly one
// character less than its maximum before the key (a Backspace in that state too).
bool AvanzaDopoTasto(const PassoCampi &passo, int lunghezzaPrima, int massimo);

} // namespace nivaro
