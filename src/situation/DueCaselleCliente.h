#pragma once
// The moves between the two client boxes of the yearly situation and the saved situations viewer.
#include <array>
#include <functional>

class QLineEdit;
class QWidget;

namespace nivaro
{

class TastiDelloSchermo;

// Up or Down from client box `da` (1 the code, 2 the name) to the next enabled one, wrapping round
// the two: the other box, or `da` itself when only that one is enabled; nothing when neither is.
void CasellaClienteVicina(const std::array<QLineEdit *, 3> &txt, int da);

// The keys of the two client boxes, by the box entered last (`corrente`: 1, 2, or 0 for none),
// whatever control has the focus: in the name box Enter acts as Tab, else Enter and Down go to
// the next box, Up to the previous one, F4 runs the box's lookup.
void TastiDueCaselleCliente(TastiDelloSchermo &tasti, QWidget *schermo, const std::array<QLineEdit *, 3> &txt,
                            std::function<int()> corrente);

} // namespace nivaro
