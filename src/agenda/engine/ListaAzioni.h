#pragma once
// The work list WkAzioni shared by the client's interventions and the periodic visit reasons (a
// work table of the running copy of the program): loading it, adding from the catalogue,
// removing, and the two ways of writing it back.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "platform/dao/Database.h"

#include <QString>
#include <set>
#include <vector>

namespace nivaro
{

// The template date of a month's periodic reasons: the day serial of the first of the month in 1900.
long DataModelloMese(int mese);

// The codes of the client's live interventions as stored, trimmed and in upper case.
using AzioniLette = std::set<QString>;
AzioniLette AzioniVive(const dao::Database &visite, long cliente);

// A list as loaded, for its confirm: the live codes read and the client's row they were read
// under (0: none), so that the confirm writes under that client and not under another given his
// code since.
struct ListaLetta {
    AzioniLette codici;
    long long identitaCliente = 0;
    // The live rows read, by code (trimmed, upper case) and identity: a code removed and added
    // again since is another row, whose writer the list never saw.
    std::set<std::pair<QString, long long>> righe;
};
// The list no longer holds `codice` as read: the user deleted it from the catalogue himself.
void DimenticaLetta(ListaLetta &letta, const QString &codice);

// Empties the work list and fills it with the client's live interventions (codes missing from
// the catalogue are left out). Returns the live codes as read, for the confirm. Raises dao::Error.
ListaLetta CaricaAzioniCliente(const dao::Database &visite, long cliente);
// The codes of the client's live reasons of the month found in the catalogue, trimmed and in
// upper case.
AzioniLette MotiviVivi(const dao::Database &visite, long cliente, int mese);
// Empties the work list and fills it with the live reasons of the client and month (codes missing
// from the catalogue are left out). Returns the codes as read, for the confirm. Raises dao::Error;
// kClienteNonPiuLetto, with nothing loaded, when the client under the code is not the row
// `identitaCliente` the opener read (deleted, his code perhaps given to another).
inline constexpr int kClienteNonPiuLetto = 3167;
ListaLetta CaricaMotiviMese(const dao::Database &visite, long cliente, long long identitaCliente, int mese);

// The work list, or the whole catalogue, in description order.
std::vector<TipoIntervento> RigheListaAzioni(const dao::Database &visite);
std::vector<TipoIntervento> RigheCatalogoInterventi(const dao::Database &visite);

// Adds the intervention (texts trimmed) to the work list; false, and nothing added, when its code
// is already there or the row cannot be written.
bool AggiungiAllaLista(const dao::Database &visite, const TipoIntervento &intervento);
// Removes the code from the work list.
void TogliDallaLista(const dao::Database &visite, const QString &codice);

// Makes the client's live interventions those of the work list, writing only the codes the list
// added or removed since `lette` were read; rows marked "S" stay as they are. When another
// operator changed the client's live interventions meanwhile nothing is written and the result
// says so (number kAzioniCambiate); a client deleted since, his code given to another or not,
// writes nothing either. One transaction: on failure nothing changed.
inline constexpr int kAzioniCambiate = 3197;
EsitoScrittura ConfermaAzioniCliente(const dao::Database &visite, long cliente, const ListaLetta &lette);
// Marks the client's templates of the month "S", then makes one live template per code of the
// work list, reviving its old row when there is one, each with its year mark (ApAnno) back to 0 so
// that the agenda offers the visit again. One transaction. When another operator changed the
// month's live reasons since `lette` were read nothing is written and the result says so
// (kAzioniCambiate).
EsitoScrittura ConfermaMotiviMese(const dao::Database &visite, long cliente, int mese,
                                  const ListaLetta &lette);

// The height of a list grid showing `righe` rows under its heading, in twips, at most `massimo`.
int AltezzaGrigliaLista(int altezzaRiga, int righe, int massimo);

} // namespace nivaro
