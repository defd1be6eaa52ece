#pragma once
// The report file of a print: the name handed over, its cut, its check, and the two folders
// where it is looked for.
#include <QString>

namespace nivaro
{

// A name whose upper case holds ".RPT" loses its last four characters (of the trimmed name):
// "PersClCK.rpt" and "PersClCK.RPT" become "PersClCK".
QString TagliaNomeReport(const QString &nome);

// A report name comes from the table Moduli or from the code, never from a path: one holding a
// folder separator or ".." is refused.
bool NomeReportAmmesso(const QString &nome);

struct FileTrovato {
    QString percorso; // the file found, else the last one tried (the common folder's)
    bool esiste = false;
};

// The operator's report folder first, then the common one (both end with the separator; an
// empty operator folder is skipped).
FileTrovato CercaFileReport(const QString &cartellaOperatore, const QString &cartellaComune,
                            const QString &file);

} // namespace nivaro
