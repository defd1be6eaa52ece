#pragma once
// The export of the client's check to a ";"-separated file: every field of the rows the grids
// show, headed by the field names without their two-letter prefix.
#include "platform/dao/Dao.h"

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

} // namespace nivaro::check
