#pragma once
// The file test and the program's texts for file errors.
#include <QString>

namespace nivaro
{

// Listing attributes: plain files only, or folders as well.
inline constexpr int kAttributiFile = 0;
inline constexpr int kAttributiCartella = 16;

// True when the path names a file (or, with attributes 16, a folder) that exists; a last part
// with "*" or "?" matches any name. A path in double quotes loses them, here and in the caller's
// variable. A failing look-up shows the file-error message: Retry looks again, anything else
// gives false.
bool EsisteFile(QString &percorso, int attributi);

// Shows the message for a file error of the runtime (52, 54, 55, 57, 61, 62, 64, 68, 71, 76) and
// returns 0 Retry, 1 Ignore, 2 OK or Cancel, 3 nothing shown.
int MessaggioErroreFile(int errore, const QString &percorso);

// File error numbers of the runtime.
enum ErroreFile : int {
    kErrNomeFile = 52,
    kErrFileNonTrovato = 53,
    kErrModoFile = 54,
    kErrFileGiaAperto = 55,
    kErrIO = 57,
    kErrDiscoPieno = 61,
    kErrFineFile = 62,
    kErrNomeFileErrato = 64,
    kErrDeviceNonDisponibile = 68,
    kErrDiscoNonPronto = 71,
    kErrAccesso = 75,
    kErrPercorso = 76,
};

} // namespace nivaro
