/*
 * Runs the table look-up for a code box with the wait pointer shown.
 */
#include "ui/ControlloCodice.h"

#include "data/CodiciTabelle.h"
#include "ui/Clessidra.h"

namespace nivaro
{

bool ControllaCodice(int obbligatorio)
{
    const ClessidraAttiva clessidra;
    return CodiceSbagliato(obbligatorio);
}

} // namespace nivaro
