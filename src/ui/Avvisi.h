#pragma once
// The boxes the steps below the screens leave to their callers, shown as the user sees them.
#include "common/Avviso.h"

namespace nivaro
{

// Shows the box (through the scriptable dialogs) and gives back the answer; a Chiedi for the steps
// that ask.
int MostraAvviso(const Avviso &avviso);

} // namespace nivaro
