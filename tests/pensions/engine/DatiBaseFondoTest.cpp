/*
 * Checks how a pension mandate's base data are read, shown and saved, on a small test database
 * filled through Libro. LeggiDatiBase gathers the notes, the access data and eight amounts from
 * Mandati and FondiPensione, and SalvaDatiBase must get that same reading back, because it writes
 * only if the mandate is still the one that was read. A save therefore follows a read, and leaves
 * both tables written or neither. The other tests cover the text conversions and the question
 * asked when FondiPensione cannot be opened.
 */
#include "pensions/engine/DatiBaseFondo.h"
#include "support/AltroOperatore.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "platform/vb/MsgBox.h"

#include <vector>

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// The base data saved as the pension panel saves them: against the data it read when it opened.
bool salvaComeLetti(const dao::Database &dati, const QString &mandato, const QString &note,
                    const std::array<double, 8> &importi)
{
    // The reading passed in is taken immediately before the save, so no change by another operator
    // can come between them. A false result then has another cause, such as a missing mandate.
    return SalvaDatiBase(dati, mandato, note, importi, LeggiDatiBase(dati, mandato)).stato ==
           EsitoDatiBase::Stato::Salvati;
}

TEST(TestoFrazionamento, NumberAndUnit)
{
    struct Caso {
        double periodo, tipo;
        const char *testo;
    };
    // Units 1, 2 and 3 give days, months and years, in the plural even for 1. The unknown unit 4
    // keeps the number and a trailing space; a period or unit of 0, or a negative period, gives no
    // text.
    const Caso casi[] = {{6, 2, "6 MESI"}, {30, 1, "30 GIORNI"}, {1, 3, "1 ANNI"}, {6, 4, "6 "},
                         {0, 2, ""},       {6, 0, ""},           {-1, 2, ""}};
    for (const Caso &c : casi)
        EXPECT_EQ(TestoFrazionamento(c.periodo, c.tipo), QLatin1String(c.testo))
            << c.periodo << " " << c.tipo;
}

TEST(LeggiDatiBase, AMandatesBaseDataAndAmounts)
{
    testsupport::Libro libro;
    libro.cliente(1, QStringLiteral("ROSSI"));
    libro.prodotto(QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 1);
    libro.db.esegui(
        QStringLiteral("UPDATE Mandati SET ManPercorso = 'AZIONARIO', ManSito = 'www.fondo.it', "
                       "ManUId = 'mario', ManPassWd = 'segreta', ManPeriodo = 6, ManTipoPeriodo = 2, "
                       "ManNote = 'nota' WHERE ManMandato = 'M1'"));
    // The columns left out and the explicit NULL must both read as 0. M9 gets amounts but no row
    // in Mandati, which the last block of this test relies on.
    libro.db.esegui(
        QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto6, FpImporto8) "
                       "VALUES ('M1', 100, 50.5, NULL), ('M9', 7, 0, 0)"));

    const DatiBaseFondo m1 = LeggiDatiBase(libro.db.dati(), QStringLiteral(" M1 "));
    EXPECT_TRUE(m1.trovato);
    EXPECT_EQ(m1.percorso, QStringLiteral("AZIONARIO"));
    EXPECT_EQ(m1.frazionamento, QStringLiteral("6 MESI"));
    EXPECT_EQ(m1.sito, QStringLiteral("www.fondo.it"));
    EXPECT_EQ(m1.utente, QStringLiteral("mario"));
    EXPECT_EQ(m1.password, QStringLiteral("segreta"));
    EXPECT_EQ(m1.note, QStringLiteral("nota"));
    // Columns count from 1 and the array from 0, so the 50.5 of FpImporto6 arrives at index 5.
    EXPECT_EQ(m1.importi, (std::array<double, 8>{100, 0, 0, 0, 0, 50.5, 0, 0}));

    // Read after M1, M2 has no frequency of its own: nothing carries over.
    const DatiBaseFondo m2 = LeggiDatiBase(libro.db.dati(), QStringLiteral("M2"));
    EXPECT_TRUE(m2.trovato);
    EXPECT_EQ(m2.frazionamento, QString());
    EXPECT_EQ(m2.percorso, QStringLiteral(" "));
    EXPECT_EQ(m2.note, QStringLiteral(" "));
    EXPECT_EQ(m2.importi, (std::array<double, 8>{}));
    // Eight zeros could also be a stored row of zeros; conImporti tells that apart from M2's
    // missing row.
    EXPECT_FALSE(m2.conImporti);
    EXPECT_TRUE(m1.conImporti);

    const DatiBaseFondo assente = LeggiDatiBase(libro.db.dati(), QStringLiteral("M9"));
    EXPECT_FALSE(assente.trovato);
    // Without a mandate these fields are empty, yet the notes still read as one space, just as for
    // a mandate with blank notes. Only trovato separates the two.
    EXPECT_EQ(assente.percorso, QString());
    EXPECT_EQ(assente.sito, QString());
    EXPECT_EQ(assente.note, QStringLiteral(" "));
    EXPECT_EQ(assente.importi[0], 7) << "the amounts of a row without its mandate are still read";
}

