/*
 * Opens a client's sheet and card, and files handed to a configured program, against a temporary
 * book and temporary folders. SetUp points the globals for the book, the ini file and the sheet
 * and text folders at these places, and each opening routine finds its data through them. The
 * cases queue the answers to the message boxes, put programs in the ini file, call the routine,
 * then read the outcome from the recorded boxes, the recorded launches and the files on disk.
 * Settings and answers must be in place before the call, because the box is answered while the
 * routine is still running.
 */
#include "ui/FileCliente.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/RecordLetto.h"

#include "platform/ini/IniFile.h"
#include "platform/shell/System.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/SenzaRoot.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace nivaro;

namespace
{

// The book and the folders are members, so they outlive TearDown: the globals and the current
// folder are turned away from them before they are destroyed.
class FileClienteTest : public ::testing::Test
{
  protected:
    // The book the clients are read from: the documents are opened only for the very row read.
    testsupport::Installazione libro{testsupport::OpzioniInstallazione::soloDatabase()};
    // The handle that gDbDati held before the case, put back in TearDown so that the next test
    // does not keep using this fixture's book.
    dao::Database libroPrima;
    // The sheet key's cases hand it to another user.
    testsupport::TempDir dir{testsupport::TempDir::Portata::AltriUtenti};
    // Records each launch instead of starting a program; startFails and documentFails make the two
    // ways of opening fail, the named program and the desktop's choice.
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    QString before;

