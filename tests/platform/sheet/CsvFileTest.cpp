/*
 * Checks the bytes that the CSV writers produce and what they leave on disk. csvLine puts a
 * semicolon after every field and csvRecord only between fields, while CountedLines gathers
 * records of one physical line each, so that a block can be made to start on a given line number.
 * All three share the rules for quoting, for the apostrophe before formulas and for code page
 * 1252, so the tables for those rules are run through each of them. writeCsv and
 * CountedLines::write are tested both for success and for failure, where a file already there must
 * survive unchanged. The last test hands a written file to LibreOffice, if installed, and searches
 * the document it converts.
 */
#include "platform/sheet/CsvFile.h"
#include "support/DiscoPieno.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using sheet::csvLine;

TEST(CsvFile, FieldsEndWithSemicolonsAndAwkwardOnesAreQuoted)
{
    struct Caso {
        QStringList fields;
        QByteArray bytes;
    };
    // Expected bytes are in code page 1252, one byte per character: à is E0 and € is 80. A hex
    // escape in a C++ literal takes in every hex digit that follows, so it must be followed by
    // something else, like the semicolon here, or the literal must be split.
    const Caso casi[] = {
        {{QStringLiteral("Codice"), QStringLiteral("Descrizione")}, "Codice;Descrizione;\r\n"},
        {{QString(), QString()}, ";;\r\n"},
        {{QStringLiteral("a;b")}, "\"a;b\";\r\n"},
        {{QStringLiteral("detto \"Bepi\"")}, "\"detto \"\"Bepi\"\"\";\r\n"},
        {{QStringLiteral("riga\runo")}, "\"riga\runo\";\r\n"},
        {{QStringLiteral("riga\nuno")}, "\"riga\nuno\";\r\n"},
        {{QStringLiteral("Società"), QStringLiteral("1.000 €")}, "Societ\xe0;1.000 \x80;\r\n"},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.bytes.toStdString());
        EXPECT_EQ(csvLine(k.fields), k.bytes);
    }
    // Ω becomes "?" and raises the counter, while the "?" that was really typed gives the same
    // byte without counting: two question marks out, one character lost.
    int persi = 0;
    EXPECT_EQ(csvLine({QStringLiteral("Ω?")}, &persi), QByteArray("??;\r\n"));
    EXPECT_EQ(persi, 1) << "only the character cp1252 lacks counts, not the question mark";
}

TEST(CsvFile, ARecordHasNoSeparatorAfterItsLastField)
{
    // Two empty fields give one semicolon here, where csvLine gives two. A record without fields
    // is still a line, made of CR LF alone.
    const struct {
        QStringList fields;
        QByteArray bytes;
    } casi[] = {
        {{QStringLiteral("Codice"), QStringLiteral("Descrizione")}, "Codice;Descrizione\r\n"},
        {{QString(), QString()}, ";\r\n"},
        {{QStringLiteral("a;b"), QStringLiteral("\"x\"")}, "\"a;b\";\"\"\"x\"\"\"\r\n"},
        {{QStringLiteral("riga\r\nuno")}, "\"riga\r\nuno\"\r\n"},
        {{}, "\r\n"},
    };
    for (const auto &k : casi)
        EXPECT_EQ(sheet::csvRecord(k.fields), k.bytes) << k.bytes.toStdString();
}

TEST(CsvFile, WritesThroughATemporaryNameAndReplacesTheOldFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("EXPProva.csv"));
    // The old text is longer than the 8 bytes written next, so writing over it without truncating
    // would leave its tail behind and fail the comparison.
    dir.write(QStringLiteral("EXPProva.csv"), "vecchio contenuto che non deve restare");
    const sheet::CsvResult r = sheet::writeCsv(path, {{QStringLiteral("A")}, {QStringLiteral("è")}});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A;\r\n\xe8;\r\n"));
    // The target must be the only name listed: a temporary file still there beside it would make a
    // second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("EXPProva.csv")});
}