TEST(ImportoDigitato, BlankNumberOrRefused)
{
    // Italian notation: the dot groups thousands and the comma starts the decimals, so "1.000,25"
    // gives 1000.25. Text such as "12a" is refused whole, not read as far as the letter.
    const struct {
        const char *testo;
        std::optional<double> valore;
    } casi[] = {{"", 0.0},
                {"   ", 0.0},
                {"1234,5", 1234.5},
                {"-12", -12.0},
                {"0", 0.0},
                {"1.000,25", 1000.25},
                {"12a", std::nullopt},
                {",", std::nullopt},
                {"abc", std::nullopt}};
    for (const auto &c : casi)
        EXPECT_EQ(ImportoDigitato(QString::fromLatin1(c.testo)), c.valore) << c.testo;
}

// Each test starts from a new database with one mandate, M1, whose notes are VECCHIA and which has
// no FondiPensione row yet, so a first save has to insert one.
class SalvaDatiBaseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.cliente(1, QStringLiteral("ROSSI"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManNote = 'VECCHIA' WHERE ManMandato = 'M1'"));
    }
    QString note() { return LeggiDatiBase(libro.db.dati(), QStringLiteral("M1")).note; }
    long long righeFondi()
    {
        const auto r = libro.db.dati().firstRow(QStringLiteral("SELECT COUNT(*) FROM FondiPensione"));
        return r->front().toLong();
    }
    testsupport::Libro libro;
};

TEST_F(SalvaDatiBaseTest, NotesAndAmountsStoredTogether)
{
    // The first confirmation adds the row, even of zeros; the next one updates it.
    ASSERT_TRUE(salvaComeLetti(libro.db.dati(), QStringLiteral("M1 "), QStringLiteral("NUOVA"), {}));
    EXPECT_EQ(note(), QStringLiteral("NUOVA"));
    EXPECT_EQ(righeFondi(), 1);
    EXPECT_EQ(LeggiImportiFondo(libro.db.dati(), QStringLiteral("M1")), (std::array<double, 8>{}));
    EXPECT_EQ(LeggiImportiFondo(libro.db.dati(), QStringLiteral("M2")), std::nullopt);

    const std::array<double, 8> importi{1, 2, 3, 4, 5, 6, 7, 8.5};
    ASSERT_TRUE(salvaComeLetti(libro.db.dati(), QStringLiteral("M1"), QStringLiteral(" "), importi));
    EXPECT_EQ(righeFondi(), 1);
    EXPECT_EQ(LeggiImportiFondo(libro.db.dati(), QStringLiteral(" M1")), importi);
    EXPECT_EQ(note(), QStringLiteral(" "));
}

TEST_F(SalvaDatiBaseTest, AMissingMandateOrAFailedWriteStoresNothing)
{
    EXPECT_FALSE(salvaComeLetti(libro.db.dati(), QStringLiteral("M9"), QStringLiteral("X"), {1}));
    EXPECT_EQ(righeFondi(), 0);

    // The trigger refuses inserts only, so it takes effect because M1 has no amounts row. The
    // error must reach the caller and also undo the notes, which are kept in the other table.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON FondiPensione BEGIN "
                                   "SELECT RAISE(ABORT, 'scrittura rifiutata'); END"));
    EXPECT_THROW(salvaComeLetti(libro.db.dati(), QStringLiteral("M1"), QStringLiteral("NUOVA"), {1}),
                 dao::Error);
    EXPECT_EQ(note(), QStringLiteral("VECCHIA")) << "the notes go back with the amounts";
    EXPECT_EQ(righeFondi(), 0);
}

