#pragma once
// What the planner's menus do to the held appointment: delete it, hold it for a move, paste it at
// another slot, change its state, and remember the day shown.
#include "agenda/engine/AppuntamentoCorrente.h"

#include <QString>
#include <QStringList>

namespace nivaro
{

// The paste modes: nothing pending, a move (the stored row shows "#"), a copy or a periodic visit
// taken.
enum ModoIncolla { IncollaNessuno = 0, IncollaSposta = 1, IncollaCopia = 2 };

// The template of the periodic visit an appointment was generated from: same client and
// intervention, the 1st of the appointment's month in 1900.
ChiaveAppuntamento ModelloDi(const Appuntamento &a);

// Marks the stored appointment of `chiave` deleted; one generated from a periodic visit (ApAnno
// not 0) gives its template ApAnno 0 back, so that the visit is offered again; all or nothing.
// `generato` tells whether a template was given back.
EsitoScrittura EliminaAppuntamento(ArchivioAppuntamenti &archivio, const ChiaveAppuntamento &chiave,
                                   bool *generato = nullptr);

// The stored row of the held appointment shows "#" while it is moved; false when it is not stored.
bool SegnaInSpostamento(ArchivioAppuntamenti &archivio, const Appuntamento &tenuto, EsitoScrittura *esito);

// Writes the held appointment at `destinazione` with its held state: a move removes the source row
// in the same transaction; a periodic visit taken (year mark not 0, mode copy) marks its template
// with that year, only while the template is as `modelloPreso` read it when the visit was taken and
// its client is the row the held appointment names (identitaCliente), as is the new row's. A
// row of the same client, minute and intervention is overwritten, a deleted one revived. Nothing
// changes when it fails.
EsitoScrittura Incolla(ArchivioAppuntamenti &archivio, const Appuntamento &tenuto, int modo,
                       double destinazione, const RecordLetto &modelloPreso = {});

// The held appointment's stored row takes `stato`; nothing when it already holds it (false).
bool CambiaStato(ArchivioAppuntamenti &archivio, const Appuntamento &tenuto, const QString &stato,
                 EsitoScrittura *esito);

// The remembered dates (the first entry blank): `data` is inserted before the first later date or
// at the end, once. The index of its entry.
int MemorizzaData(QStringList &voci, const QString &data);

// The label of a pending move or copy: "dd/mm/yy hh:nn - name - note".
QString TestoTaglio(double data, const QString &nome, const QString &note);

} // namespace nivaro