TEST(CsvFile, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    testsupport::TempDir dir;
    // Nothing creates the folder "manca", so no file can be opened in it, under its final name or
    // a temporary one.
    const QString path = dir.file(QStringLiteral("manca/EXPProva.csv"));
    const sheet::CsvResult r = sheet::writeCsv(path, {{QStringLiteral("A")}});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Hidden files are listed too, so that a leftover whose name starts with a dot is found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(CsvFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("EXPProva.csv"), "vecchio;\r\n");
    // Declared outside the block because the result is read after the full disk has ended.
    sheet::CsvResult r;
    {
        // The disk counts as full only while this object lives. The inner block must enclose the
        // write and close before the checks that follow.
        testsupport::DiscoPieno full(dir.path());
        r = sheet::writeCsv(path, {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("C")}});
    }
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("vecchio;\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("EXPProva.csv")});
}

TEST(CountedLines, FieldsJoinedInCp1252WithCrLfAndOneRecordPerLine)
{
    struct Caso {
        QStringList fields;
        QByteArray bytes;
    };
    // Unlike csvLine, which keeps a line break inside quotes, CountedLines writes one blank for
    // each break character: CR LF gives two blanks, a lone LF one. A break alone therefore needs
    // no quotes, but "a;\nb" is still quoted for its semicolon. This is what keeps count() equal
    // to the number of physical lines.
    const Caso casi[] = {
        {{QStringLiteral("dal"), QStringLiteral("01/01/2024"), QStringLiteral("al")},
         "dal;01/01/2024;al\r\n"},
        {{QStringLiteral("Categorie"), QString()}, "Categorie;\r\n"},
        {{}, "\r\n"},
        {{QStringLiteral("Società"), QStringLiteral("1.000 €")}, "Societ\xe0;1.000 \x80\r\n"},
        {{QStringLiteral("Rossi; Bianchi"), QStringLiteral("x")}, "\"Rossi; Bianchi\";x\r\n"},
        {{QStringLiteral("Fondo \"Alfa\"")}, "\"Fondo \"\"Alfa\"\"\"\r\n"},
        {{QStringLiteral("prima\r\nseconda"), QStringLiteral("x")}, "prima  seconda;x\r\n"},
        {{QStringLiteral("a;\nb")}, "\"a; b\"\r\n"},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.bytes.toStdString());
        sheet::CountedLines righe;
        righe.add(k.fields);
        EXPECT_EQ(righe.bytes(), k.bytes);
        EXPECT_EQ(righe.count(), 1);
    }
}

TEST(CountedLines, PaddingPutsTheNextLineOnTheNumberAsked)
{
    sheet::CountedLines righe;
    righe.add({QStringLiteral("Cliente"), QStringLiteral("12"), QStringLiteral("Nome\ncon a capo")});
    righe.add({QStringLiteral("totali; con punto e virgola"), QStringLiteral("1")});
    righe.padTo(399);
    EXPECT_EQ(righe.count(), 399);
    righe.add({QStringLiteral("Categorie"), QString()});
    righe.padTo(10); // already past it: nothing
    EXPECT_EQ(righe.count(), 400);
    // Splitting on LF alone leaves the CR at the end of each piece, hence the "\r" in the expected
    // lines. Line number n is at index n - 1.
    const QList<QByteArray> linee = righe.bytes().split('\n');
    ASSERT_EQ(linee.size(), 401); // the last CR LF leaves an empty tail
    EXPECT_EQ(linee[0], QByteArray("Cliente;12;Nome con a capo\r"));
    EXPECT_EQ(linee[1], QByteArray("\"totali; con punto e virgola\";1\r"));
    // ASSERT stops at the first wrong filler line instead of reporting hundreds of them.
    for (int i = 2; i < 399; ++i)
        ASSERT_EQ(linee[i], QByteArray(" \r")) << "line " << i + 1;
    EXPECT_EQ(linee[399], QByteArray("Categorie;\r"));
}

TEST(CountedLines, AFailedWriteLeavesTheEarlierFile)
{
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("Saldi.csv"), "vecchio;\r\n");
    sheet::CountedLines righe;
    righe.add({QStringLiteral("nuovo")});
    righe.padTo(50);
    {
        testsupport::DiscoPieno full(dir.path());
        const sheet::CsvResult r = righe.write(path);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("vecchio;\r\n"));
    // Closed because the same QFile is opened again further down, and opening one that is already
    // open fails.
    f.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Saldi.csv")});
    // The failed attempt must not use up the lines: the same object, with nothing added again,
    // writes them all once there is room.
    const sheet::CsvResult r = righe.write(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), righe.bytes());
}

