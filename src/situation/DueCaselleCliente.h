#pragma once
// The moves between the two client boxes of the yearly situation and the saved situations viewer.
#include <array>

class QLineEdit;

namespace nivaro
{

// Up or Down from client box `da` (1 the code, 2 the name) to the next enabled one, wrapping round
// the two: the other box, or `da` itself when only that one is enabled; nothing when neither is.
void CasellaClienteVicina(const std::array<QLineEdit *, 3> &txt, int da);

// Up and Down (key codes) from a client box, or from a button after the client box `corrente`
// (0: none), to the other box; true when the key was taken.
bool FrecciaTraCaselleCliente(const std::array<QLineEdit *, 3> &txt, int corrente, int codiceTasto);

} // namespace nivaro
