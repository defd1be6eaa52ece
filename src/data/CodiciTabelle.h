#pragma once
// Looking a code up in a code table (Codice, Descrizione, index "primaria").
#include "platform/dao/Dao.h"

#include <QString>
#include <optional>

namespace nivaro
{

struct CodiceTabella {
    QString codice;
    QString descrizione; // one blank when empty
};

// The row of `codice` in `tabella`, read through a cursor of its own; nothing when absent.
std::optional<CodiceTabella> CalcolaCodice(const dao::Database &dati, const QString &tabella,
                                           const QString &codice);

// Looks the code up in the table named by gNomeTabella through the shared gRsTabella, which it
// leaves open on the row found (gModoTabella 9 when not found) for the caller to read more fields
// and close with ChiudiTabella. Sets gCodiceTrovato and gDescrizioneTrovata.
void CercaCodice(const QString &codice, int modo = 1);

// True when gCodiceScelto is wrong for the table named by gNomeTabella: blank although required,
// or not in the table. A code found leaves its description in gDescrizioneTrovata. The shared
// gRsTabella is left as it was. Screens run it as ControllaCodice (ui/), under the hourglass.
bool CodiceSbagliato(int obbligatorio);

} // namespace nivaro

namespace nivaro
{

// What the code box of a small record editor finds for a typed code.
enum class EsitoCodice {
    Esatto,   // a row with that code (compared as the index compares)
    Prefisso, // no such row, but the next code begins with it (compared with case)
    Assente,
};
// Seeks ">=" on the recordset's selected index and leaves it on the row found (no current row
// when Assente).
EsitoCodice CercaCodiceOPrefisso(dao::Recordset &rs, const QString &codice);

} // namespace nivaro
