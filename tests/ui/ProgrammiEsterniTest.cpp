/*
 * Checks the code that hands work to other programs: opening an output file, finding the program
 * for a document, starting programs, documents and web addresses, and changing the current folder.
 * A fake launcher records what would be started and scripted dialogs record the message boxes, so
 * both the call and what the user sees can be compared. EseguiShell is tested by its return code,
 * RunFile and EseguiComando also by their messages, including those for a failure that the
 * desktop's opener reports after the call has returned.
 */
#include "ui/ProgrammiEsterni.h"

#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Adds the owner's execute bit to the existing permissions, so that the script counts as a program
// to start and not as a document to open.
QString makeProgram(const testsupport::TempDir &dir, const QString &name)
{
    const QString path = dir.write(name, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

TEST(ApriArchivio, RefusesBadNamesAndRetriesFailedOpens)
{
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;

    // Answers are scripted before the call that shows the box, in the order the boxes will appear.
    dialogs.answer(forms::vbOK);
    EXPECT_EQ(ApriArchivio(dir.file(QStringLiteral("a?b.txt"))), nullptr);
    EXPECT_EQ(dialogs.lastBox().prompt, QStringLiteral("Il nome dell'archivio ") +
                                            dir.file(QStringLiteral("a?b.txt")) + " non e' corretto");
    EXPECT_EQ(dialogs.lastBox().title, QStringLiteral("Nome errato"));
    EXPECT_EQ(dialogs.lastBox().icon, forms::vbExclamation);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a?b.txt"))));

    // A missing folder is file error 76: Retry tries again, Cancel gives up.
    const QString missing = dir.file(QStringLiteral("none/x.txt"));
    dialogs.answer(forms::vbRetry);
    dialogs.answer(forms::vbCancel);
    EXPECT_EQ(ApriArchivio(missing), nullptr);
    // One box for the bad name, then one for each of the two failed attempts: Retry led to the
    // second, Cancel ended it.
    EXPECT_EQ(dialogs.boxes().size(), 3u);
    EXPECT_EQ(dialogs.lastBox().title, QStringLiteral("Errori su  ") + missing);

    dir.write(QStringLiteral("old.txt"), "old content");
    auto file = ApriArchivio(dir.file(QStringLiteral("old.txt")));
    ASSERT_NE(file, nullptr);
    file->write("new");
    // Closing writes out what is buffered, so the file can be read back. Had the old text not been
    // emptied first, "new" over "old content" would read "new content".
    file->close();
    QFile back(dir.file(QStringLiteral("old.txt")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("new")) << "an existing file is emptied";
}

TEST(TrovaEseguibile, NamesTheProgramOrTheFailure)
{
    testsupport::TempDir dir;
    testsupport::FakeLauncher launcher;
    launcher.associations[QStringLiteral("xls")] = QStringLiteral("/usr/bin/sheets");
    dir.write(QStringLiteral("a.xls"), "x");
    dir.write(QStringLiteral("a.zzz"), "x");
    struct Case {
        QString document, expected;
    };
    // The result is one string in either case: a program path, or a reason starting with "#".
    // b.xls has a known extension yet is reported as not found, so an association alone is not
    // enough.
    const Case cases[] = {
        {dir.file(QStringLiteral("a.xls")), QStringLiteral("/usr/bin/sheets")},
        {dir.file(QStringLiteral("a.zzz")), QStringLiteral("#Nessuna associazione")},
        {dir.file(QStringLiteral("b.xls")), QStringLiteral("#File non trovato")},
        {dir.file(QStringLiteral("no/b.xls")), QStringLiteral("#Percorso non trovato")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrovaEseguibile(c.document), c.expected) << c.document.toStdString();
}

TEST(EseguiShell, StartsFromArgumentListsAndSendsOnlyWebAddressesToTheDesktop)
{
    testsupport::TempDir dir;
    testsupport::FakeLauncher launcher;
    // A name a shell would split and run; here it stays one program path.
    const QString program = makeProgram(dir, QStringLiteral("up date; rm -rf x.sh"));
    const QString document = dir.write(QStringLiteral("nota.txt"), "x");

    // The parameter text reaches the program as a single argument, with the quotes and $(id) left
    // as they are.
    EXPECT_EQ(EseguiShell(program, QStringLiteral("NIVAROPP \"quoted\" $(id)"), dir.path()), kShellRiuscito);
    EXPECT_EQ(EseguiShell(document, QString(), QString()), kShellRiuscito);
    EXPECT_EQ(EseguiShell(QStringLiteral("https://example.org/a?b=1"), QString(), QString()), kShellRiuscito);
    EXPECT_EQ(EseguiShell(QStringLiteral("mailto:info@example.org"), QString(), QString()), kShellRiuscito);
    // This call and the next two must fail before the launcher is reached; the four calls counted
    // below are exactly the four that succeeded.
    EXPECT_EQ(EseguiShell(QStringLiteral("file:///etc/passwd"), QString(), QString()),
              kShellPercorsoNonTrovato);
    EXPECT_EQ(EseguiShell(QStringLiteral("javascript:alert(1)"), QString(), QString()), kShellFileNonTrovato);
    EXPECT_EQ(EseguiShell(dir.file(QStringLiteral("none.exe")), QString(), QString()), kShellFileNonTrovato);

    ASSERT_EQ(launcher.calls.size(), 4u);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("start"));
    EXPECT_EQ(launcher.calls[0].program, program);
    EXPECT_EQ(launcher.calls[0].arguments, QStringList{QStringLiteral("NIVAROPP \"quoted\" $(id)")});
    EXPECT_EQ(launcher.calls[0].workingFolder, dir.path());
    EXPECT_EQ(launcher.calls[1].kind, QStringLiteral("document"));
    EXPECT_EQ(launcher.calls[1].program, document);
    EXPECT_EQ(launcher.calls[2].kind, QStringLiteral("url"));
    EXPECT_EQ(launcher.calls[3].kind, QStringLiteral("url"));

    EseguiShell(program, QString(), QString());
    EXPECT_TRUE(launcher.calls.back().arguments.isEmpty()) << "no parameters, no argument";
}

TEST(RunFile, ShowsTheDetailedMessageOnFailure)
{
    testsupport::TempDir dir;
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    const QString missing = dir.file(QStringLiteral("VeltaSWAgg.exe"));
    struct Case {
        QString file, parameters, folder;
        long code;
        QString text;
    };
    // File, parameters and folder are trimmed before they are quoted in the message. The folder
    // and parameter lines appear only when there is something to show. A missing file in an
    // existing folder and a missing folder give different codes and texts.
    const Case cases[] = {
        {.file = missing,
         .parameters = QString(),
         .folder = QString(),
         .code = kShellFileNonTrovato,
         .text = "Impossibile trovare il file. \n\nPercorso: '" + missing + "'\n"},
        {.file = " " + missing + " ",
         .parameters = QStringLiteral(" NIVAROPP "),
         .folder = QStringLiteral(" /opt "),
         .code = kShellFileNonTrovato,
         .text = "Impossibile trovare il file. \n\nPercorso: '" + missing +
                 "'\nCartella: '/opt'\nParametri: 'NIVAROPP'"},
        {.file = dir.file(QStringLiteral("x/y.exe")),
         .parameters = QString(),
         .folder = QString(),
         .code = kShellPercorsoNonTrovato,
         .text = "Impossibile trovare la cartella. \n\nPercorso: '" + dir.file(QStringLiteral("x/y.exe")) +
                 "'\n"},
    };
    for (const Case &c : cases) {
        dialogs.answer(forms::vbOK);
        EXPECT_EQ(RunFile(nullptr, c.file, c.parameters, c.folder, 1), c.code);
        EXPECT_EQ(dialogs.lastBox().prompt, c.text);
        EXPECT_EQ(dialogs.lastBox().title, QStringLiteral("RunFile: Errore di esecuzione"));
        EXPECT_EQ(dialogs.lastBox().icon, forms::vbCritical);
    }

    // The document exists but the launcher refuses it, which is reported as a missing association,
    // with advice on how to set one.
    launcher.documentFails = true;
    const QString document = dir.write(QStringLiteral("a.qqq"), "x");
    dialogs.answer(forms::vbOK);
    EXPECT_EQ(RunFile(nullptr, document, QString(), QString(), 1), kShellNessunaAssociazione);
    EXPECT_TRUE(dialogs.lastBox().prompt.startsWith(
        "Il sistema in uso non presenta alcuna associazione per questo tipo di file. \n\n"));
    EXPECT_TRUE(
        dialogs.lastBox().prompt.contains("Selezionare la voce \"Apri con...\" e spuntare la casella"));

    const QString program = makeProgram(dir, QStringLiteral("ok.sh"));
    EXPECT_EQ(RunFile(nullptr, program, QStringLiteral("NIVAROPP"), QString(), 1), kShellRiuscito);
    // Three failed cases and the refused document make four boxes.
    EXPECT_EQ(dialogs.boxes().size(), 4u) << "success shows nothing";

    // Handed to the desktop's opener, which says only later that nothing opened it: the same
    // message then.
    launcher.documentFails = false;
    EXPECT_EQ(RunFile(nullptr, document, QString(), QStringLiteral("/opt"), 1), kShellRiuscito);
    EXPECT_EQ(dialogs.boxes().size(), 4u);
    dialogs.answer(forms::vbOK);
    // Plays the late report. RunFile has already returned success, so the message has to be built
    // from the path and folder kept since the call; the empty parameters add no line.
    launcher.callsOf(QStringLiteral("document")).back().notOpened();
    ASSERT_EQ(dialogs.boxes().size(), 5u);
    EXPECT_TRUE(dialogs.lastBox().prompt.startsWith(
        "Il sistema in uso non presenta alcuna associazione per questo tipo di file. \n\n"));
    EXPECT_TRUE(dialogs.lastBox().prompt.endsWith("Percorso: '" + document + "'\nCartella: '/opt'\n"));
}

TEST(EseguiComando, ReportsOnlyFailures)
{
    testsupport::TempDir dir;
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    const QString document = dir.write(QStringLiteral("a.txt"), "x");
    // Accepted for now, so there is no box yet; notOpened() below then brings the first one.
    EseguiComando(document, QString(), QStringLiteral("Open"));
    EXPECT_TRUE(dialogs.boxes().empty());
    // The desktop's opener saying later that nothing opened it is a failure too.
    dialogs.answer(forms::vbOK);
    launcher.callsOf(QStringLiteral("document")).back().notOpened();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.lastBox().prompt, "ERRORE DI ESECUZIONE DEL PROGRAMMA  '" + document + "' ");

    const QString missing = dir.file(QStringLiteral("b.doc"));
    dialogs.answer(forms::vbOK);
    EseguiComando(missing, QString(), QStringLiteral("Open"));
    EXPECT_EQ(dialogs.lastBox().prompt, "ERRORE DI ESECUZIONE DEL PROGRAMMA  '" + missing + "' ");
    EXPECT_EQ(dialogs.lastBox().title, "ERRORE IN ESECUZIONE DI '" + missing + "'");
    EXPECT_EQ(dialogs.lastBox().icon, forms::vbCritical);
}

TEST(CambiaCartella, IgnoresMissingFolders)
{
    testsupport::TempDir dir;
    // The current folder belongs to the whole process. It is put back at the end, before the
    // temporary folder object goes away.
    const QString before = QDir::currentPath();
    CambiaCartella(dir.path());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
    CambiaCartella(dir.file(QStringLiteral("missing")));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
    QDir::setCurrent(before);
}

} // namespace
