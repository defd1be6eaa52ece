/*
 * Looks a path up on the disk and words file errors for the user. EsisteFile cleans the path, then
 * asks cerca, which tests a plain name with stat and a pattern or an empty last part by listing
 * the folder. System error codes become runtime error numbers on the way. A non-zero number goes
 * to MessaggioErroreFile, whose answer decides whether the look-up runs again.
 */
#include "ui/SubFile.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace nivaro
{

namespace
{

// The outcome of one look-up: found or not, or the runtime's error number.
struct Esito {
    bool trovato = false;
    // While this is not 0, `trovato` is false and says nothing about the file.
    int errore = 0;
};

// A missing file or folder gives 0, so it counts as a plain "not found" and shows no message.
// Codes not listed, such as a denied permission, become 75.
int erroreDa(int codice)
{
    switch (codice) {
    case ENOENT:
    case ENOTDIR:
        return 0;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return kErrNomeFile;
    case EIO:
        return kErrIO;
    case ENODEV:
    case ENXIO:
        return kErrDeviceNonDisponibile;
    default:
        return kErrAccesso;
    }
}

bool ammesso(bool cartella, int attributi)
{
    return !cartella || (attributi & kAttributiCartella);
}

Esito cerca(const QString &percorso, int attributi)
{
    // stat takes a C string, which ends at the first null character: a shorter path would be
    // tested instead.
    if (percorso.contains(QChar(0))) return {false, kErrNomeFile};
    const qsizetype taglio = percorso.lastIndexOf(QLatin1Char('/'));
    const QString nome = percorso.mid(taglio + 1);
    // The slash stays with the folder, so "/x" is looked for in "/" and not in an empty path;
    // "dati/a.txt" splits into "dati/" and "a.txt".
    const QString cartella = taglio < 0 ? QStringLiteral(".") : percorso.left(taglio + 1);

    if (nome.isEmpty() || nome.contains(QLatin1Char('*')) || nome.contains(QLatin1Char('?'))) {
        // A listing of the folder: "." stands for the folder itself, as in the old listings.
        struct stat info {
        };
        // Tested before the listing, because entryList gives an empty list for a folder it cannot
        // read and the error would be lost.
        if (::stat(QFile::encodeName(cartella).constData(), &info) != 0) return {false, erroreDa(errno)};
        if (!S_ISDIR(info.st_mode)) return {};
        if (attributi & kAttributiCartella) return {true, 0};
        // Names match without regard to case, as on the old file system.
        const QStringList trovati = QDir(cartella).entryList(
            nome.isEmpty() ? QStringList() : QStringList{nome}, QDir::Files | QDir::Hidden | QDir::System);
        return {!trovati.isEmpty(), 0};
    }
    struct stat info {
    };
    if (::stat(QFile::encodeName(percorso).constData(), &info) != 0) return {false, erroreDa(errno)};
    return {ammesso(S_ISDIR(info.st_mode), attributi), 0};
}

} // namespace

bool EsisteFile(QString &percorso, int attributi)
{
    if (vb::Trim(percorso).isEmpty()) return false;
    if (percorso.startsWith(QLatin1Char('"'))) {
        const qsizetype chiusa = percorso.indexOf(QLatin1Char('"'), 1);
        // Only the first pair goes: "dati"/x, quotes included, becomes dati/x. With no closing
        // quote the path stays as it is.
        if (chiusa > 0) percorso = percorso.mid(1, chiusa - 1) + percorso.mid(chiusa + 1);
    }
    for (;;) {
        const Esito esito = cerca(percorso, attributi);
        if (esito.errore == 0) return esito.trovato;
        // Only 0 (Retry) loops. Error 52 offers OK alone, which returns 2, so a bad name cannot
        // repeat.
        if (MessaggioErroreFile(esito.errore, percorso) != 0) return false;
    }
}

int MessaggioErroreFile(int errore, const QString &percorso)
{
    const QString drive = percorso.left(2).leftJustified(2, QLatin1Char(' '));
    QString testo;
    // OK alone unless the case below offers another try.
    int pulsanti = forms::vbOKOnly;
    switch (errore) {
    case kErrNomeFile:
    case kErrNomeFileErrato:
        testo = QStringLiteral("Il nome dell'archivio non è corretto.");
        break;
    case kErrModoFile:
        testo = QStringLiteral("L'archivio non si può aprire per quel tipo di accesso.");
        break;
    case kErrFileGiaAperto:
        testo = QStringLiteral("L'archivio è già aperto.");
        pulsanti = forms::vbRetryCancel;
        break;
    case kErrIO:
        testo = QStringLiteral("Errore di I/O sul DEVICE del file   ") + drive;
        pulsanti = forms::vbRetryCancel;
        break;
    case kErrDiscoPieno:
        testo = QStringLiteral("Non c'è più spazio sul disco   ") + drive;
        pulsanti = forms::vbRetryCancel;
        break;
    case kErrFineFile:
        testo = QStringLiteral(
            "L'archivio ha un fine-file non standard,\no è stata fatta una lettura oltre la fine.");
        break;
    case kErrDeviceNonDisponibile:
        testo = QStringLiteral("Questo device non e' utilizzabile   ") + drive;
        break;
    case kErrDiscoNonPronto:
        testo = QStringLiteral("Il disco non è pronto   ") + drive;
        pulsanti = forms::vbRetryCancel;
        break;
    case kErrAccesso:
        testo = QStringLiteral("Errore di accesso al percorso/file.");
        pulsanti = forms::vbRetryCancel;
        break;
    case kErrPercorso:
        testo = QStringLiteral("Questo percorso non esiste.");
        pulsanti = forms::vbRetryCancel;
        break;
    default:
        // Error 53 ends here too: no box is shown.
        return 3;
    }
    switch (forms::MsgBox(testo, pulsanti | forms::vbExclamation, QStringLiteral("Errori su  ") + percorso)) {
    case forms::vbRetry:
        return 0;
    case forms::vbIgnore:
        return 1;
    case forms::vbOK:
    case forms::vbCancel:
    case forms::vbAbort:
        return 2;
    default:
        return 3;
    }
}

} // namespace nivaro