// Texts typed by anyone (a description, a name, a note) must reach the spreadsheet as text, never
// as a formula or a link; numbers keep their sign.
const struct {
    // The first character alone does not decide. "-1.234,56" and "-12,50 %" are numbers as a whole
    // and stay as they are, while "-5 anni" only begins like one and gets the apostrophe. A text
    // that already starts with an apostrophe gets no second one.
    const char *text;
    const char *written; // the field as every writer puts it on the line
} kCelle[] = {
    {"=HYPERLINK(\"http://x.invalid/\";\"clic\")", "\"'=HYPERLINK(\"\"http://x.invalid/\"\";\"\"clic\"\")\""},
    {"=1+1", "'=1+1"},
    {"+1+1", "'+1+1"},
    {"@SUM(1;1)", "\"'@SUM(1;1)\""},
    {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
    {"-", "-"}, // a sign column's lone sign stays as it is
    {"+", "+"},
    {"-A", "'-A"},
    {"-5", "-5"},
    {"-1.234,56", "-1.234,56"},
    {"+3", "+3"},
    {"-0,5%", "-0,5%"},
    {"1E+5", "1E+5"},
    {"-12,50 %", "-12,50 %"},
    {"-5 anni", "'-5 anni"},
    {"A=1+1", "A=1+1"},
    {"'=1", "'=1"},
    {"", ""},
};

TEST(CsvFile, TextsThatASpreadsheetWouldRunAsFormulasAreWrittenAsTextByEveryWriter)
{
    for (const auto &c : kCelle) {
        SCOPED_TRACE(c.text);
        const QString testo = QString::fromLatin1(c.text);
        const QByteArray campo(c.written);
        // cellText gives the field before quoting, so the expected value is taken back from the
        // written form: outer quotes off, doubled quotes made single. "'@SUM(1;1)" in quotes
        // becomes '@SUM(1;1) without them.
        EXPECT_EQ(sheet::cellText(testo).toLatin1(),
                  campo.startsWith('"') ? campo.mid(1, campo.size() - 2).replace("\"\"", "\"") : campo);
        EXPECT_EQ(csvLine({testo, QStringLiteral("x")}), campo + ";x;\r\n");
        EXPECT_EQ(sheet::csvRecord({QStringLiteral("x"), testo}), "x;" + campo + "\r\n");
        sheet::CountedLines righe;
        righe.add({testo, QStringLiteral("x")});
        EXPECT_EQ(righe.bytes(), campo + ";x\r\n");
    }
}

// A stored text may hold characters no spreadsheet shows: control characters go (a tab becomes a
// blank, a line break stays in its quoted field); what code page 1252 has no place for is written
// as "?" and counted, once per character, for the caller to say.
TEST(CsvFile, ControlCharactersAreDroppedAndWhatTheCodePageLacksIsCounted)
{
    // Control characters go before the formula check: with the NUL dropped, "=1+1" comes first and
    // gets its apostrophe, while a tab leaves a blank in front and needs none. An emoji is two
    // UTF-16 units in a QString but counts once. The right-to-left override is not dropped as a
    // control: it becomes "?" and counts.
    const struct {
        const char *nome;
        QString testo;
        QByteArray scritto; // the field as csvLine writes it
        int persi;
    } casi[] = {
        {"NUL", QStringLiteral("RO") + QChar(0) + QStringLiteral("SSI"), "ROSSI", 0},
        {"escape", QStringLiteral("\x1b[31mROSSI"), "[31mROSSI", 0},
        {"bell and delete", QStringLiteral("A\aB\x7f"), "AB", 0},
        {"C1 control", QStringLiteral("A") + QChar(0x85) + QStringLiteral("B"), "AB", 0},
        {"tab", QStringLiteral("A\tB"), "A B", 0},
        {"tab before a formula", QStringLiteral("\t=1+1"), " =1+1", 0},
        {"NUL before a formula", QChar(0) + QStringLiteral("=1+1"), "'=1+1", 0},
        {"emoji", QStringLiteral("Fondo \U0001F600"), "Fondo ?", 1},
        {"two missing, a real ?", QStringLiteral("\u03A9?\u4E2D"), "???", 2},
        {"right-to-left override", QStringLiteral("\u202EIRAM"), "?IRAM", 1},
        {"line break kept", QStringLiteral("a\r\nb"), "\"a\r\nb\"", 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        int persi = 0;
        EXPECT_EQ(csvLine({c.testo}, &persi), c.scritto + ";\r\n");
        EXPECT_EQ(persi, c.persi);
        // Back to zero, so that csvRecord's count is checked apart from csvLine's.
        persi = 0;
        EXPECT_EQ(sheet::csvRecord({c.testo}, &persi), c.scritto + "\r\n");
        EXPECT_EQ(persi, c.persi);
        sheet::CountedLines righe;
        righe.add({c.testo});
        EXPECT_EQ(righe.unmappable(), c.persi);
        // The bytes are not compared with scritto, which would not match in the line break case:
        // CountedLines writes blanks there, without quotes.
        EXPECT_FALSE(righe.bytes().contains('\0'));
    }
    testsupport::TempDir dir;
    const sheet::CsvResult r =
        sheet::writeCsv(dir.file(QStringLiteral("EXPProva.csv")),
                        {{QStringLiteral("A") + QChar(0), QStringLiteral("\U0001F600")},
                         {QStringLiteral("\U0001F4B6 \u20AC")}});
    ASSERT_TRUE(r.ok);
    // The count covers the whole file: one emoji in each row. The dropped NUL does not count, nor
    // does the euro sign, which has its own byte.
    EXPECT_EQ(r.unmappable, 2);
    QFile f(dir.file(QStringLiteral("EXPProva.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A;?;\r\n? \x80;\r\n"));
}

// Where LibreOffice is installed: the file written opens with no formula in it, the texts as they
// were typed (behind the apostrophe) and -5 as a number.
TEST(CsvFile, LibreOfficeOpensTheWrittenTextsAsTextAndTheNumbersAsNumbers)
{
    const QString soffice = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    if (!QFileInfo(soffice).isExecutable()) GTEST_SKIP() << "LibreOffice is not installed";
    testsupport::TempDir dir;
    QList<QStringList> righe;
    for (const auto &c : kCelle)
        if (*c.text) righe.push_back({QString::fromLatin1(c.text)});
    // What dropping a control character leaves in front.
    righe.push_back({QStringLiteral("\t=1+1")});
    // The digits differ from the "=1+1" in kCelle, so the search for this cell below cannot be
    // satisfied by that one.
    righe.push_back({QChar(0) + QStringLiteral("=2+2")});
    const QString csv = dir.file(QStringLiteral("prova.csv"));
    ASSERT_TRUE(sheet::writeCsv(csv, righe).ok);

    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home and profile both lie in the temporary folder, so the run neither reads nor changes the
    // user's own settings and does not depend on an office already open.
    env.insert(QStringLiteral("HOME"), dir.path());
    office.setProcessEnvironment(env);
    office.setProcessChannelMode(QProcess::MergedChannels);
    // In the import filter 59 and 34 are the character codes of the semicolon and the double
    // quote, the separator and quote the writers use. They must change together.
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profilo")),
                  QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,1,1"),
                  QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                  dir.path(), csv});
    // The limit is ten minutes, in milliseconds; without an argument QProcess waits only 30
    // seconds.
    ASSERT_TRUE(office.waitForFinished(600000)) << "a loaded machine starting its first office";
    QFile fods(dir.file(QStringLiteral("prova.fods")));
    ASSERT_TRUE(fods.open(QIODevice::ReadOnly)) << office.readAll().toStdString();
    const QByteArray xml = fods.readAll();
    // A fods file is a single plain XML document, so it can be searched as text. A cell holding a
    // formula carries the table:formula attribute, whatever the formula is.
    EXPECT_FALSE(xml.contains("table:formula")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("office:value-type=\"float\" office:value=\"-5\""));
    EXPECT_TRUE(xml.contains("<text:p>&apos;=1+1</text:p>")) << xml.toStdString();
    // This is the cell that began with a tab: OpenDocument writes its leading blank as a text:s
    // element.
    EXPECT_TRUE(xml.contains("<text:p><text:s/>=1+1</text:p>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<text:p>&apos;=2+2</text:p>")) << xml.toStdString();
    EXPECT_TRUE(
        xml.contains("<text:p>&apos;=HYPERLINK(&quot;http://x.invalid/&quot;;&quot;clic&quot;)</text:p>"));
}
