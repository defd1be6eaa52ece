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

TEST(CsvFile, ARecordHasNoSeparatorAfterItsLastField)
{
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

TEST(CountedLines, FieldsJoinedInCp1252WithCrLfAndOneRecordPerLine)
{
    struct Caso {
        QStringList fields;
        QByteArray bytes;
    };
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
    const QList<QByteArray> linee = righe.bytes().split('\n');
    ASSERT_EQ(linee.size(), 401); // the last CR LF leaves an empty tail
    EXPECT_EQ(linee[0], QByteArray("Cliente;12;Nome con a capo\r"));
    EXPECT_EQ(linee[1], QByteArray("\"totali; con punto e virgola\";1\r"));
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
    f.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Saldi.csv")});
    const sheet::CsvResult r = righe.write(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), righe.bytes());
}
