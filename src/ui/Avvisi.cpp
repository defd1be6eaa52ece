/*
 * Passes a prepared box's text, buttons and title to forms::MsgBox.
 */
#include "ui/Avvisi.h"

#include "platform/forms/Dialogs.h"

namespace nivaro
{

int MostraAvviso(const Avviso &avviso)
{
    return forms::MsgBox(avviso.testo, avviso.pulsanti, avviso.titolo);
}

} // namespace nivaro
