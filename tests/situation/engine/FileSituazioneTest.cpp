/*
 * Checks the stored form of a client situation: how it becomes bytes, how those bytes are read
 * back, and how its files are named, listed and replaced on disk. Encoding and decoding are tried
 * in memory first, then through real files in a temporary folder. The file goes from title to
 * heading, grid geometry, an optional alignment line and then the rows, and the reader depends on
 * that order. Client code, end date and short name make up the file name, and the listing works
 * back from it.
 */
#include "situation/engine/FileSituazione.h"
#include "platform/vb/Date.h"
#include "support/DiscoPieno.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace nivaro;

namespace
{

// The tests pass dates as whole day numbers, the form the file functions take.
std::int32_t giorno(int anno, int mese, int g)
{
    return static_cast<std::int32_t>(vb::DateSerial(anno, mese, g).day());
}

// The sample most tests start from. It has text outside ASCII, an empty last cell and an amount
// with leading blanks, which are the things a careless writer or reader would lose.
SituazioneSalvata esempio()
{
    SituazioneSalvata s;
    // The outer blanks are there to be trimmed: the title is written and read back without them.
    s.titolo = QStringLiteral("  SITUAZIONE DEL CLIENTE ROSSI  ");
    s.testata = {QStringLiteral("123"),        QStringLiteral("ROSSI MARIO"), QStringLiteral("1/1/2005"),
                 QStringLiteral("31/12/2005"), QStringLiteral("15/6/2005"),   QStringLiteral("1"),
                 QStringLiteral("0"),          QStringLiteral("Netto")};
    s.colonne = 3;
    s.colonneFisse = 1;
    s.larghezze = {1200, 1500, 900};
    // There is one alignment for each column that is not fixed: 3 columns less 1 fixed leaves 2.
    s.allineamenti = std::vector<int>{1, 7};
    s.righe = {{QStringLiteral("MANDATO"), QStringLiteral("DESCRIZIONE"), QStringLiteral("SALDO")},
               {QStringLiteral("A001"), QStringLiteral("Fondo più sicuro"), QStringLiteral("   1.234,56")},
               {QStringLiteral("A002"), QStringLiteral("Obbligazioni €"), QStringLiteral("")}};
    return s;
}

TEST(FileSituazione, BytesAreCp1252WithCrLfAndEveryFieldTerminated)
{
    // The third line holds the column count, the fixed columns and the widths; the fourth starts
    // with "#". The title is the one line without a closing ";". In code page 1252 the accented
    // letter is byte F9 and the euro sign byte 80, and the empty last cell still gets its
    // terminator, hence ";;".
    const QByteArray atteso = QByteArray("SITUAZIONE DEL CLIENTE ROSSI\r\n"
                                         "123;ROSSI MARIO;1/1/2005;31/12/2005;15/6/2005;1;0;Netto;\r\n"
                                         "3;1;1200;1500;900;\r\n"
                                         "#;1;7;\r\n"
                                         "MANDATO;DESCRIZIONE;SALDO;\r\n"
                                         "A001;Fondo pi\xf9 sicuro;   1.234,56;\r\n"
                                         "A002;Obbligazioni \x80;;\r\n");
    EXPECT_EQ(CodificaSituazione(esempio()), atteso);
}

TEST(FileSituazione, PensionFileHasNoAlignmentLine)
{
    SituazioneSalvata s = esempio();
    // Resetting the optional leaves out the whole line, not just its values.
    s.allineamenti.reset();
    const QByteArray b = CodificaSituazione(s);
    EXPECT_FALSE(b.contains("#;"));
    const LetturaSituazione l = DecodificaSituazione(b);
    ASSERT_TRUE(l.completa);
    // The reader tells the cases apart by the "#" mark: without it the line after the geometry is
    // already the grid header, and the alignments have no value rather than an empty list.
    EXPECT_FALSE(l.situazione.allineamenti.has_value());
    EXPECT_EQ(l.situazione.righe.size(), 3u);
}

TEST(FileSituazione, WriterReaderRoundTrip)
{
    testsupport::TempDir dir;
    const SituazioneSalvata s = esempio();
    // The short name is given in lower case and ends up in upper case. The name is the kind SxC,
    // client 123 padded to 000123, the date as 051231, then A1.
    const RisultatoScrittura w = ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123,
                                                  giorno(2005, 12, 31), QStringLiteral("a1"), s);
    // On failure the reason given by the writer is printed, as the result code alone would not
    // show it.
    ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto) << w.errore.toStdString();
    EXPECT_TRUE(w.percorso.endsWith(QLatin1String("/SxC000123051231A1.csv")));

    QFile f(w.percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const LetturaSituazione l = DecodificaSituazione(f.readAll());
    ASSERT_TRUE(l.completa);
    const SituazioneSalvata &r = l.situazione;
    EXPECT_EQ(r.titolo, QStringLiteral("SITUAZIONE DEL CLIENTE ROSSI"));
    EXPECT_EQ(r.testata, s.testata);
    EXPECT_EQ(r.colonne, 3);
    EXPECT_EQ(r.colonneFisse, 1);
    EXPECT_EQ(r.larghezze, s.larghezze);
    EXPECT_EQ(r.allineamenti, s.allineamenti);
    // The cells come back exactly, with the leading blanks of the amount; only the title was
    // trimmed.
    EXPECT_EQ(r.righe, s.righe);
}

