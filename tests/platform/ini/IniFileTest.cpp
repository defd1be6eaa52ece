/*
 * Exercises reading, writing, removing and batching of keys in INI files, comparing results with
 * the exact bytes on disk. Reads look a key up by file, section and name, and writes change the
 * one line concerned while keeping the other lines, the line endings and, where possible, the
 * encoding. Further tests replace files between reads, so an answer must reflect the current disk
 * content, and simulate a full disk, where the old file has to survive. Within a batch, changes
 * are held and visible to reads until the outermost batch finishes.
 */
#include "platform/ini/IniFile.h"
#include "support/DiscoPieno.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Reads without text translation, so CR LF pairs stay visible to the comparisons. A file that
// cannot be opened gives the same empty array as an empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ReadCase {
    const char *name;
    const char *line; // under [PATH], read as key FILE
    const char *expected;
};

} // namespace

TEST(IniFile, ReadCutsAndTrimsLikeTheSettingsReader)
{
    // A semicolon starts a comment after a blank but is part of the value otherwise. Enclosing
    // quotes are judged before the comment is cut: in the case with ";c" the value does not end in
    // a quote at that point, so the quotes stay.
    const ReadCase cases[] = {
        {"inline comment after a blank", "FILE=C:\\DATI ;base folder", "C:\\DATI"},
        {"semicolon without blank stays", "FILE=C:\\DATI;x", "C:\\DATI;x"},
        {"tab cuts", "FILE=C:\\DATI\tsecond part", "C:\\DATI"},
        {"blanks only", "FILE=     ", ""},
        {"blanks around key and value", "  FILE   =   D:\\X   ", "D:\\X"},
        {"enclosing quotes removed", "FILE=\"C:\\Program Files\\N\"", "C:\\Program Files\\N"},
        {"comment cut after the quotes", "FILE=\"C:\\N\" ;c", "\"C:\\N\""},
        {"empty value", "FILE=", ""},
        {"value holding an equals sign", "FILE=a=b", "a=b"},
    };
    testsupport::TempDir dir;
    for (const ReadCase &c : cases) {
        // Every case overwrites the same path, so a read must not answer from the previous case's
        // content.
        const QString path = dir.write(QStringLiteral("t.ini"), QByteArray("[PATH]\r\n") + c.line + "\r\n");
        EXPECT_EQ(ini::readString(path, QStringLiteral("PATH"), QStringLiteral("FILE")),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(IniFile, NamesMatchWithoutCaseAndFirstOccurrenceWins)
{
    testsupport::TempDir dir;
    // Blanks inside the brackets do not count, so "[ Parametri ]" answers to PARAMETRI. The
    // commented Decimali=9 is passed over, and 3 wins over the later 4.
    const QString path = dir.write(QStringLiteral("t.ini"), "; comment=1\r\n"
                                                            "orphan=before any section\r\n"
                                                            "[ Parametri ]\r\n"
                                                            ";Decimali=9\r\n"
                                                            "Decimali=3\r\n"
                                                            "DECIMALI=4\r\n"
                                                            "[Stampa]\r\n"
                                                            "tipo=D\r\n"
                                                            "[PARAMETRI]\r\n"
                                                            "altro=x\r\n");
    EXPECT_EQ(ini::readString(path, "PARAMETRI", "decimali"), "3");
    EXPECT_EQ(ini::readString(path, "stampa", "TIPO"), "D");
    // Only the first section of a name is read.
    EXPECT_EQ(ini::readString(path, "parametri", "altro"), "");
    // An empty section name does not reach the keys above the first section.
    EXPECT_EQ(ini::readString(path, "", "orphan"), "");
    // rawValue tells a missing key from an empty one by returning no value, while readString gives
    // an empty string for both.
    EXPECT_FALSE(ini::rawValue(path, "STAMPA", "ZOOM").has_value());
    EXPECT_FALSE(ini::rawValue(dir.file("missing.ini"), "STAMPA", "TIPO").has_value());
    EXPECT_EQ(ini::readString(dir.file("missing.ini"), "STAMPA", "TIPO"), "");
}

TEST(IniFile, LongValuesComeBackWhole)
{
    testsupport::TempDir dir;
    const QString path = dir.file("t.ini");
    // 304 characters in total; the marker at the end would be the first thing lost if the value
    // were cut.
    const QString value = QString(300, QLatin1Char('x')) + QStringLiteral("|END");
    ASSERT_TRUE(ini::writeString(path, "PARAMETRI", "rasbank", value));
    EXPECT_EQ(ini::readString(path, "PARAMETRI", "rasbank"), value);
}

TEST(IniFile, WritingCreatesFileAndSectionAndKeepsTheRest)
{
    testsupport::TempDir dir;
    const QString path = dir.file("new.ini");
    ASSERT_TRUE(ini::writeString(path, "BASE", "POSIZ", "3"));
    EXPECT_EQ(contents(path), QByteArray("[BASE]\r\nPOSIZ=3\r\n"));

    // "base" finds the existing [BASE], whose spelling is kept, and the new key joins it. A
    // section not found is added at the end of the file.
    ASSERT_TRUE(ini::writeString(path, "base", "OPERATORE", "OP1"));
    ASSERT_TRUE(ini::writeString(path, "STAMPA", "TIPO", "V"));
    // Writing an empty value keeps the key with nothing after the equals sign; taking the line out
    // is the job of removeKey.
    ASSERT_TRUE(ini::writeString(path, "Base", "posiz", ""));
    EXPECT_EQ(contents(path), QByteArray("[BASE]\r\nPOSIZ=\r\nOPERATORE=OP1\r\n[STAMPA]\r\nTIPO=V\r\n"));
}

TEST(IniFile, NewKeyGoesAfterTheSectionsLastLineAndLineEndingsAreKept)
{
    testsupport::TempDir dir;
    const QString path = dir.write("t.ini", "[A]\n; note\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(ini::writeString(path, "a", "z", "9"));
    // The new line follows x=1 rather than the blank line, which goes on separating the two
    // sections, and it ends in a bare LF like the rest.
    EXPECT_EQ(contents(path), QByteArray("[A]\n; note\nx=1\nz=9\n\n[B]\ny=2\n"));
}

TEST(IniFile, RemovingAKeyLeavesTheOthers)
{
    testsupport::TempDir dir;
    const QString path = dir.write("t.ini", "[Calcolat]\r\nHANDLE=123\r\nDITTA=01\r\n");
    ASSERT_TRUE(ini::removeKey(path, "CALCOLAT", "ditta"));
    // The whole line goes, including its line ending.
    EXPECT_EQ(contents(path), QByteArray("[Calcolat]\r\nHANDLE=123\r\n"));
    EXPECT_FALSE(ini::rawValue(path, "Calcolat", "DITTA").has_value());
    // Removing what is not there changes nothing and creates no file.
    EXPECT_TRUE(ini::removeKey(path, "Calcolat", "DITTA"));
    EXPECT_TRUE(ini::removeKey(dir.file("none.ini"), "S", "K"));
    EXPECT_FALSE(QFile::exists(dir.file("none.ini")));
}

TEST(IniFile, TextStaysInTheFilesEncoding)
{
    testsupport::TempDir dir;
    // Code page 1252: "à" is E0, "€" is 80.
    const QString old = dir.write("old.ini", "[X]\r\nA=citt\xE0 \x80\r\n");
    EXPECT_EQ(ini::readString(old, "X", "A"), QStringLiteral("città €"));
    ASSERT_TRUE(ini::writeString(old, "X", "B", QStringLiteral("perché")));
    EXPECT_EQ(contents(old), QByteArray("[X]\r\nA=citt\xE0 \x80\r\nB=perch\xE9\r\n"));

    // C3 A0 is valid UTF-8, so this file counts as UTF-8 and the new è takes two bytes, C3 A8.
    const QString utf8 = dir.write("utf8.ini", "[X]\nA=citt\xC3\xA0\n");
    EXPECT_EQ(ini::readString(utf8, "X", "A"), QStringLiteral("città"));
    ASSERT_TRUE(ini::writeString(utf8, "X", "B", QStringLiteral("è")));
    EXPECT_EQ(contents(utf8), QByteArray("[X]\nA=citt\xC3\xA0\nB=\xC3\xA8\n"));

    // The byte order mark stands before the first bracket and must not keep [X] from being
    // recognised as a section.
    const QString bom = dir.write("bom.ini", "\xEF\xBB\xBF[X]\r\nA=\xC3\xA8\r\n");
    EXPECT_EQ(ini::readString(bom, "x", "a"), QStringLiteral("è"));

    // A character code page 1252 cannot hold is not lost: the file becomes UTF-8.
    ASSERT_TRUE(ini::writeString(old, "X", "C", QStringLiteral("Ł")));
    // The conversion must also re-encode the older text, or these characters would no longer read
    // back.
    EXPECT_EQ(ini::readString(old, "X", "A"), QStringLiteral("città €"));
    EXPECT_EQ(ini::readString(old, "X", "C"), QStringLiteral("Ł"));
}

TEST(IniFile, WriteIntoAMissingFolderFailsWithoutSideEffects)
{
    testsupport::TempDir dir;
    // A missing file would be created, but here the folders above it are missing too, and the
    // write reports failure.
    EXPECT_FALSE(ini::writeString(dir.file("no/such/folder/t.ini"), "S", "K", "V"));
}

TEST(IniFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    testsupport::TempDir dir;
    const QByteArray before("[BASE]\r\nPOSIZ=1\r\nOPERATORE=OP1\r\n");
    const QString path = dir.write("t.ini", before);
    // Neither room is enough: the changed file would take 32 bytes, and 17 after the removal.
    for (const std::size_t room : {std::size_t(0), std::size_t(10)}) {
        SCOPED_TRACE(room);
        QString why;
        {
            // The limit is confined to this block, so the checks after it run on a normal disk.
            // The refusal count shows that the calls failed because of the limit and not before
            // writing.
            testsupport::DiscoPieno full(dir.path(), room);
            EXPECT_FALSE(ini::writeString(path, "BASE", "POSIZ", "2", &why));
            EXPECT_FALSE(ini::removeKey(path, "BASE", "OPERATORE"));
            EXPECT_GT(full.rifiutate(), 0);
        }
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(contents(path), before);
        // Hidden files are listed as well, so a leftover whose name starts with a dot would also
        // be noticed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.ini"})
            << "nothing left under a temporary name";
    }
}

TEST(IniFile, AValueIsOneLine)
{
    testsupport::TempDir dir;
    const QString path = dir.write("t.ini", "[S]\r\nA=1\r\n");
    // CR LF, a lone CR and a lone LF each turn into one blank. Written as they are, they would
    // create a section ALTRA and further keys out of a single value.
    ASSERT_TRUE(ini::writeString(path, "S", "A", "uno\r\n[ALTRA]\rB=2\nC=3"));
    EXPECT_EQ(contents(path), QByteArray("[S]\r\nA=uno [ALTRA] B=2 C=3\r\n"));
    EXPECT_FALSE(ini::rawValue(path, "ALTRA", "B").has_value());
    EXPECT_FALSE(ini::rawValue(path, "S", "C").has_value());
}

namespace
{

// Replaces the file's content the way another program might.
void rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    // Opening with truncation keeps the same file and creates it if it is missing. A failed ASSERT
    // leaves this helper, not the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void replaceByRename(const QString &path, const QByteArray &bytes)
{
    const QString other = path + ".new";
    rewriteInPlace(other, bytes);
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
}

} // namespace

TEST(IniFile, AChangeOnDiskIsSeenByTheNextRead)
{
    struct Case {
        const char *name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*change)(const QString &path);
        const char *expected; // nullptr: no value
    };
    // The first two replacements have the same 10 bytes in length as the original and follow at
    // once, so size and a coarse time stamp cannot be relied on to reveal them.
    const Case cases[] = {
        {"same size, in place, at once", [](const QString &p) { rewriteInPlace(p, "[S]\r\nK=2\r\n"); }, "2"},
        {"replaced by a rename", [](const QString &p) { replaceByRename(p, "[S]\r\nK=3\r\n"); }, "3"},
        {"grown", [](const QString &p) { rewriteInPlace(p, "[S]\r\nK=44\r\n"); }, "44"},
        {"removed", [](const QString &p) { QFile::remove(p); }, nullptr},
        {"written by this program", [](const QString &p) { ini::writeString(p, "S", "K", "5"); }, "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString path = dir.write("t.ini", "[S]\r\nK=1\r\n");
        ASSERT_EQ(ini::readString(path, "S", "K"), "1");
        // The second read gives a remembered copy, if there is one, the chance to be used before
        // the file changes.
        ASSERT_EQ(ini::readString(path, "S", "K"), "1");
        c.change(path);
        const auto value = ini::rawValue(path, "S", "K");
        if (c.expected)
            EXPECT_EQ(value.value_or("(none)"), QString(c.expected));
        else
            EXPECT_FALSE(value.has_value());
        // Changed again once the first change was read.
        rewriteInPlace(path, "[S]\r\nK=9\r\n");
        // Also covers the removed file, which the rewrite creates again: having found no file must
        // not stick either.
        EXPECT_EQ(ini::readString(path, "S", "K"), "9");
    }
}

TEST(IniFile, AWriteThatChangesNothingLeavesTheFileAlone)
{
    testsupport::TempDir dir;
    const QByteArray before("[S]\r\nK=1\r\n;nota\r\nQ='a b'\r\n");
    const QString path = dir.write("t.ini", before);
    // The limit stays in force to the end of the test, so an attempt to write is refused and
    // counted.
    testsupport::DiscoPieno full(dir.path());
    // The same line again: nothing to write, so a full disk does not matter.
    EXPECT_TRUE(ini::writeString(path, "S", "K", "1"));
    EXPECT_TRUE(ini::writeString(path, "s", "k", "1"));
    EXPECT_TRUE(ini::removeKey(path, "S", "MISSING"));
    // Zero refusals mean that the three calls did not even try to write, though the second one
    // spells section and key differently.
    EXPECT_EQ(full.rifiutate(), 0);
    // A new spelling of the same value is a change of the line.
    EXPECT_FALSE(ini::writeString(path, "S", "Q", "a b"));
    EXPECT_FALSE(ini::writeString(path, "S", "K", "2"));
    EXPECT_GT(full.rifiutate(), 0);
    EXPECT_EQ(contents(path), before);
}

TEST(IniFile, ABatchRewritesEachFileOnceWhenItEnds)
{
    testsupport::TempDir dir;
    const QByteArray beforeA("[S]\r\nK=1\r\nTOGLI=x\r\n");
    const QString a = dir.write("a.ini", beforeA);
    const QString b = dir.write("b.ini", "[T]\r\nJ=1\r\n");
    {
        // Changes to both files are held from here on. For a.ini, K goes from 1 to 2 and then 4,
        // section NUOVA is added and TOGLI removed.
        ini::Batch batch;
        EXPECT_TRUE(ini::writeString(a, "S", "K", "2"));
        EXPECT_TRUE(ini::writeString(a, "NUOVA", "N", "3"));
        EXPECT_TRUE(ini::removeKey(a, "S", "TOGLI"));
        EXPECT_TRUE(ini::writeString(b, "T", "J", "1"));
        {
            ini::Batch inner;
            EXPECT_TRUE(ini::writeString(a, "S", "K", "4"));
            // Finishing the inner batch reports no failures and writes nothing yet, as the
            // unchanged bytes of a.ini show; its change passes to the outer batch.
            EXPECT_TRUE(inner.finish().empty());
        }
        // Held, yet read back by this thread.
        EXPECT_EQ(contents(a), beforeA);
        EXPECT_EQ(ini::readString(a, "S", "K"), "4");
        EXPECT_FALSE(ini::rawValue(a, "S", "TOGLI").has_value());
        // What another program writes meanwhile stays under the held changes.
        rewriteInPlace(b, "[T]\r\nJ=1\r\nALTRO=7\r\n");
        EXPECT_TRUE(batch.finish().empty());
    }
    EXPECT_EQ(contents(a), QByteArray("[S]\r\nK=4\r\n[NUOVA]\r\nN=3\r\n"));
    EXPECT_EQ(contents(b), QByteArray("[T]\r\nJ=1\r\nALTRO=7\r\n"));
}

TEST(IniFile, ABatchThatCannotBeWrittenNamesTheFileAndKeepsIt)
{
    testsupport::TempDir dir;
    const QByteArray before("[S]\r\nK=1\r\n");
    const QString path = dir.write("t.ini", before);
    // A single failed rewrite may be refused more than once, so its count is measured first and
    // serves as the yardstick for the batch.
    int oneRewrite = 0;
    {
        testsupport::DiscoPieno full(dir.path());
        EXPECT_FALSE(ini::writeString(path, "S", "K", "2"));
        oneRewrite = full.rifiutate();
    }
    ASSERT_GT(oneRewrite, 0);
    std::vector<ini::Batch::Failure> failures;
    {
        testsupport::DiscoPieno full(dir.path());
        // Declared after the disk limit, the batch is destroyed before it, so the limit still
        // holds while the batch ends.
        ini::Batch batch;
        // Held writes succeed even on a full disk; the failure comes out when the batch finishes,
        // in a list naming file and reason.
        EXPECT_TRUE(ini::writeString(path, "S", "K", "2"));
        EXPECT_TRUE(ini::writeString(path, "S", "L", "3"));
        failures = batch.finish();
        EXPECT_EQ(full.rifiutate(), oneRewrite) << "one rewrite tried";
    }
    // Two changes to one file make one failure, since the file is rewritten as a whole.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].file, path);
    EXPECT_FALSE(failures[0].reason.isEmpty());
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(ini::readString(path, "S", "K"), "1") << "nothing held once the batch ended";
}
