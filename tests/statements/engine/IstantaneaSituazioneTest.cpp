/*
 * Covers storing the situation shown on screen, header boxes plus grid, as a semicolon-separated
 * file and reading it back. memorizza passes the client, the date and a typed suffix, from which
 * the file name is built; the tests then look at the result code, the files in the temporary
 * folder and their bytes. The grid export is a separate path with its own rules for name and
 * cells.
 */
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "platform/vb/Date.h"
#include "statements/engine/IstantaneaSituazione.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

std::int32_t giorno(int a, int m, int g)
{
    return std::int32_t(vb::DateSerial(a, m, g).day());
}

// A grid of three columns (the first fixed), a heading row, a mandate row and the total row;
// client 42 from 01/01/2005 to 31/12/2005, a visit typed, marriage off, closed mandates shown.
class IstantaneaSituazioneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        v.titolo = QStringLiteral(" SIT. MANDATI ");
        v.txt = {QString(),
                 QStringLiteral("42 "),
                 QStringLiteral("ROSSI MARIO "),
                 QStringLiteral("01"),
                 QStringLiteral("01"),
                 QStringLiteral("2005"),
                 QStringLiteral("31"),
                 QStringLiteral("12"),
                 QStringLiteral("2005"),
                 QStringLiteral(" 5"),
                 QStringLiteral("03"),
                 QStringLiteral("2006")};
        v.chiusi = true;
        v.nettoLordo = QStringLiteral("Netto");
        g.righe = 3;
        g.colonne = 3;
        g.righeFisse = 1;
        g.colonneFisse = 1;
        g.testi = {{QString(), QStringLiteral("Prodotto"), QStringLiteral("Saldo")},
                   {QStringLiteral("M1"), QStringLiteral("FONDO;UNO"), QStringLiteral("1.200,00")},
                   {QString(), QStringLiteral("T O T A L I"), QStringLiteral("1.200,00")}};
        g.larghezze = {300, 2400, 1200};
        g.allineamenti = {1, 1, 7};
    }

    RisultatoScrittura memorizza(const QString &nome)
    {
        return MemorizzaSituazione(dir.path(), 42, giorno(2005, 12, 31), nome, v, g);
    }
    QByteArray contenuto(const QString &nome)
    {
        QFile f(dir.file(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList file() const { return QDir(dir.path()).entryList(QDir::Files); }

    testsupport::TempDir dir;
    VideoSituazione v;
    GrigliaCelle g;
};

TEST_F(IstantaneaSituazioneTest, TheSnapshotIsWrittenAndReadBackIntoTheSameCells)
{
    const RisultatoScrittura r = memorizza(QStringLiteral("PROVA"));
    ASSERT_EQ(r.esito, EsitoFileSituazione::Scritto);
    // The name is made of the client on six digits, the date as year, month and day on two digits
    // each, then the suffix.
    EXPECT_EQ(file(), QStringList{QStringLiteral("SxC000042051231PROVA.csv")});
    // The third line holds the column count, the fixed columns and the widths. The # line holds
    // the alignments of the columns that are not fixed, so the 1 of the first column is left out.
    // In the second line the visit day loses its blank, and 0 and 1 stand for marriage off and
    // closed mandates shown.
    EXPECT_EQ(contenuto(QStringLiteral("SxC000042051231PROVA.csv")),
              QByteArray("SIT. MANDATI\r\n"
                         "42;ROSSI MARIO;01/01/2005;31/12/2005;5/03/2006;0;1;Netto;\r\n"
                         "3;1;300;2400;1200;\r\n"
                         "#;1;7;\r\n"
                         ";Prodotto;Saldo;\r\n"
                         "M1;FONDO,UNO;1.200,00;\r\n" // a ";" in a cell cannot shift the fields
                         ";T O T A L I;1.200,00;\r\n"));
    const FileSituazioneLetto letto = LeggiFileSituazione(r.percorso);
    ASSERT_TRUE(letto.lettura.completa);
    const SituazioneSalvata &s = letto.lettura.situazione;
    EXPECT_EQ(s.testata[kTestataNome], QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.colonne, 3);
    // The expected side gets the same change of ; to a comma that the writer made, so FONDO;UNO
    // must be read back as FONDO,UNO.
    for (int riga = 0; riga < 3; ++riga)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s.cella(std::size_t(riga), c),
                      g.testo(riga, c).replace(QLatin1Char(';'), QLatin1Char(',')))
                << riga << "," << c;
}

TEST_F(IstantaneaSituazioneTest, NamesAndWhatIsNotWritten)
{
    EXPECT_EQ(memorizza(QString()).esito, EsitoFileSituazione::Scritto);
    EXPECT_EQ(file(), QStringList{QStringLiteral("SxC000042051231.csv")}) << "a blank name";

    for (const char *nome : {"../X", "A;B", "..\\X", "A/B"}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(memorizza(QString::fromLatin1(nome)).esito, EsitoFileSituazione::NomeNonValido);
    }
    // Still the one file from the blank name above: a refused name must leave nothing behind.
    EXPECT_EQ(file().size(), 1);
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/..")).entryList({QStringLiteral("SxC*X.csv")}).isEmpty());

    // The heading rows and the total row alone: nothing to store.
    g.righe = 2;
    // Drops the mandate row at index 1, in step with righe, leaving heading and total.
    g.testi.erase(g.testi.begin() + 1);
    EXPECT_TRUE(GrigliaDaNonMemorizzare(g));
    EXPECT_EQ(memorizza(QStringLiteral("TOT")).esito, EsitoFileSituazione::NienteDaMemorizzare);
    EXPECT_EQ(file().size(), 1);
}

TEST_F(IstantaneaSituazioneTest, EveryColumnFixedLeavesTheAlignmentLineBare)
{
    // With no column outside the fixed ones there is no alignment to write, but the # line stays,
    // so the cell rows still begin on the fifth line.
    g.colonneFisse = 3;
    ASSERT_EQ(memorizza(QStringLiteral("FISSE")).esito, EsitoFileSituazione::Scritto);
    const QList<QByteArray> righe = contenuto(QStringLiteral("SxC000042051231FISSE.csv")).split('\n');
    // Guards the indexes below; splitting at the line feed leaves the carriage return at the end
    // of a line.
    ASSERT_GT(righe.size(), 4);
    EXPECT_EQ(righe[2], QByteArray("3;3;300;2400;1200;\r"));
    EXPECT_EQ(righe[3], QByteArray("#;\r"));
}

TEST_F(IstantaneaSituazioneTest, TheGridExportTakesEveryRowAsShown)
{
    // The client code is not padded here, unlike the six digits of the snapshot name.
    EXPECT_EQ(NomeEsportazioneGriglia(42), QStringLiteral("expsxc42.csv"));
    const QList<QStringList> righe = RigheGriglia(g);
    ASSERT_EQ(righe.size(), 3);
    // The ; survives in the cell, where the snapshot turns it into a comma.
    EXPECT_EQ(righe[1],
              (QStringList{QStringLiteral("M1"), QStringLiteral("FONDO;UNO"), QStringLiteral("1.200,00")}));
    // testi still holds three rows; the count in righe decides how many are exported.
    g.righe = 1;
    EXPECT_EQ(RigheGriglia(g).size(), 1) << "only the heading row";
}

} // namespace