TEST(FileSituazione, SemicolonAndLineBreakInACellKeepTheColumns)
{
    SituazioneSalvata s = esempio();
    // A ";" would open a new column and a line break a new row. The first is written as a comma
    // and each of CR and LF as one blank, so CR LF leaves two. The original characters do not come
    // back, but the cells stay in their columns.
    s.righe[1][1] = QStringLiteral("Fondo; classe A\r\nbis");
    s.titolo = QStringLiteral("RIGA\nDOPPIA");
    const LetturaSituazione l = DecodificaSituazione(CodificaSituazione(s));
    ASSERT_TRUE(l.completa);
    EXPECT_EQ(l.situazione.titolo, QStringLiteral("RIGA DOPPIA"));
    ASSERT_EQ(l.situazione.righe.size(), 3u);
    EXPECT_EQ(l.situazione.righe[1],
              (std::vector<QString>{QStringLiteral("A001"), QStringLiteral("Fondo, classe A  bis"),
                                    QStringLiteral("   1.234,56")}));
}

TEST(FileSituazione, ReaderTakesMissingFieldsAsEmptyAndIgnoresExtraOnes)
{
    // The heading has two fields, the geometry says two columns, and the last row has four. The
    // line "solo" has no ";" at all.
    const QByteArray b("TITOLO\r\n"
                       "1;NOME;\r\n"
                       "2;0;500;600;\r\n"
                       "H1;H2;\r\n"
                       "solo\r\n"
                       "a;b;c;d;\r\n");
    const LetturaSituazione l = DecodificaSituazione(b);
    ASSERT_TRUE(l.completa);
    EXPECT_EQ(l.situazione.testata[kTestataNome], QStringLiteral("NOME"));
    // Heading fields the line does not have read as empty, so an older or shorter heading is no
    // error.
    EXPECT_EQ(l.situazione.testata[kTestataNettoLordo], QString());
    // The line after the geometry has no "#", so it is taken as the grid header.
    EXPECT_FALSE(l.situazione.allineamenti);
    ASSERT_EQ(l.situazione.righe.size(), 3u);
    // A field not followed by ";" cannot be read.
    EXPECT_EQ(l.situazione.cella(1, 0), QString());
    EXPECT_EQ(l.situazione.cella(1, 1), QString());
    // The geometry has two columns, so "c" and "d" are dropped.
    EXPECT_EQ(l.situazione.righe[2], (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(FileSituazione, BlankLinesAreNoRowsAndAHugeFileIsNotRead)
{
    // 255 columns, then 64 KB of blank lines: no grid writes one, so none is a row.
    QByteArray geometria("255;0;");
    // One width for each declared column; 255 is the largest count the reader accepts, as 256 is
    // refused further down.
    for (int c = 0; c < 255; ++c)
        geometria += "100;";
    QByteArray b = "T\r\n1;\r\n" + geometria + "\r\nH1;H2;\r\n";
    // The number of CR LF pairs that fill 64 KB: 65536 / 2 = 32768.
    const int vuote = 64 * 1024 / 2;
    // Twice as many LF are made, then each pair is turned into one CR LF, so the size stays at
    // 65536 bytes.
    b += QByteArray(2 * vuote, '\n').replace("\n\n", "\r\n");
    // After the row "x;y;" come a line of blanks and a lone LF, neither of which may become a row.
    // The lone ";" does make one, with a single empty cell, and the stray CR before it does not
    // show up in that cell.
    b += "x;y;\r\n  \r\n\n\r;\r\n";
    const LetturaSituazione l = DecodificaSituazione(b);
    ASSERT_TRUE(l.completa);
    const SituazioneSalvata &s = l.situazione;
    ASSERT_EQ(s.righe.size(), 3u);
    EXPECT_EQ(s.cella(0, 1), QStringLiteral("H2"));
    EXPECT_EQ(s.cella(1, 1), QStringLiteral("y"));
    // A row keeps just the cells its line had. `cella` answers with an empty text for the columns
    // after them, so callers need not check the length.
    EXPECT_EQ(s.cella(1, 2), QString());
    EXPECT_EQ(s.righe[2], std::vector<QString>{QString()}) << "a line of empty cells is a row";

    testsupport::TempDir dir;
    // The same bytes through a file must give the same rows, and about 64 KB is still within the
    // size limit.
    const QString normale = dir.write(QStringLiteral("SxC000123051231A.csv"), b);
    const FileSituazioneLetto letto = LeggiFileSituazione(normale);
    EXPECT_TRUE(letto.aperto);
    EXPECT_FALSE(letto.troppoGrande);
    EXPECT_EQ(letto.lettura.situazione.righe.size(), s.righe.size());

    const QString grande =
        dir.write(QStringLiteral("SxC000123051231B.csv"), b + QByteArray(kMaxByteSituazione, ';'));
    // The padding alone is as long as the limit, so together with the earlier content the file is
    // over it. It is reported as too large and no row is handed over.
    const FileSituazioneLetto troppo = LeggiFileSituazione(grande);
    EXPECT_TRUE(troppo.troppoGrande);
    EXPECT_TRUE(troppo.lettura.situazione.righe.empty());
    EXPECT_EQ(MessaggioTroppoGrande(grande),
              QStringLiteral("IL FILE \n") + grande.toUpper() + QStringLiteral("\nE' TROPPO GRANDE!"));
    // A missing file is told apart from a too large one by `aperto`.
    EXPECT_FALSE(LeggiFileSituazione(dir.file(QStringLiteral("manca.csv"))).aperto);
}

// A text a spreadsheet would run (or read as quoted) goes behind an apostrophe, as every export
// writes it; the reader takes it back, and a text written before that reads as it always did.
TEST(FileSituazione, FormulasAreWrittenAsTextAndReadBackAsTheyWere)
{
    // Each pair is a cell text and the form it takes in the file. Signs in front of a plain
    // number, such as "-5" or "-1.234,56", stay bare so that amounts remain numbers, while "-1+1"
    // is protected. A text that already looks protected, like "'=1", gets one more apostrophe;
    // otherwise the reader would take away one that belongs to it.
    const struct {
        const char *testo;
        const char *scritto;
    } casi[] = {
        {"=1+2*3", "'=1+2*3"},
        {"+1+1", "'+1+1"},
        {"-1+1", "'-1+1"},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"\"=1\"", "'\"=1\""},
        {"\"", "'\""},
        {"'=1", "''=1"},
        {"''+1", "''+1"}, // a number behind the apostrophes
        {"''-2+2", "'''-2+2"},
        {"'", "'"},
        {"'ABC", "'ABC"},
        {"-5", "-5"},
        {"-1.234,56", "-1.234,56"},
        {"-", "-"},
        {"=", "'="},
        {"A=1", "A=1"},
        {"=A;B", "'=A,B"},
        {"", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const QString testo = QString::fromLatin1(c.testo);
        EXPECT_EQ(TestoCampo(testo), QString::fromLatin1(c.scritto));
        // Reading undoes the protection but not the replaced ";", so the expected text has commas
        // in those places.
        EXPECT_EQ(TestoLetto(TestoCampo(testo)), QString(testo).replace(QLatin1Char(';'), QLatin1Char(',')));
    }
    // Files written before: only a text that reads as protected loses its apostrophe.
    for (const char *vecchio : {"=1+2*3", "'ABC", "'", "-5", "@", "x'=1"})
        EXPECT_EQ(TestoLetto(QString::fromLatin1(vecchio)), QString::fromLatin1(vecchio)) << vecchio;

    SituazioneSalvata s = esempio();
    s.titolo = QStringLiteral("=TITOLO");
    s.testata[kTestataNome] = QStringLiteral("=1+2*3");
    // Adds a NUL, an escape and a bell after the formula. They must vanish from the output without
    // disturbing the protection of what stands before them.
    s.righe[1][1] = QStringLiteral("@SUM(A1)") + QChar(0) + QStringLiteral("\x1b\a");
    s.righe[2][1] = QStringLiteral("'=1");
    int persi = 0;
    // The second argument receives the number of characters the code page could not hold.
    const QByteArray b = CodificaSituazione(s, &persi);
    EXPECT_EQ(persi, 0) << "control characters are dropped, not counted";
    // The protection covers the title and the heading as well as the grid cells.
    EXPECT_TRUE(b.startsWith("'=TITOLO\r\n123;'=1+2*3;")) << b.toStdString();
    EXPECT_TRUE(b.contains("\r\nA001;'@SUM(A1);")) << b.toStdString();
    const LetturaSituazione l = DecodificaSituazione(b);
    ASSERT_TRUE(l.completa);
    EXPECT_EQ(l.situazione.titolo, QStringLiteral("=TITOLO"));
    EXPECT_EQ(l.situazione.testata[kTestataNome], QStringLiteral("=1+2*3"));
    EXPECT_EQ(l.situazione.cella(1, 1), QStringLiteral("@SUM(A1)"));
    // The extra apostrophe added by the writer is removed and the cell's own one stays.
    EXPECT_EQ(l.situazione.cella(2, 1), QStringLiteral("'=1"));

    // What code page 1252 has no place for is counted for the caller to say.
    s.righe[1][1] = QStringLiteral("Fondo \U0001F600 \u4E2D?");
    testsupport::TempDir dir;
    const RisultatoScrittura w = ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123,
                                                  giorno(2005, 12, 31), QStringLiteral("A"), s);
    // Characters that cannot be written do not stop the save; the file is stored and the loss is
    // reported beside it.
    ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto);
    // The emoji counts once although it takes two UTF-16 units, and the Chinese character makes
    // the second. The question mark is real text and is not counted.
    EXPECT_EQ(w.nonScrivibili, 2);
}

// The grid the viewer fills holds every column of every row: a file may not give it more cells
// than kMaxCelleSituazione.
TEST(FileSituazione, AFileOfTooManyCellsIsNotRead)
{
    // One column, a middling count and the largest count allowed: the limit is on rows times
    // columns, so the number of rows that fit changes with the width.
    for (const int colonne : {1, 40, 255}) {
        SCOPED_TRACE(colonne);
        QByteArray b = "T\r\n1;\r\n" + QByteArray::number(colonne) + ";0;" +
                       QByteArray("9;").repeated(colonne) + "\r\nH;\r\n";
        // The division rounds down, so this many rows fit and one more goes over the limit for
        // each of the three widths.
        const std::int64_t righe = kMaxCelleSituazione / colonne;
        // Starts at 1 because the header "H;" already counts as a row. Each added line has a
        // single cell, yet it weighs as a full row of `colonne` cells.
        for (std::int64_t r = 1; r < righe; ++r)
            b += ";\r\n";
        LetturaSituazione l = DecodificaSituazione(b);
        EXPECT_TRUE(l.completa);
        EXPECT_FALSE(l.troppeCelle);
        EXPECT_EQ(std::int64_t(l.situazione.righe.size()), righe);
        // One row beyond the limit makes the reading incomplete and drops the rows already read,
        // rather than showing a shortened grid that looks whole.
        l = DecodificaSituazione(b + "x;\r\n");
        EXPECT_FALSE(l.completa);
        EXPECT_TRUE(l.troppeCelle);
        EXPECT_TRUE(l.situazione.righe.empty());
    }
}

TEST(FileSituazione, ReaderStopsAtTheFirstBreakKeepingWhatItRead)
{
    // The two flags say how far the reading got: whether the heading line and the geometry line
    // were read.
    struct Caso {
        const char *nome;
        QByteArray dati;
        bool testata, geometria;
    };
    // The geometry is refused with no columns, with as many fixed columns as columns (2 of 2) and
    // with 256 columns. In those cases the heading is still kept. A file that ends before the grid
    // header is incomplete too, even with an alignment line.
    const Caso casi[] = {
        {"empty", QByteArray(), false, false},
        {"title only", QByteArray("T\r\n"), false, false},
        {"no geometry", QByteArray("T\r\n1;2;3;4;5;6;7;8;\r\n"), true, false},
        {"no columns", QByteArray("T\r\n1;\r\n0;0;\r\nH;\r\n"), true, false},
        {"fixed not below count", QByteArray("T\r\n1;\r\n2;2;10;10;\r\nH;H;\r\n"), true, false},
        {"too many columns", QByteArray("T\r\n1;\r\n256;0;\r\nH;\r\n"), true, false},
        {"no header", QByteArray("T\r\n1;\r\n1;0;10;\r\n"), true, true},
        {"alignment but no header", QByteArray("T\r\n1;\r\n2;1;10;10;\r\n#;7;\r\n"), true, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const LetturaSituazione l = DecodificaSituazione(c.dati);
        // None of these files is complete and none gives a row, but the caller can still use the
        // heading when its flag is set.
        EXPECT_FALSE(l.completa);
        EXPECT_EQ(l.testataLetta, c.testata);
        EXPECT_EQ(l.geometriaLetta, c.geometria);
        EXPECT_TRUE(l.situazione.righe.empty());
    }
}

TEST(FileSituazione, FileNames)
{
    struct Caso {
        const char *nome;
        TipoSituazione tipo;
        std::int32_t cliente;
        QString breve;
        // No value means that the name is refused, not that it was corrected into something else.
        std::optional<QString> atteso;
    };
    const std::int32_t fine = giorno(2005, 12, 31);
    // The short name is trimmed and put in upper case; letters, digits, "_" and "-" pass, as in
    // AB_-9. Separators, a colon, an inner blank, an accented letter and a length of eight are
    // refused, so the short name cannot lead to another folder. The client is padded to six
    // digits, a seven-digit code goes in whole, and code 0 is refused.
    const Caso casi[] = {
        {.nome = "short name",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("A1"),
         .atteso = QStringLiteral("SxC000123051231A1.csv")},
        {.nome = "empty short name",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QString(),
         .atteso = QStringLiteral("SxC000123051231.csv")},
        {.nome = "blank short name",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("   "),
         .atteso = QStringLiteral("SxC000123051231.csv")},
        {.nome = "upper case, trimmed",
         .tipo = TipoSituazione::FondiPensione,
         .cliente = 45,
         .breve = QStringLiteral(" ab_-9 "),
         .atteso = QStringLiteral("SfP000045051231AB_-9.csv")},
        {.nome = "seven-digit code",
         .tipo = TipoSituazione::Cliente,
         .cliente = 1234567,
         .breve = QStringLiteral("X"),
         .atteso = QStringLiteral("SxC1234567051231X.csv")},
        {.nome = "parent folder",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("..\\A"),
         .atteso = std::nullopt},
        {.nome = "slash",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("../A"),
         .atteso = std::nullopt},
        {.nome = "reserved character",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("A:B"),
         .atteso = std::nullopt},
        {.nome = "inner blank",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("A B"),
         .atteso = std::nullopt},
        {.nome = "accented letter",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("CITTÀ"),
         .atteso = std::nullopt},
        {.nome = "eight characters",
         .tipo = TipoSituazione::Cliente,
         .cliente = 123,
         .breve = QStringLiteral("ABCDEFGH"),
         .atteso = std::nullopt},
        {.nome = "no client",
         .tipo = TipoSituazione::Cliente,
         .cliente = 0,
         .breve = QStringLiteral("A"),
         .atteso = std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NomeFileSituazione(c.tipo, c.cliente, fine, c.breve), c.atteso);
    }
}

TEST(FileSituazione, WriterRefusesWhatItCannotWriteAndKeepsThePreviousFile)
{
    testsupport::TempDir dir;
    const std::int32_t fine = giorno(2005, 12, 31);
    SituazioneSalvata s = esempio();

    // The name is checked before anything is created, so the folder must still be empty.
    EXPECT_EQ(
        ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123, fine, QStringLiteral("..\\X"), s).esito,
        EsitoFileSituazione::NomeNonValido);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    SituazioneSalvata corta = s;
    // Leaves the header and one row, which is not enough to store; the three rows of the full
    // sample are accepted further down.
    corta.righe.pop_back();
    EXPECT_EQ(ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123, fine, QString(), corta).esito,
              EsitoFileSituazione::NienteDaMemorizzare);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A missing folder is not created: it is a write error with a reason.
    const RisultatoScrittura mancante =
        ScriviSituazione(dir.file(QStringLiteral("manca")), TipoSituazione::Cliente, 123, fine, QString(), s);
    EXPECT_EQ(mancante.esito, EsitoFileSituazione::ErroreScrittura);
    EXPECT_FALSE(mancante.errore.isEmpty());

    // Storing twice under one name keeps the second file only.
    ASSERT_EQ(ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123, fine, QStringLiteral("A"), s).esito,
              EsitoFileSituazione::Scritto);
    s.titolo = QStringLiteral("SECONDA");
    // "a" becomes "A", so this is the name already on disk. The second save replaces that file and
    // does not add another.
    const RisultatoScrittura w =
        ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123, fine, QStringLiteral("a"), s);
    ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SxC000123051231A.csv")});
    QFile f(w.percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("SECONDA\r\n"));
}

