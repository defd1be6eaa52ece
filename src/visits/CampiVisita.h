#pragma once
// The visit log's entry panel without widgets: the check of one of its thirteen boxes and the
// numbered messages of the wrong ones.
#include <QString>
#include <array>

namespace nivaro::visite
{

inline constexpr int kCaselleVisita = 13;
// Index 1 to 13 as the boxes are numbered; element 0 is unused.
using TestiVisita = std::array<QString, kCaselleVisita + 1>;

// ControllaCampo: 0 when the box passes, else the error number. Only the days, the months and the
// two whole dates have a check; a day or month that does not read as a whole number from 0 to 255
// (only pasting can put one there) is its box's error.
int ControllaCampoVisita(int indice, const TestiVisita &txt);

// The message of an error number, and the box that gets the focus back (3 goes to 1, 11 to 9).
QString MessaggioErroreVisita(int numero);
int CampoErroreVisita(int numero);

} // namespace nivaro::visite
