#pragma once
// The export of the client's check to a ";"-separated file: every field of the rows the grids
// show, headed by the field names without their two-letter prefix.
#include "platform/dao/Dao.h"
#include "ui/ClienteSchermo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace nivaro::check
{

// "expppc", the client code and ".csv" in the folder (which ends with its separator).
QString FileEsportazioneControllo(const QString &cartella, std::int32_t cliente);

// The heading line and one line per row not marked within its limits; nothing at all when there
// is no such row.
QList<QStringList> RigheEsportazioneControllo(const dao::Database &work);

// The rows into the client's file in the folder, then opened with the spreadsheet program. The
// client is the row the screen read (code and identity): when the row under his code is not that
// one any more, nothing is written or opened and the user is told. False when nothing was written.
bool ScriviEsportazioneControllo(const dao::Database &dati, const ClienteSchermo &cliente,
                                 const QString &cartella, const QList<QStringList> &righe);

} // namespace nivaro::check
