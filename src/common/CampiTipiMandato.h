#pragma once
// The boxes of the mandate-type editor without widgets: the two rings the arrows move along (the
// description, Tipo and Colonna; or the ten headings while their panel is shown), the range
// checks of Tipo and Colonna with their messages, and the ten map headings kept in the main INI.
#include "common/Avviso.h"

#include <QString>
#include <array>
#include <cstdint>

namespace nivaro
{

// Box numbers: -1 the code box, 1 description, 2 Tipo, 3 Colonna, 4 to 13 the headings 1 to 10.
struct PassoTipiMandato {
    std::int16_t CampoCorrente = -1;
    bool pannello = false; // the headings panel is shown: the arrows ring the headings
};

// One step back or on along the ring of the current box, wrapping at either end.
void CampoPrecedente(PassoTipiMandato &passo);
void CampoSuccessivo(PassoTipiMandato &passo);

// The error number of a box's text: 2 a Tipo above 5, 3 a Colonna above 10, else 0 (blank is 0).
std::int16_t ControllaCampo(int indice, const QString &testo);
// The box of an error number: its message, critical, titled with the program and the number.
Avviso SegnalaErrore(int numero);

// The heading of map column n (1 to 10) as read from the main INI; "IMPORTO n" when it is blank.
QString IntestazioneColonna(const QString &fileIni, int colonna);
// Writes the ten headings, trimmed (a blank one writes an empty value); false when a write failed.
bool ScriviIntestazioni(const QString &fileIni, const std::array<QString, 10> &testi);

} // namespace nivaro
