#include "platform/sheet/CsvFile.h"
#include "support/DiscoPieno.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using sheet::csvLine;

TEST(CsvFile, FieldsEndWithSemicolonsAndAwkwardOnesAreQuoted)
{
    struct Caso {
        QStringList fields;
        QByteArray bytes;
    };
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
    int persi = 0;
    EXPECT_EQ(csvLine({QStringLiteral("Ω?")}, &persi), QByteArray("??;\r\n"));
    EXPECT_EQ(persi, 1) << "only the character cp1252 lacks counts, not the question mark";
}

TEST(CsvFile, WritesThroughATemporaryNameAndReplacesTheOldFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("EXPProva.csv"));
    dir.write(QStringLiteral("EXPProva.csv"), "vecchio contenuto che non deve restare");
    const sheet::CsvResult r = sheet::writeCsv(path, {{QStringLiteral("A")}, {QStringLiteral("è")}});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A;\r\n\xe8;\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("EXPProva.csv")});
}

TEST(CsvFile, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("manca/EXPProva.csv"));
    const sheet::CsvResult r = sheet::writeCsv(path, {{QStringLiteral("A")}});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(CsvFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("EXPProva.csv"), "vecchio;\r\n");
    sheet::CsvResult r;
    {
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
