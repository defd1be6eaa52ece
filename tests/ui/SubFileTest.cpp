/*
 * Checks how a path is looked up, which message box and return code an error number leads to, and
 * a few string and path helpers. ScriptedDialogs takes the place of the user: an answer is given
 * before the call, and the boxes shown are read back after it. Tests that expect silence check
 * that the list of boxes is empty.
 */
#include "ui/SubFile.h"
#include "common/NomiSistema.h"

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// The attributes widen the match instead of narrowing it: a plain file is found with either value,
// a folder by its name only with kAttributiCartella. A path ending in a slash with kAttributiFile
// asks whether the folder holds a file, so dati/ gives true for Clienti.txt, while its parent,
// holding only dati, gives false.
TEST(EsisteFileTest, FilesFoldersAndPatterns)
{
    testsupport::TempDir dir;
    const QString file = dir.write("dati/Clienti.txt", "x");
    const QString cartella = dir.path() + "/dati";
    testsupport::ScriptedDialogs dialoghi; // no box may appear

    struct Case {
        QString percorso;
        int attributi;
        bool atteso;
    } cases[] = {
        {file, kAttributiFile, true},
        {file, kAttributiCartella, true},
        {cartella, kAttributiCartella, true},
        {cartella, kAttributiFile, false},
        {cartella + "/", kAttributiCartella, true},
        {cartella + "/", kAttributiFile, true},
        {dir.path() + "/", kAttributiFile, false},
        {cartella + "/*.txt", kAttributiFile, true},
        {cartella + "/*.TXT", kAttributiFile, true},
        {cartella + "/*.mdb", kAttributiFile, false},
        {cartella + "/Altro.txt", kAttributiFile, false},
        {dir.path() + "/manca/Clienti.txt", kAttributiFile, false},
        {file + "/oltre", kAttributiFile, false},
    };
    // The loop variable is not const because EsisteFile takes the path by reference and may
    // rewrite it; a failure prints the path as the call left it.
    for (Case &c : cases)
        EXPECT_EQ(EsisteFile(c.percorso, c.attributi), c.atteso)
            << c.percorso << " attributes " << c.attributi;
    // A missing parent folder, or a file used as if it were a folder, counts as not found and not
    // as an error, so those cases stay silent too.
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST(EsisteFileTest, BlankPathsAndQuotes)
{
    testsupport::TempDir dir;
    const QString file = dir.write("a b.txt", "x");
    testsupport::ScriptedDialogs dialoghi;

    // Spaces alone count as no path: the answer is false, and the string comes back untrimmed.
    QString vuoto = "   ";
    EXPECT_FALSE(EsisteFile(vuoto, kAttributiFile));
    EXPECT_EQ(vuoto, "   ");

    // Surrounding quotes are stripped in the caller's own string, and the next case shows that
    // this happens even when the file is not found.
    QString tra = "\"" + file + "\"";
    EXPECT_TRUE(EsisteFile(tra, kAttributiFile));
    EXPECT_EQ(tra, file);

    QString manca = "\"" + dir.path() + "/manca.txt\"";
    EXPECT_FALSE(EsisteFile(manca, kAttributiFile));
    EXPECT_EQ(manca, dir.path() + "/manca.txt");
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST(EsisteFileTest, ALookUpErrorIsShownAndRetriedOnRequest)
{
    testsupport::TempDir dir;
    // 300 characters exceed the 255 bytes that common file systems allow for one name, so the
    // lookup fails with an error instead of finding nothing.
    QString lungo = dir.path() + "/" + QString(300, QLatin1Char('x'));
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    EXPECT_FALSE(EsisteFile(lungo, kAttributiFile));
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "Il nome dell'archivio non è corretto.");
    EXPECT_EQ(dialoghi.lastBox().title, "Errori su  " + lungo);
    EXPECT_EQ(dialoghi.lastBox().icon, forms::vbExclamation);
}

// The answer decides the result: Retry gives 0, while OK and Cancel both give 2. Error 53 gives 3
// without asking anything.
TEST(MessaggioErroreFileTest, TextsButtonsAndAnswers)
{
    struct Case {
        int errore;
        const char *percorso;
        int risposta; // 0: no box expected
        // Messages about a device or disk end with the first two characters of the path, padded
        // when it is shorter: C:\x gives C: and D gives D plus a space.
        const char *testo;
        int pulsanti;
        int atteso;
    } cases[] = {
        {.errore = 52,
         .percorso = "C:\\x",
         .risposta = forms::vbOK,
         .testo = "Il nome dell'archivio non è corretto.",
         .pulsanti = forms::vbOKOnly,
         .atteso = 2},
        {.errore = 64,
         .percorso = "C:\\x",
         .risposta = forms::vbOK,
         .testo = "Il nome dell'archivio non è corretto.",
         .pulsanti = forms::vbOKOnly,
         .atteso = 2},
        {.errore = 54,
         .percorso = "C:\\x",
         .risposta = forms::vbOK,
         .testo = "L'archivio non si può aprire per quel tipo di accesso.",
         .pulsanti = forms::vbOKOnly,
         .atteso = 2},
        {.errore = 55,
         .percorso = "C:\\x",
         .risposta = forms::vbRetry,
         .testo = "L'archivio è già aperto.",
         .pulsanti = forms::vbRetryCancel,
         .atteso = 0},
        {.errore = 57,
         .percorso = "C:\\x",
         .risposta = forms::vbCancel,
         .testo = "Errore di I/O sul DEVICE del file   C:",
         .pulsanti = forms::vbRetryCancel,
         .atteso = 2},
        {.errore = 61,
         .percorso = "D",
         .risposta = forms::vbRetry,
         .testo = "Non c'è più spazio sul disco   D ",
         .pulsanti = forms::vbRetryCancel,
         .atteso = 0},
        {.errore = 62,
         .percorso = "C:\\x",
         .risposta = forms::vbOK,
         .testo = "L'archivio ha un fine-file non standard,\no è stata fatta una lettura oltre la fine.",
         .pulsanti = forms::vbOKOnly,
         .atteso = 2},
        {.errore = 68,
         .percorso = "A:\\x",
         .risposta = forms::vbOK,
         .testo = "Questo device non e' utilizzabile   A:",
         .pulsanti = forms::vbOKOnly,
         .atteso = 2},
        {.errore = 71,
         .percorso = "A:\\x",
         .risposta = forms::vbRetry,
         .testo = "Il disco non è pronto   A:",
         .pulsanti = forms::vbRetryCancel,
         .atteso = 0},
        {.errore = 76,
         .percorso = "C:\\x",
         .risposta = forms::vbCancel,
         .testo = "Questo percorso non esiste.",
         .pulsanti = forms::vbRetryCancel,
         .atteso = 2},
        {.errore = 53, .percorso = "C:\\x", .risposta = 0, .testo = "", .pulsanti = 0, .atteso = 3},
        {.errore = 75,
         .percorso = "C:\\x",
         .risposta = forms::vbCancel,
         .testo = "Errore di accesso al percorso/file.",
         .pulsanti = forms::vbRetryCancel,
         .atteso = 2},
    };
    for (const Case &c : cases) {
        // A new object for each case keeps the boxes of earlier cases out of the count.
        testsupport::ScriptedDialogs dialoghi;
        if (c.risposta) dialoghi.answer(c.risposta);
        EXPECT_EQ(MessaggioErroreFile(c.errore, c.percorso), c.atteso) << c.errore;
        if (!c.risposta) {
            EXPECT_TRUE(dialoghi.boxes().empty()) << c.errore;
            continue;
        }
        ASSERT_EQ(dialoghi.boxes().size(), 1u) << c.errore;
        EXPECT_EQ(dialoghi.lastBox().prompt, QString::fromUtf8(c.testo)) << c.errore;
        EXPECT_EQ(dialoghi.lastBox().buttons, c.pulsanti) << c.errore;
        EXPECT_EQ(dialoghi.lastBox().icon, forms::vbExclamation) << c.errore;
        EXPECT_EQ(dialoghi.lastBox().title, QStringLiteral("Errori su  ") + c.percorso) << c.errore;
    }
}

TEST(NomiSistemaTest, TextHelpersAndSystemNames)
{
    // The NUL is joined on as a QChar because a C string literal would already end there.
    EXPECT_EQ(TagliaAlNul(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(TagliaAlNul("abc"), "abc");
    EXPECT_EQ(TagliaAlNul(QString(QChar(0))), "");
    EXPECT_EQ(CartellaSuperiore("C:\\DATI\\x.mdb"), "C:\\DATI");
    // The cut falls at the last separator, so a trailing one is all that goes and DATI stays; with
    // no separator the result is empty.
    EXPECT_EQ(CartellaSuperiore("C:\\DATI\\"), "C:\\DATI");
    EXPECT_EQ(CartellaSuperiore("/home/u/dati/x.mdb"), "/home/u/dati");
    EXPECT_EQ(CartellaSuperiore("x.mdb"), "");

    testsupport::TempDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(CartellaWindows(), dir.path() + "/");
    qunsetenv("XDG_CONFIG_HOME");
    // Without the variable the folder depends on the machine, so only the closing slash can be
    // checked.
    EXPECT_TRUE(CartellaWindows().endsWith('/'));
    EXPECT_FALSE(NomeUtenteWindows().isEmpty());
}

} // namespace