// The panel read a mandate, or found none under the code; another operator (a process of his own)
// then deletes it and makes it again with the same notes, or makes the one missing. The save writes
// onto neither: it is not the mandate the panel showed.
TEST(SalvaDatiBaseDueOperatori, NonScriveSuUnMandatoMaiMostrato)
{
    // In both cases the notes equal what the panel read: VECCHIA for the remade M1, one space for
    // M9. Comparing notes would show no change, so the save must recognise the mandate by
    // something else.
    const struct {
        const char *come;
        const char *mandato;
        const char *altro;
    } casi[] = {
        {"made again", "M1",
         "DELETE FROM Mandati WHERE ManMandato = 'M1'; INSERT INTO Mandati (ManMandato, ManProdotto, "
         "ManNote) "
         "VALUES ('M1', 'FONDO', 'VECCHIA')"},
        {"made after the panel found none", "M9",
         "INSERT INTO Mandati (ManMandato, ManProdotto, ManNote) VALUES ('M9', 'FONDO', ' ')"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.come);
        testsupport::Libro libro;
        libro.cliente(1, QStringLiteral("ROSSI"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManNote = 'VECCHIA' WHERE ManMandato = 'M1'"));
        const QString sql = QString::fromLatin1(c.altro);
        const auto altro =
            testsupport::AltroOperatoreSu(libro.db, {[sql](dao::Workspace &ws) {
                                              dao::Transaction t(ws);
                                              // Splitting at semicolons works because no text
                                              // value in these statements contains one. The delete
                                              // and the insert are committed together.
                                              for (const QString &s : sql.split(QLatin1Char(';')))
                                                  ws.dati().execute(s.trimmed());
                                              t.commit();
                                          }});
        libro.db.riapri();
        const QString mandato = QLatin1String(c.mandato);
        const DatiBaseFondo letti = LeggiDatiBase(libro.db.dati(), mandato);
        ASSERT_EQ(altro->eseguiInPausa(0), QString());
        // Taken after the other operator's change and before the save, so the comparison below
        // shows only what the save did.
        const QStringList prima = libro.righe(QStringLiteral(
            "SELECT ManMandato, ManNote FROM Mandati UNION ALL SELECT FpMandato, FpImporto1 FROM "
            "FondiPensione"));
        EXPECT_EQ(SalvaDatiBase(libro.db.dati(), mandato, QStringLiteral("MIA"), {1}, letti).stato,
                  EsitoDatiBase::Stato::MandatoAssente);
        EXPECT_EQ(libro.righe(QStringLiteral(
                      "SELECT ManMandato, ManNote FROM Mandati UNION ALL SELECT FpMandato, FpImporto1 FROM "
                      "FondiPensione")),
                  prima);
    }
}

TEST(ApriFondiPensione, OpensOrAsksRetryAndCancel)
{
    testsupport::Libro libro;
    std::vector<Avviso> chieste;
    std::vector<int> risposte;
    // Stores each question and uses up one answer. front() needs a list that is not empty, so
    // there must be at least as many answers as questions.
    const Chiedi chiedi = [&](const Avviso &a) {
        chieste.push_back(a);
        const int r = risposte.front();
        risposte.erase(risposte.begin());
        return r;
    };
    dao::Recordset rs = ApriFondiPensione(libro.db.dati(), chiedi);
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.index(), QStringLiteral("primaria"));
    EXPECT_TRUE(chieste.empty());
    // Closed before the table is dropped, because SQLite can refuse to drop a table while a cursor
    // on it is open.
    rs.close();

    libro.db.esegui(QStringLiteral("DROP TABLE FondiPensione"));
    // Retry causes a second failed attempt and a second question, and Cancel then gives up: two
    // questions and a closed recordset.
    risposte = {vb::vbRetry, vb::vbCancel};
    EXPECT_FALSE(ApriFondiPensione(libro.db.dati(), chiedi).isOpen());
    ASSERT_EQ(chieste.size(), 2u);
    EXPECT_TRUE(chieste[0].testo.startsWith(QStringLiteral("ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'\n")));
    EXPECT_EQ(chieste[0].titolo, QStringLiteral("ERRORE"));
    EXPECT_EQ(chieste[0].pulsanti, vb::vbExclamation + vb::vbRetryCancel);
    EXPECT_FALSE(ApriFondiPensione(libro.db.dati(), Chiedi{}).isOpen()) << "nobody to ask gives up";
}

} // namespace
