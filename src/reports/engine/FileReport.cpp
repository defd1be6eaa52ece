/*
 * Cuts the extension off a report name, refuses names that could lead out of the report folders,
 * and looks for the file. The lookup joins folder and name as given, so the name check has to come
 * before it.
 */
#include "reports/engine/FileReport.h"

#include <QFileInfo>

namespace nivaro
{

QString TagliaNomeReport(const QString &nome)
{
    if (!nome.toUpper().contains(QLatin1String(".RPT"))) return nome;
    return nome.left(std::max<qsizetype>(0, nome.trimmed().size() - 4));
}

bool NomeReportAmmesso(const QString &nome)
{
    return !nome.trimmed().isEmpty() && !nome.contains(QLatin1Char('/')) &&
           !nome.contains(QLatin1Char('\\')) && !nome.contains(QLatin1String(".."));
}

FileTrovato CercaFileReport(const QString &cartellaOperatore, const QString &cartellaComune,
                            const QString &file)
{
    if (!cartellaOperatore.isEmpty()) {
        const QString p = cartellaOperatore + file;
        // isFile is false for a directory, so a folder of that name does not count.
        if (QFileInfo(p).isFile()) return {p, true};
    }
    const QString p = cartellaComune + file;
    return {p, QFileInfo(p).isFile()};
}

} // namespace nivaro
