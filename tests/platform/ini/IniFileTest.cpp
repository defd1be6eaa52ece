#include "platform/ini/IniFile.h"
#include "support/DiscoPieno.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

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
        const QString path = dir.write(QStringLiteral("t.ini"), QByteArray("[PATH]\r\n") + c.line + "\r\n");
        EXPECT_EQ(ini::readString(path, QStringLiteral("PATH"), QStringLiteral("FILE")),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(IniFile, NamesMatchWithoutCaseAndFirstOccurrenceWins)
{
    testsupport::TempDir dir;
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
    EXPECT_EQ(ini::readString(path, "", "orphan"), "");
    EXPECT_FALSE(ini::rawValue(path, "STAMPA", "ZOOM").has_value());
    EXPECT_FALSE(ini::rawValue(dir.file("missing.ini"), "STAMPA", "TIPO").has_value());
    EXPECT_EQ(ini::readString(dir.file("missing.ini"), "STAMPA", "TIPO"), "");
}

TEST(IniFile, LongValuesComeBackWhole)
{
    testsupport::TempDir dir;
    const QString path = dir.file("t.ini");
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

    ASSERT_TRUE(ini::writeString(path, "base", "OPERATORE", "OP1"));
    ASSERT_TRUE(ini::writeString(path, "STAMPA", "TIPO", "V"));
    ASSERT_TRUE(ini::writeString(path, "Base", "posiz", ""));
    EXPECT_EQ(contents(path), QByteArray("[BASE]\r\nPOSIZ=\r\nOPERATORE=OP1\r\n[STAMPA]\r\nTIPO=V\r\n"));
}

TEST(IniFile, NewKeyGoesAfterTheSectionsLastLineAndLineEndingsAreKept)
{
    testsupport::TempDir dir;
    const QString path = dir.write("t.ini", "[A]\n; note\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(ini::writeString(path, "a", "z", "9"));
    EXPECT_EQ(contents(path), QByteArray("[A]\n; note\nx=1\nz=9\n\n[B]\ny=2\n"));
}

TEST(IniFile, RemovingAKeyLeavesTheOthers)
{
    testsupport::TempDir dir;
    const QString path = dir.write("t.ini", "[Calcolat]\r\nHANDLE=123\r\nDITTA=01\r\n");
    ASSERT_TRUE(ini::removeKey(path, "CALCOLAT", "ditta"));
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

    const QString utf8 = dir.write("utf8.ini", "[X]\nA=citt\xC3\xA0\n");
    EXPECT_EQ(ini::readString(utf8, "X", "A"), QStringLiteral("città"));
    ASSERT_TRUE(ini::writeString(utf8, "X", "B", QStringLiteral("è")));
    EXPECT_EQ(contents(utf8), QByteArray("[X]\nA=citt\xC3\xA0\nB=\xC3\xA8\n"));

    const QString bom = dir.write("bom.ini", "\xEF\xBB\xBF[X]\r\nA=\xC3\xA8\r\n");
    EXPECT_EQ(ini::readString(bom, "x", "a"), QStringLiteral("è"));

    // A character code page 1252 cannot hold is not lost: the file becomes UTF-8.
    ASSERT_TRUE(ini::writeString(old, "X", "C", QStringLiteral("Ł")));
    EXPECT_EQ(ini::readString(old, "X", "A"), QStringLiteral("città €"));
    EXPECT_EQ(ini::readString(old, "X", "C"), QStringLiteral("Ł"));
}

TEST(IniFile, WriteIntoAMissingFolderFailsWithoutSideEffects)
{
    testsupport::TempDir dir;
    EXPECT_FALSE(ini::writeString(dir.file("no/such/folder/t.ini"), "S", "K", "V"));
}

TEST(IniFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    testsupport::TempDir dir;
    const QByteArray before("[BASE]\r\nPOSIZ=1\r\nOPERATORE=OP1\r\n");
    const QString path = dir.write("t.ini", before);
    for (const std::size_t room : {std::size_t(0), std::size_t(10)}) {
        SCOPED_TRACE(room);
        QString why;
        {
            testsupport::DiscoPieno full(dir.path(), room);
            EXPECT_FALSE(ini::writeString(path, "BASE", "POSIZ", "2", &why));
            EXPECT_FALSE(ini::removeKey(path, "BASE", "OPERATORE"));
            EXPECT_GT(full.rifiutate(), 0);
        }
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(contents(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.ini"})
            << "nothing left under a temporary name";
    }
}

TEST(IniFile, AValueIsOneLine)
{
    testsupport::TempDir dir;
    const QString path = dir.write("t.ini", "[S]\r\nA=1\r\n");
    ASSERT_TRUE(ini::writeString(path, "S", "A", "uno\r\n[ALTRA]\rB=2\nC=3"));
    EXPECT_EQ(contents(path), QByteArray("[S]\r\nA=uno [ALTRA] B=2 C=3\r\n"));
    EXPECT_FALSE(ini::rawValue(path, "ALTRA", "B").has_value());
    EXPECT_FALSE(ini::rawValue(path, "S", "C").has_value());
}
