#pragma once
// The interventions catalogue TabAzioni: looking a code up by its beginning, browsing, writing,
// the usage a delete asks about, and the delete that marks every use of the code.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "clients/engine/RicercaTabella.h"
#include "platform/dao/Database.h"

#include <QString>
#include <optional>

namespace nivaro
{

// The first code at or after the trimmed text, when it begins with that text (compared with
// case); nothing otherwise.
std::optional<TipoIntervento> InterventoConPrefisso(const dao::Database &visite, const QString &testo);
// The code after (or before) `codice` in code order; nothing at the end.
std::optional<TipoIntervento> InterventoVicino(const dao::Database &visite, const QString &codice,
                                               bool successivo);

// Adds or changes the intervention (code trimmed), in one transaction. Raises dao::Error.
void ScriviIntervento(const dao::Database &visite, const QString &codice, const QString &descrizione,
                      qint64 colore);

// What uses a code, deleted rows included: the Azioni rows, and the distinct clients with
// Appuntamenti rows.
struct UsoIntervento {
    long long righeAzioni = 0;
    long long clientiAppuntamenti = 0;
};
UsoIntervento ContaUsoIntervento(const dao::Database &visite, const QString &codice);
// The two questions of a delete: about the clients' interventions, about the appointments.
QString DomandaUsoAzioni(long long righe);
QString DomandaUsoAppuntamenti(long long clienti);

// Deletes the catalogue row and marks "S" every Azioni and Appuntamenti row of the code, all in
// one transaction: when the catalogue row cannot be deleted nothing is marked.
EsitoScrittura EliminaIntervento(const dao::Database &visite, const QString &codice);

// The picker's rows: codes or descriptions that begin with the text as typed (trailing blanks
// included); quotes and wildcards are plain characters.
clienti::FontePicker FonteInterventi();

} // namespace nivaro
