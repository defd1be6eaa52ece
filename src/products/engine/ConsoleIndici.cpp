/*
 * Keeps which controls are visible or enabled as plain state, without touching widgets. Ordering
 * is a mode: ordina() enters it and ordineSalvato() leaves it.
 */
#include "products/engine/ConsoleIndici.h"

#include "products/engine/RigheIndici.h"

namespace nivaro
{

ConsoleIndici::ConsoleIndici(int modo) : m_modo(modo)
{
    ImpostaConsole();
}

void ConsoleIndici::ImpostaConsole()
{
    m_stato = StatoConsole();
    m_stato.dataVisibile = m_modo == kModoDatato;
}

void ConsoleIndici::pulsantePremuto()
{
    m_stato.dataVisibile = m_modo == kModoDatato;
}

void ConsoleIndici::righeMarcate(bool qualcuna)
{
    m_stato.confermaAbilitata = qualcuna;
    m_stato.ripristinaAbilitato = qualcuna;
    m_stato.ordinaAbilitato = !qualcuna;
    m_stato.menuVarieAbilitato = !qualcuna;
}

// Unlike righeMarcate(true), leaves ordering and the menu as they were.
void ConsoleIndici::modificaTutti()
{
    m_stato.confermaAbilitata = true;
    m_stato.ripristinaAbilitato = true;
}

// The first press enters the mode and returns false; a press while in it changes nothing and
// returns true, telling the caller to save and then call ordineSalvato().
bool ConsoleIndici::ordina()
{
    if (m_stato.ordinamento) return true;
    m_stato.ordinamento = true;
    m_stato.didascaliaOrdina = kDidascaliaSalvaOrdine;
    m_stato.filtriVisibili = false;
    m_stato.confermaVisibile = false;
    m_stato.modificaTuttiVisibile = false;
    m_stato.ripristinaAbilitato = true;
    m_stato.etichettaOrdinaVisibile = true;
    return false;
}

// Without this call the next press would again count as a save.
void ConsoleIndici::ordineSalvato()
{
    m_stato.ordinamento = false;
    m_stato.didascaliaOrdina = kDidascaliaOrdina;
    m_stato.filtriVisibili = true;
    m_stato.confermaVisibile = true;
    m_stato.modificaTuttiVisibile = true;
    m_stato.ripristinaAbilitato = false;
    m_stato.etichettaOrdinaVisibile = false;
}

} // namespace nivaro
