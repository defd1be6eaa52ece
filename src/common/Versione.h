#pragma once
#include <QString>

namespace nivaro
{

// The program's version.
inline constexpr int kVersioneMaggiore = NIVARO_VERSIONE_MAGGIORE;
inline constexpr int kVersioneMinore = NIVARO_VERSIONE_MINORE;
inline constexpr int kVersioneRevisione = NIVARO_VERSIONE_REVISIONE;

// A file's last change as the version line shows it: the date "dd/mm/yyyy" followed by one blank,
// and the time "hh.mm.ss"; both empty when the file is not there.
struct DataOraFile {
    QString data;
    QString ora;
};
DataOraFile UltimaModificaFile(const QString &percorso);

} // namespace nivaro