TEST(FileSituazione, AFullDiskKeepsThePreviousFileAndSaysWhy)
{
    testsupport::TempDir dir;
    const std::int32_t fine = giorno(2005, 12, 31);
    const QString nome = QStringLiteral("SxC000123051231A.csv");
    // The earlier file has content the writer would never produce from the sample, so any
    // overwrite would show.
    const QString percorso = dir.write(nome, "VECCHIA\r\n");
    RisultatoScrittura w;
    {
        // The simulated full disk lasts for this block alone. It has to end before the checks,
        // which read the folder again.
        testsupport::DiscoPieno pieno(dir.path());
        w = ScriviSituazione(dir.path(), TipoSituazione::Cliente, 123, fine, QStringLiteral("A"), esempio());
    }
    EXPECT_EQ(w.esito, EsitoFileSituazione::ErroreScrittura);
    EXPECT_FALSE(w.errore.isEmpty());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("VECCHIA\r\n"));
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
}

TEST(FileSituazione, ListingIsNewestFirstAndOnlyTheClientsFilesOfTheKind)
{
    testsupport::TempDir dir;
    // Four of these belong to client 123 and this kind, one of them with prefix and extension in
    // the other case. The rest differ in one thing each: another kind, another client, no date,
    // month 13, another extension, a date cut short, a seven-digit code.
    for (const char *nome :
         {"SxC000123051231A1.csv", "SxC000123060115.csv", "sxc000123060115b.CSV", "SxC000123050101ZZ.csv",
          "SfP000123070101.csv", "SxC000124070101.csv", "SxC000123.csv", "SxC000123051331.csv",
          "SxC000123051231A1.txt", "SxC0001230512.csv", "SxC1000123070101.csv"})
        dir.write(QString::fromLatin1(nome), "x");

    const std::vector<VoceSituazione> voci = ElencaSituazioni(dir.path(), TipoSituazione::Cliente, 123);
    std::vector<QString> testi;
    for (const VoceSituazione &v : voci)
        testi.push_back(v.voce);
    // The newest date comes first. On 15/01/06 the entry B stands before the one without a short
    // name, so equal dates are in descending order of name.
    EXPECT_EQ(testi,
              (std::vector<QString>{QStringLiteral("15/01/06 - B"), QStringLiteral("15/01/06 - "),
                                    QStringLiteral("31/12/05 - A1"), QStringLiteral("01/01/05 - ZZ")}));
    ASSERT_EQ(voci.size(), 4u);
    // The entry keeps the name as it is on disk.
    EXPECT_TRUE(voci[0].percorso.endsWith(QLatin1String("/sxc000123060115b.CSV")));
    EXPECT_EQ(voci[1].nomeBreve, QString());

    // The seven-digit file left out above is found under its own code, 1000123.
    const std::vector<VoceSituazione> sette = ElencaSituazioni(dir.path(), TipoSituazione::Cliente, 1000123);
    ASSERT_EQ(sette.size(), 1u);
    EXPECT_EQ(sette[0].voce, QStringLiteral("01/01/07 - "));

    const std::vector<VoceSituazione> fondi =
        ElencaSituazioni(dir.path(), TipoSituazione::FondiPensione, 123);
    ASSERT_EQ(fondi.size(), 1u);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ElencaSituazioni(dir.file(QStringLiteral("manca")), TipoSituazione::Cliente, 123).empty());
}

