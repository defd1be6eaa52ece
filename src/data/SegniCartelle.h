#pragma once
// The documents folders the book has used, each known across starts and machines by a mark it
// holds: a small file whose name the book records for the folder's path (table SegniCartelle).
#include "platform/dao/Database.h"

#include <QString>
#include <vector>

namespace nivaro
{

struct SegnoCartellaLibro {
    QString cartella; // the folder's path, without its separator
    QString segno;    // the name of the mark file in it
};

// The book's folders and marks; none while the book has no such table (made by an older program).
// dao::Error when the book cannot be read.
std::vector<SegnoCartellaLibro> SegniCartelleLibro(const dao::Database &db);

// Records `segno` as the mark of `cartella`, in a transaction of its own (the table made first in an
// older book). Returns the mark the book holds for the folder afterwards: `segno`, or the one another
// copy recorded meanwhile. dao::Error when the book refuses the write.
QString RegistraSegnoCartella(const dao::Database &db, const QString &cartella, const QString &segno);

} // namespace nivaro