    void SetUp() override
    {
        // The current folder belongs to the whole process and the opening routines change it, so
        // it is saved here and restored in TearDown.
        before = QDir::currentPath();
        libroPrima = gDbDati;
        gDbDati = libro.dati();
        // The two codes the cases use: without its row in Clienti a client would have no identity
        // to read, and his documents would not open.
        for (int codice : {7, 42})
            libro.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, 'CLIENTE')"),
                         {codice});
        QDir().mkpath(dir.file(QStringLiteral("fogli")));
        QDir().mkpath(dir.file(QStringLiteral("testi")));
        QDir().mkpath(dir.file(QStringLiteral("prog")));
        gPathIni = dir.file(QStringLiteral("Nivaro.ini"));
        // These two paths end with a slash because file names are appended to them directly, as in
        // gPathFogli + "XK000042.xls".
        gPathFogli = dir.file(QStringLiteral("fogli/"));
        gPathTesti = dir.file(QStringLiteral("testi/"));
        shell::setProgramFolder(dir.file(QStringLiteral("prog")));
        // The boxes' titles start with this name in capitals: "NivaroPP" gives "NIVAROPP -FOGLIO
        // CLIENTE".
        shell::setProgramName(QStringLiteral("NivaroPP"));
    }
    void TearDown() override
    {
        // The process leaves the temporary folders while they still exist.
        QDir::setCurrent(before);
        gDbDati = libroPrima;
        shell::setProgramFolder(QString());
        shell::setProgramName(QString());
    }
    // Makes an executable file under bin and returns its path. It is never run, since the launcher
    // is a fake; it only has to be found.
    QString program(const QString &name)
    {
        const QString path = dir.write(QStringLiteral("bin/") + name, "#!/bin/sh\n");
        // setPermissions replaces the whole set, so the bits already there are joined to the new
        // one.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    // Writes one key of [APPLICATIVI] in the ini file named by gPathIni, which SetUp has already
    // set; an empty value stands for a program not configured.
    void setApp(const char *key, const QString &value)
    {
        ini::writeString(gPathIni, QStringLiteral("APPLICATIVI"), QString::fromLatin1(key), value);
    }
    // The client as a screen shows him.
    static ClienteSchermo letto(std::int32_t codice)
    {
        ClienteSchermo c;
        c.codice = codice;
        // The identity is read at this moment and travels with the code. A ClienteSchermo with a
        // code but no identity is refused, as the case of the unknown row shows.
        c.identita = IdentitaCliente(gDbDati, codice);
        return c;
    }
    // A file that cannot be opened gives "<missing>", so that it is not mistaken for an empty one.
    QByteArray content(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(FileClienteTest, NamesFollowTheClientCodeAndTheCardProgram)
{
    // The code is padded with zeros to six digits: 42 becomes 000042.
    EXPECT_EQ(PercorsoFoglioCliente(42), gPathFogli + QStringLiteral("XK000042.xls"));
    struct Case {
        const char *program, *name, *kind;
    };
    // The program's name chooses the card's extension and kind: excel gives .xls, a name with
    // "word" gives .doc, and another name or none gives .txt. Capitals do not matter, as
    // wordpad.exe and WinWord both count as WORD.
    const Case cases[] = {
        {"C:\\Office\\EXCEL.EXE", "SK000042.xls", "EXCEL"},
        {"C:\\Programmi\\wordpad.exe", "SK000042.doc", "WORD"},
        {"/usr/bin/WinWord", "SK000042.doc", "WORD"},
        {"/usr/bin/gedit", "SK000042.txt", "TESTO"},
        {"", "SK000042.txt", "TESTO"},
    };
    for (const Case &c : cases) {
        const SchedaCliente s = NomeSchedaCliente(42, QString::fromLatin1(c.program));
        EXPECT_EQ(s.nome, QString::fromLatin1(c.name)) << c.program;
        EXPECT_EQ(s.tipo, QString::fromLatin1(c.kind)) << c.program;
    }
}

TEST_F(FileClienteTest, MissingSheetIsCreatedOnYesAndOpenedWithTheConfiguredProgram)
{
    const QString excel = program(QStringLiteral("excel"));
    setApp("Excel", excel);
    dialogs.answer(forms::vbYes);
    ApriFoglioCliente(letto(42), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    const QString sheet = gPathFogli + QStringLiteral("XK000042.xls");
    EXPECT_EQ(dialogs.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(dialogs.lastBox().title, QStringLiteral("NIVAROPP -FOGLIO CLIENTE"));
    EXPECT_EQ(dialogs.lastBox().icon, forms::vbQuestion);
    EXPECT_EQ(gRisposta, forms::vbYes);
    // A new sheet holds just an empty line, not a real workbook.
    EXPECT_EQ(content(sheet), QByteArray("\r\n"));
    // Asserted rather than expected, because the next lines index the first call.
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("start"));
    EXPECT_EQ(launcher.calls[0].program, excel);
    EXPECT_EQ(launcher.calls[0].arguments, QStringList{sheet});

    ApriFoglioCliente(letto(42), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); // exists now: no question
    // Both counts run on from the first opening: still one box, but a second launch.
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(launcher.calls.size(), 2u);
}

TEST_F(FileClienteTest, RefusedCreationLeavesNoFileAndRestoresTheProgramFolder)
{
    setApp("Excel", program(QStringLiteral("excel")));
    dialogs.answer(forms::vbNo);
    ApriFoglioCliente(letto(42), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_FALSE(QFile::exists(gPathFogli + QStringLiteral("XK000042.xls")));
    EXPECT_TRUE(launcher.calls.empty());
    // The folder is checked after a refusal too: the early way out must also bring the process
    // back to the program's folder.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.file(QStringLiteral("prog"))).canonicalPath());

    // A default ClienteSchermo means no client on the screen, and both keys return in silence. A
    // code without a known row is another matter and gets a box. The count stays at one, the
    // question refused above.
    ApriFoglioCliente(ClienteSchermo{}, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ApriSchedaCliente(ClienteSchermo{});
    EXPECT_EQ(dialogs.boxes().size(), 1u) << "no client, nothing shown";
}

TEST_F(FileClienteTest, WithoutConfiguredProgramTheDesktopOpensTheSheet)
{
    // The sheet exists, so no answer is queued, and no Excel key was written, so the launch is of
    // kind "document", where the program field holds the file itself.
    const QString sheet = dir.write(QStringLiteral("fogli/XK000007.xls"), "\r\n");
    ApriFoglioCliente(letto(7), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("document"));
    EXPECT_EQ(launcher.calls[0].program, sheet);
}

TEST_F(FileClienteTest, CardIsCreatedInTheTextsFolderWithTheEditor)
{
    const QString editor = program(QStringLiteral("gedit"));
    // A setting made only of blanks counts as unset, so the card falls back to Editor; gedit is no
    // Word or Excel, hence the .txt name.
    setApp("Schede", QStringLiteral("  "));
    setApp("Editor", editor);
    dialogs.answer(forms::vbYes);
    ApriSchedaCliente(letto(42));
    EXPECT_EQ(dialogs.lastBox().prompt, QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?"));
    EXPECT_EQ(dialogs.lastBox().title, QStringLiteral("NIVAROPP -SCHEDA CLIENTE"));
    EXPECT_EQ(content(gPathTesti + QStringLiteral("SK000042.txt")), QByteArray(" \r\n"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, editor);
    // Unlike the sheet, passed with its full path, the card is passed by its bare name and the
    // program starts in the texts folder. The two checks belong together: the name alone would not
    // be found from elsewhere.
    EXPECT_EQ(launcher.calls[0].arguments, QStringList{QStringLiteral("SK000042.txt")});
    EXPECT_EQ(QDir(launcher.calls[0].workingFolder).canonicalPath(), QDir(gPathTesti).canonicalPath());
    // Only the started program works in the texts folder; this process is back in its own.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.file(QStringLiteral("prog"))).canonicalPath());
}

TEST_F(FileClienteTest, ProgramGivenByPathMustExist)
{
    const QString missing = dir.file(QStringLiteral("bin/none.exe"));
    // The first argument is taken by reference, so it needs a variable. It holds either a
    // program's path, as here, or the name of a setting such as "Excel".
    QString kind = missing;
    dialogs.answer(forms::vbOK);
    ApriConApplicativo(kind, QString(), QString());
    EXPECT_EQ(dialogs.lastBox().prompt, missing + QStringLiteral("  NON TROVATO"));
    EXPECT_TRUE(launcher.calls.empty());

    const QString tool = program(QStringLiteral("tool"));
    kind = tool;
    // The file comes first and the option after it; the blank in the name does not split the
    // argument in two.
    ApriConApplicativo(kind, QStringLiteral("/tmp/a b.csv"), QStringLiteral("-x"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].arguments,
              (QStringList{QStringLiteral("/tmp/a b.csv"), QStringLiteral("-x")}));
    EXPECT_EQ(kind, tool);

    // The program exists but does not start: the box opens with the same words as for a missing
    // one, then tells where the file is.
    launcher.startFails = true;
    dialogs.answer(forms::vbOK);
    ApriConApplicativo(kind, QStringLiteral("/tmp/a.csv"), QString());
    EXPECT_TRUE(dialogs.lastBox().prompt.startsWith(tool + QStringLiteral("  NON TROVATO\n")));
    EXPECT_TRUE(dialogs.lastBox().prompt.contains(QStringLiteral("IL FILE  /tmp/a.csv  È STATO SCRITTO")));
}

// A file just written is never called missing: without a program to open it the box says where
// the file is and which setting names the program.
TEST_F(FileClienteTest, AWrittenFileWithNothingToOpenItSaysWhereItIsAndWhichSettingNamesTheProgram)
{
    const QString csv = dir.write(QStringLiteral("work/Saldi.csv"), "a;\r\n");
    struct Caso {
        const char *name;
        QString configured; // [APPLICATIVI] Excel
        bool startFails;
        QString beginning;
    };
    const QString missing = dir.file(QStringLiteral("bin/calc"));
    // Each beginning shows what is named first: the file when no program is configured, otherwise
    // the program that failed and then the file.
    const Caso casi[] = {
        {"nothing configured", QString(), false, QStringLiteral("IL FILE  ") + csv},
        {"configured program missing", missing, false,
         missing + QStringLiteral("  NON TROVATO\n\nIL FILE  ") + csv},
        {"program does not start", program(QStringLiteral("calc2")), true,
         dir.file(QStringLiteral("bin/calc2")) + QStringLiteral("  NON TROVATO\n\nIL FILE  ") + csv},
    };
    // The desktop must fail as well, or it would open the file and no box would appear.
    launcher.documentFails = true;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.name);
        setApp("Excel", c.configured);
        launcher.startFails = c.startFails;
        dialogs.answer(forms::vbOK);
        QString kind = QStringLiteral("Excel");
        ApriConApplicativo(kind, csv, QStringList{QStringLiteral("/x/torta.xls")});
        // The boxes add up over the loop, so the case at index 2 must find three. The index comes
        // from the address of c, which therefore has to be a reference into casi.
        ASSERT_EQ(dialogs.boxes().size(), size_t(&c - casi + 1));
        const QString prompt = dialogs.lastBox().prompt;
        EXPECT_TRUE(prompt.startsWith(c.beginning)) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("È STATO SCRITTO"))) << prompt.toStdString();
        EXPECT_TRUE(
            prompt.contains(QStringLiteral("'Excel' DELLA SEZIONE [APPLICATIVI] DEL FILE ") + gPathIni))
            << prompt.toStdString();
        EXPECT_FALSE(prompt.contains(csv + QStringLiteral("  NON TROVATO")));
    }
    // The desktop opening it is enough: no box.
    launcher.documentFails = false;
    // startFails is still true from the last case, but with no program configured only the desktop
    // is tried.
    setApp("Excel", QString());
    QString kind = QStringLiteral("Excel");
    ApriConApplicativo(kind, csv, QString());
    EXPECT_EQ(dialogs.boxes().size(), 3u);
    EXPECT_EQ(launcher.callsOf(QStringLiteral("document")).back().program, csv);
}

TEST_F(FileClienteTest, FileNamesReachTheProgramAsFileNamesNeverAsOptions)
{
    struct Case {
        QString file;
        QString argument;
    };
    // A relative name that begins with a dash gets "./" in front, so a program cannot read it as
    // an option. An absolute path needs no change, and blanks, quotes, semicolons and line breaks
    // pass as they are, in one argument.
    const Case cases[] = {
        {QStringLiteral("-rf.csv"), QStringLiteral("./-rf.csv")},
        {QStringLiteral("--help"), QStringLiteral("./--help")},
        {QStringLiteral("/tmp/-x.csv"), QStringLiteral("/tmp/-x.csv")},
        {QStringLiteral("a b;c'd\"e\nf.csv"), QStringLiteral("a b;c'd\"e\nf.csv")},
    };
    const QString tool = program(QStringLiteral("tool"));
    for (const Case &c : cases) {
        // Emptied at each round so that calls[0] is the launch of this case.
        launcher.calls.clear();
        QString kind = tool;
        ApriConApplicativo(kind, c.file, QStringLiteral("-x"));
        ASSERT_EQ(launcher.calls.size(), 1u) << c.file;
        // The caller's extra option stays an option.
        EXPECT_EQ(launcher.calls[0].arguments, (QStringList{c.argument, QStringLiteral("-x")})) << c.file;
    }
}

} // namespace

namespace
{

// "Foglio Cli." on a sheet that is there, with no spreadsheet program set and none the desktop
// offers: the box says where the sheet is, never that it was written; a sheet just made on Yes is.
TEST_F(FileClienteTest, ASheetAlreadyThereWithNothingToOpenItIsNotCalledWritten)
{
    launcher.documentFails = true;
    const QString sheet = dir.write(QStringLiteral("fogli/XK000042.xls"), "SUO\r\n");
    dialogs.answer(forms::vbOK);
    ApriFoglioCliente(letto(42), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_FALSE(dialogs.lastBox().prompt.contains(QStringLiteral("SCRITTO")))
        << dialogs.lastBox().prompt.toStdString();
    EXPECT_TRUE(dialogs.lastBox().prompt.contains(QDir::toNativeSeparators(sheet)))
        << dialogs.lastBox().prompt.toStdString();
    // The sheet already there keeps its content: opening it must not write the empty line of a new
    // one.
    EXPECT_EQ(content(sheet), "SUO\r\n");

    // Client 7 has no sheet yet, so two boxes follow, answered in this order: the question, then
    // the notice that nothing can open the file. With the one above they make three.
    dialogs.answer(forms::vbYes);
    dialogs.answer(forms::vbOK);
    ApriFoglioCliente(letto(7), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ASSERT_EQ(dialogs.boxes().size(), 3u);
    EXPECT_TRUE(dialogs.lastBox().prompt.contains(QStringLiteral("È STATO SCRITTO")))
        << dialogs.lastBox().prompt.toStdString();
}

// A screen that shows a client without his row (the book did not answer when it read him): the
// sheet and card keys open nothing, and say why.
TEST_F(FileClienteTest, AClientWithNoKnownRowIsToldWhyHisDocumentsDoNotOpen)
{
    // Both documents exist, so a missing file cannot be the reason why nothing opens.
    dir.write(QStringLiteral("fogli/XK000042.xls"), "SUO\r\n");
    dir.write(QStringLiteral("testi/SK000042.txt"), "SUO\r\n");
    ClienteSchermo senzaRiga;
    senzaRiga.codice = 42;
    dialogs.answer(forms::vbOK);
    dialogs.answer(forms::vbOK);
    ApriFoglioCliente(senzaRiga, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ApriSchedaCliente(senzaRiga);
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    for (const auto &box : dialogs.boxes())
        EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("LA RIGA DEL CLIENTE 42 NON E' NOTA")))
            << box.prompt.toStdString();
}

} // namespace

namespace
{

// The sheets' folder after the start-up, as the user without root's rights meets it.
enum class Fogli { Sparita, Illeggibile, NonScrivibile };
// One state of the folder, the answers queued in the order the boxes appear, and what the user
// should see.
struct CasoFogli {
    const char *nome;
    Fogli fogli;
    std::vector<int> risposte;
    QStringList box; // each box's first line, in turn
};

} // namespace

// The sheet key once the sheets' folder went away or became unreadable since the start-up: the
// folder is named and nothing is offered to be made; one that may be read but not written is
// offered, and a creation that fails says why.
TEST_F(FileClienteTest, TheSheetKeyOnASheetsFolderOutOfReachNamesItAndOffersNothing)
{
    if (::geteuid() != 0) GTEST_SKIP() << "the cases change to another user: root is needed";
    const QString fogli = QDir::cleanPath(gPathFogli);
    const QString fuori =
        QStringLiteral("CARTELLA FOGLI NON RAGGIUNGIBILE: ") + QDir::toNativeSeparators(gPathFogli);
    // Only the last case reaches the question: Yes asks for the creation, and Cancel closes the
    // error box that follows its failure.
    const CasoFogli casi[] = {
        {"gone", Fogli::Sparita, {forms::vbOK}, {fuori}},
        {"unreadable", Fogli::Illeggibile, {forms::vbOK}, {fuori}},
        {"not writable",
         Fogli::NonScrivibile,
         {forms::vbYes, forms::vbCancel},
         {QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"),
          QStringLiteral("Errore di accesso al percorso/file.")}},
    };
    // Called while the folder is still there, before a case takes it away.
    RicordaCartellaAvvio(gPathFogli);
    // The temporary folder passes to the unprivileged user, so the owner's bits set below are the
    // ones that apply to him.
    ASSERT_TRUE(testsupport::AdUtenteNessuno(dir.path()));
    for (const CasoFogli &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The permissions given back after each case, so that the next one starts from a folder
        // that can be used.
        const QFileDevice::Permissions aperta = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther;
        if (caso.fogli == Fogli::Sparita) {
            // Renamed rather than deleted, so that the same folder can come back.
            ASSERT_TRUE(QDir().rename(fogli, fogli + QStringLiteral(".via")));
        } else {
            ASSERT_TRUE(QFile::setPermissions(fogli, caso.fogli == Fogli::Illeggibile
                                                         ? QFileDevice::Permissions{}
                                                         : QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // Permissions do not stop root, so the key is pressed as the other user, with dialogs and
        // launcher of its own; what he saw comes back as one string and is compared outside.
        const QString visti = testsupport::ComeUtenteNessuno([&] {
            testsupport::ScriptedDialogs box;
            testsupport::FakeLauncher aperti;
            for (int r : caso.risposte)
                box.answer(r);
            ApriFoglioCliente(letto(42), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
            QStringList righe;
            for (const auto &b : box.boxes())
                righe << b.prompt.section(QLatin1Char('\n'), 0, 0);
            // No case expects a launch, so this mark makes the comparison fail if one happens.
            if (!aperti.calls.empty()) righe << QStringLiteral("<opened>");
            return righe.join(QLatin1Char('|'));
        });
        if (caso.fogli == Fogli::Sparita) {
            ASSERT_TRUE(QDir().rename(fogli + QStringLiteral(".via"), fogli));
        }
        ASSERT_TRUE(QFile::setPermissions(fogli, aperta));
        EXPECT_EQ(visti, caso.box.join(QLatin1Char('|')));
        // None of the cases may leave a file behind, not even the one that answered Yes.
        EXPECT_EQ(QDir(fogli).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}
