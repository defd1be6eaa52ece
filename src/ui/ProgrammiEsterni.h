#pragma once
// Files written by screens and programs started for the user. Every start goes through the
// launcher of platform/shell: an argument list, never a command line for a shell.
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace nivaro
{

// Result codes of a shell start, as the callers test them: above 32 is success.
enum EsitoShell : long {
    kShellMemoria = 0,
    kShellFileNonTrovato = 2,
    kShellPercorsoNonTrovato = 3,
    kShellFormatoErrato = 11,
    kShellNessunaAssociazione = 31,
    kShellRiuscito = 42,
};

// Opens the file for writing, created or emptied. A name holding ; < = > ? [ ] * is refused with
// "Nome errato"; an open error goes to the file-error message, whose Retry opens again. nullptr
// when the file is not open.
std::unique_ptr<QFile> ApriArchivio(const QString &percorso);

// Makes the folder current; every error is ignored.
void CambiaCartella(const QString &percorso);

// The program associated with the document, or "#Nessuna associazione", "#File non trovato",
// "#Percorso non trovato".
QString TrovaEseguibile(const QString &documento);

// Opens the file manager on the folder.
void CercaFile(const QString &cartella);

// Opens a document (or a web or mail address, or starts a program) for the agenda; failures are
// shown (a document's also when the desktop's opener says so later), nothing is returned.
void EseguiComando(const QString &file, const QString &parametri, const QString &verbo);

// Starts a program or opens a document with the parameter text as one argument; shows the
// detailed message on failure and returns the result code. A document the desktop's opener fails
// to open after the return shows the message then.
long RunFile(QWidget *proprietario, const QString &file, const QString &parametri, const QString &cartella,
             long modo);

// The detailed message of RunFile for a failed start; nothing for a success.
void MostraErroreShell(long esito, const QString &file, const QString &parametri, const QString &cartella);

// The shell start shared by the two above: web and mail addresses to the desktop, programs
// started from an argument list, documents opened with their default program. A document handed
// to the desktop's opener counts as started; when the opener later says nothing opened it,
// `esitoTardivo` receives the code of that failure.
long EseguiShell(const QString &file, const QString &parametri, const QString &cartella,
                 std::function<void(long)> esitoTardivo = {});

// F3 of the client screens: a second copy of this program, started by its own path with the one
// argument "operator|screen|left|top|client", opens on the client's personalisation check (screen
// 0) or, for a client not yet personalised, on its limits editor (4), at the window's place. A
// failed start says "Il programma delle PERSONALIZZAZIONI non esiste"; a failed read shows its
// error and starts nothing.
void AvviaControlloPersonalizzazione(QWidget &schermo, std::int32_t cliente);

} // namespace nivaro