TEST(FileSituazione, ListingMatchesTheWholeClientCode)
{
    // "SxC1234567101015X.csv" is client 1234567 on 15/10/10, short name X, and reads as well as
    // client 123456 on 01/01/71, short name 5X: the heading says whose it is.
    testsupport::TempDir dir;
    // The first field of the heading line holds the client code, which settles names that can be
    // split in two ways.
    dir.write(QStringLiteral("SxC1234567101015X.csv"), "T\r\n1234567;ROSSI;\r\n");
    dir.write(QStringLiteral("SxC1234560101015Y.csv"), "T\r\n123456;BIANCHI;\r\n");
    dir.write(QStringLiteral("SxC123456051231Z.csv"), "T\r\n123456;BIANCHI;\r\n");
    // Lists the entries of one client as texts, so each expectation fits on a line.
    auto voci = [&](std::int32_t cliente) {
        std::vector<QString> testi;
        for (const VoceSituazione &v : ElencaSituazioni(dir.path(), TipoSituazione::Cliente, cliente))
            testi.push_back(v.voce);
        return testi;
    };
    // The file with Y could be client 1234560 on 15/10/10, but its heading says 123456. It is
    // therefore listed here as 01/01/01 with short name 5Y, and client 1234560 gets nothing.
    EXPECT_EQ(voci(123456),
              (std::vector<QString>{QStringLiteral("31/12/05 - Z"), QStringLiteral("01/01/01 - 5Y")}));
    EXPECT_EQ(voci(1234567), (std::vector<QString>{QStringLiteral("15/10/10 - X")}));
    EXPECT_EQ(voci(1234560), std::vector<QString>{});
    // A heading that says nothing leaves the name as it reads.
    dir.write(QStringLiteral("SxC1234567101015X.csv"), "");
    // With its content gone the X file can no longer be ruled out, so it joins the two entries
    // already listed.
    EXPECT_EQ(voci(123456).size(), 3u);
}

TEST(FileSituazione, StoredAlignmentCodes)
{
    // The stored codes come down to three values: 0, 1, 2 and 9 become 1, 4 stays 4, and 6, 7, 8
    // and 12 become 7. The 9 is worth noting, as it lies between codes that give 7.
    const std::pair<int, int> casi[] = {{0, 1}, {1, 1}, {2, 1}, {4, 4}, {6, 7},
                                        {7, 7}, {8, 7}, {9, 1}, {12, 7}};
    for (const auto &[codice, atteso] : casi)
        EXPECT_EQ(AllineamentoSalvato(codice), atteso) << codice;
}

TEST(FileSituazione, DeletionQuestion)
{
    // Only the entry text and the short name are filled in; the question needs no path.
    VoceSituazione v;
    v.voce = QStringLiteral("31/12/05 - A1");
    v.nomeBreve = QStringLiteral("A1");
    // The date is the part of the entry before " - ", so "31/12/05 - A1" gives 31/12/05, and the
    // short name appears in quotes ahead of it.
    EXPECT_EQ(DomandaEliminazione(v),
              QStringLiteral("CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n              'A1'  del  31/12/05"));
}

} // namespace
