#pragma once
// The check a screen runs on a code box it leaves: the code looked up in its code table under the
// hourglass.

namespace nivaro
{

// True when gCodiceScelto is wrong for the table named by gNomeTabella (data/CodiciTabelle's
// CodiceSbagliato); the hourglass is on for the look-up and off on every way out.
bool ControllaCodice(int obbligatorio);

} // namespace nivaro
