/*
 * Starts programs, opens documents and web addresses through shell::launcher(), and opens output
 * files with an error dialog. EseguiShell is the common path: it tries an address first, then
 * checks the file, and returns an EsitoShell code. EseguiComando and RunFile turn that code into a
 * message and also pass the same reporting as a callback, for a failure that arrives after the
 * return. File paths go through shell::localPath before the disk is touched, while messages quote
 * the caller's own text.
 */
#include "ui/ProgrammiEsterni.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleLimiti.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Strings.h"
#include "ui/Posizionamento.h"
#include "ui/SubFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace nivaro
{

namespace
{

// Tests the whole path, folders included; separators pass, and so does an empty path.
bool NomeAmmesso(const QString &percorso)
{
    for (QChar c : percorso)
        if (QStringLiteral(";<=>?[]*").contains(c)) return false;
    return true;
}

QString CartellaDi(const QString &percorso)
{
    const QFileInfo info(percorso);
    return info.absolutePath();
}

// Recognises an address by its prefix alone, in any letter case. A malformed address still returns
// a value, holding an invalid QUrl, so it is never retried as a file name.
std::optional<QUrl> IndirizzoWeb(const QString &testo)
{
    const QString t = vb::Trim(testo);
    const QString maiuscolo = t.toUpper();
    if (!maiuscolo.startsWith(QLatin1String("HTTP://")) && !maiuscolo.startsWith(QLatin1String("HTTPS://")) &&
        !maiuscolo.startsWith(QLatin1String("MAILTO:")))
        return std::nullopt;
    return QUrl(t, QUrl::StrictMode);
}

} // namespace

// Ownership of the open file passes to the caller. The loop ends with an open file or with a
// non-zero answer from the error message; 0 tries again with a new QFile.
std::unique_ptr<QFile> ApriArchivio(const QString &percorso)
{
    if (!NomeAmmesso(percorso)) {
        forms::MsgBox(QStringLiteral("Il nome dell'archivio ") + percorso +
                          QStringLiteral(" non e' corretto"),
                      forms::vbExclamation + forms::vbOKOnly, QStringLiteral("Nome errato"));
        return nullptr;
    }
    const QString locale = shell::localPath(percorso);
    for (;;) {
        auto file = std::make_unique<QFile>(locale);
        if (file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return file;
        // Tells a missing folder from a file that cannot be opened, so the message names the right
        // cause.
        const int errore = QFileInfo(CartellaDi(locale)).isDir() ? kErrAccesso : kErrPercorso;
        if (MessaggioErroreFile(errore, percorso) != 0) return nullptr;
    }
}

void CambiaCartella(const QString &percorso)
{
    // The current folder belongs to the whole process, so relative paths used elsewhere resolve
    // against it from here on.
    QDir::setCurrent(shell::localPath(percorso));
}

QString TrovaEseguibile(const QString &documento)
{
    const QString locale = shell::localPath(documento);
    const QFileInfo info(locale);
    // The folder is tested before the file, since a file in a missing folder would otherwise be
    // reported as just not found.
    if (!QFileInfo(info.absolutePath()).isDir()) return QStringLiteral("#Percorso non trovato");
    if (!info.exists()) return QStringLiteral("#File non trovato");
    const QString programma = shell::launcher().associatedProgram(info.absoluteFilePath());
    return programma.isEmpty() ? QStringLiteral("#Nessuna associazione") : programma;
}

void CercaFile(const QString &cartella)
{
    shell::launcher().openDocument(shell::localPath(cartella));
}

long EseguiShell(const QString &file, const QString &parametri, const QString &cartella,
                 std::function<void(long)> esitoTardivo)
{
    // Must come before the file checks, which would take an address for a path and report it
    // missing.
    if (const auto indirizzo = IndirizzoWeb(file))
        return shell::launcher().openUrl(*indirizzo) ? kShellRiuscito : kShellNessunaAssociazione;
    const QString locale = shell::localPath(vb::Trim(file));
    // An empty name stops here, before QFileInfo is asked about it.
    if (locale.isEmpty()) return kShellFileNonTrovato;
    const QFileInfo info(locale);
    if (!QFileInfo(info.absolutePath()).isDir()) return kShellPercorsoNonTrovato;
    if (!info.exists()) return kShellFileNonTrovato;
    // isFile() is needed because folders too can carry the execute permission; a folder goes on to
    // openDocument.
    if (info.isFile() && info.isExecutable()) {
        // The text stays one argument even with spaces: "a b" arrives as a single "a b", and an
        // empty text gives no argument at all.
        const QStringList argomenti = parametri.isEmpty() ? QStringList() : QStringList{parametri};
        const QString dove = vb::Trim(cartella).isEmpty() ? QString() : shell::localPath(vb::Trim(cartella));
        return shell::launcher().start(info.absoluteFilePath(), argomenti, dove) > 0 ? kShellRiuscito
                                                                                     : kShellFormatoErrato;
    }
    std::function<void()> nonAperto;
    // Wrapped only when set, since calling an empty std::function throws. The copy in the capture
    // lets the callback outlive this call.
    if (esitoTardivo) nonAperto = [esitoTardivo] { esitoTardivo(kShellNessunaAssociazione); };
    return shell::launcher().openDocument(info.absoluteFilePath(), std::move(nonAperto))
               ? kShellRiuscito
               : kShellNessunaAssociazione;
}

void EseguiComando(const QString &file, const QString &parametri, const QString &)
{
    // Serves twice, for the code returned now and for a late one, so it holds its own copy of the
    // file name. Success is 42 and stays silent; 31 and below show the message.
    const auto errore = [file](long esito) {
        if (esito > 32) return;
        const QString testo =
            esito == kShellMemoria
                ? QStringLiteral("MEMORIA DI SISTEMA INSUFFICIENTE")
                : QStringLiteral("ERRORE DI ESECUZIONE DEL PROGRAMMA  '") + file + QStringLiteral("' ");
        forms::MsgBox(testo, forms::vbCritical + forms::vbOKOnly,
                      QStringLiteral("ERRORE IN ESECUZIONE DI '") + file + QStringLiteral("'"));
    };
    errore(EseguiShell(file, parametri, QString(), errore));
}

long RunFile(QWidget *, const QString &file, const QString &parametri, const QString &cartella, long)
{
    // The strings are captured by value because the late call can come after RunFile has returned.
    const long esito = EseguiShell(file, parametri, cartella, [file, parametri, cartella](long tardivo) {
        MostraErroreShell(tardivo, file, parametri, cartella);
    });
    MostraErroreShell(esito, file, parametri, cartella);
    return esito;
}

void MostraErroreShell(long esito, const QString &file, const QString &parametri, const QString &cartella)
{
    QString testo;
    switch (esito) {
    case kShellMemoria:
        testo = QStringLiteral("Memoria o risorse del sistema esaurite. ");
        break;
    case kShellFileNonTrovato:
        testo = QStringLiteral("Impossibile trovare il file. ");
        break;
    case kShellPercorsoNonTrovato:
        testo = QStringLiteral("Impossibile trovare la cartella. ");
        break;
    case kShellFormatoErrato:
        testo = QStringLiteral("Il formato del file non è valido. ");
        break;
    case kShellNessunaAssociazione:
        testo =
            QStringLiteral("Il sistema in uso non presenta alcuna associazione per questo tipo di file. \n\n"
                           "Installare un'applicazione appropriata oppure creare un'associazione. \n"
                           "Per creare un'associazione, selezionare il file sottoindicato. Tenendo \n"
                           "premuto il tasto Shift, cliccare col pulsante destro del mouse sul file. \n"
                           "Selezionare la voce \"Apri con...\" e spuntare la casella \"Utilizza \n"
                           "sempre...\". Selezionare l'applicazione appropriata e scegliere [Ok]. ");
        break;
    default:
        // Success, and a code not listed above, show nothing.
        return;
    }
    testo += QStringLiteral("\n\nPercorso: '") + vb::Trim(file) + QStringLiteral("'\n");
    if (!vb::Trim(cartella).isEmpty())
        testo += QStringLiteral("Cartella: '") + vb::Trim(cartella) + QStringLiteral("'\n");
    if (!vb::Trim(parametri).isEmpty())
        testo += QStringLiteral("Parametri: '") + vb::Trim(parametri) + QStringLiteral("'");
    forms::MsgBox(testo, forms::vbCritical + forms::vbOKOnly,
                  QStringLiteral("RunFile: Errore di esecuzione"));
    // Handles the events still waiting, such as repaints, before control goes back to the caller.
    QCoreApplication::processEvents();
}

void AvviaControlloPersonalizzazione(QWidget &schermo, std::int32_t cliente)
{
    bool personalizzato = false;
    try {
        personalizzato = personalizzazione::ClientePersonalizzato(gDbDati, cliente);
    } catch (const std::exception &e) {
        forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, schermo.windowTitle());
        return;
    }
    const Geometria g = GeometriaTwips(FinestraDi(schermo));
    // Operator X at left 300, top 450 with client 12 gives "X|0|300|450|12" when personalised and
    // "X|4|300|450|12" when not. The receiver must split the fields in this order.
    const QString riga = gOperatore + (personalizzato ? QStringLiteral("|0|") : QStringLiteral("|4|")) +
                         QString::number(g.left) + QLatin1Char('|') + QString::number(g.top) +
                         QLatin1Char('|') + QString::number(cliente);
    // The braces make a list of one, so a space in the operator's name does not split the
    // argument.
    const qint64 pid = shell::launcher().start(QCoreApplication::applicationFilePath(), {riga});
    if (pid == 0)
        forms::MsgBox(QStringLiteral("Il programma delle PERSONALIZZAZIONI non esiste"), forms::vbOKOnly);
}

} // namespace nivaro
