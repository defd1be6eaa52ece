/*
 * Tests the stored currency rates and the currency list: finding the rate in force on a day,
 * confirming a day's rates, ordering the currencies and saving one of them. The tests put rows
 * straight into the tables, call the engine, and read back either through its lookup or by
 * counting rows in SQL. Rates and currencies are written through helpers that first take the
 * record of what is stored, because the new values go in together with the old state. Failures are
 * provoked with database triggers, after which the tables must read as before.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "data/RecordLetto.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "products/engine/Cambi.h"

#include <gtest/gtest.h>
#include <limits>

using namespace nivaro;
using testsupport::D;

namespace
{

using Tipo = CambioScheda::Tipo;

// The framework builds a new fixture object for each test, so the helpers and the body of one test
// share a single book.
class TabellaCambi : public ::testing::Test
{
  protected:
    // Counts the rows of all days together: GBP with rates on D - 1 and D + 5 gives 2.
    long long righe(const QString &moneta)
    {
        return libro.conta(QStringLiteral("SELECT Count(*) FROM TabCambi WHERE CmbMoneta = ?"), {moneta});
    }
    int gesCmb(const QString &codice)
    {
        return static_cast<int>(
            libro.conta(QStringLiteral("SELECT GesCmb FROM TabNazioni WHERE Codice = ?"), {codice}));
    }

    // As the sheet writes: each rate with the row it read that day.
    EsitoCambi scrivi(long giorno, const std::vector<RigaCambio> &righe)
    {
        // Runs parallel to righe, with the same length and order: entry i is the record read for
        // currency i on that day. All are read before the write, so they show the state that the
        // new rates replace.
        std::vector<RecordLetto> letti;
        for (const RigaCambio &r : righe)
            letti.push_back(CambioLetto(libro.db.dati(), r.moneta, giorno));
        return ScriviCambi(libro.db.dati(), giorno, righe, letti);
    }
    // As the currency editor saves: with the row it showed read again in the same transaction.
    void salvaNazione(const Nazione &n)
    {
        // As the editor does: the row read when shown, compared in the save's transaction.
        const RecordLetto letto = RecordLetto::leggi(libro.db.dati(), QStringLiteral("TabNazioni"),
                                                     {QStringLiteral("Codice")}, {n.codice});
        // Opened before the comparison, so that check and save stand in one transaction. If
        // SalvaNazione throws, commit is not reached.
        dao::Transaction tx(libro.db.dati());
        // A failed ASSERT returns from this helper alone, skipping save and commit, while the
        // calling test runs on. It also requires the helper to return void.
        ASSERT_EQ(letto.controlla(libro.db.dati()).stato, RecordLetto::Stato::Invariato);
        SalvaNazione(libro.db.dati(), n);
        tx.commit();
    }

    testsupport::Libro libro;
};

// A row on the day itself gives Datato; failing that, an earlier row gives Riportato and keeps its
// own date; with neither, the result is Nessuno with value and date 0. For AAA, D finds 3, D - 1
// falls back to the 2 of D - 10, and D - 11 finds nothing.
TEST_F(TabellaCambi, TheRateInForceIsDatedCarriedOrNone)
{
    // AAA sorts before BBB, which has no rate of its own on or before the day.
    libro.cambio(QStringLiteral("AAA"), D - 10, 2);
    libro.cambio(QStringLiteral("AAA"), D, 3);
    // Asked for on D, a backward search by currency and day would step from here onto AAA's rows,
    // and must not return AAA's 3.
    libro.cambio(QStringLiteral("BBB"), D + 1, 5);
    libro.cambio(QStringLiteral("CCC"), D - 3, 7);
    // A later rate must not count on D, where the answer stays 7 from D - 3.
    libro.cambio(QStringLiteral("CCC"), D + 1, 8);

    struct Caso {
        const char *moneta;
        long giorno;
        Tipo tipo;
        double valore;
        long data;
    };
    // The first element spells out Caso so that the type of the list can be deduced; the others
    // can then be bare braces. DEM yields a carried rate although this test stores none for it.
    for (const Caso c : {Caso{"AAA", D, Tipo::Datato, 3, D},
                         {"AAA", D - 1, Tipo::Riportato, 2, D - 10},
                         {"AAA", D - 11, Tipo::Nessuno, 0, 0},
                         {"BBB", D, Tipo::Nessuno, 0, 0},
                         {"BBB", D + 1, Tipo::Datato, 5, D + 1},
                         {"CCC", D, Tipo::Riportato, 7, D - 3},
                         {"DEM", D, Tipo::Riportato, 1.95583, 36161},
                         {"USD", D, Tipo::Nessuno, 0, 0},
                         {"ZZZ", D, Tipo::Nessuno, 0, 0}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.moneta)).arg(c.giorno));
        const CambioScheda r = CambioInVigore(libro.db.dati(), QString::fromLatin1(c.moneta), c.giorno);
        EXPECT_EQ(r.tipo, c.tipo);
        // Compared without a tolerance: the value must come back exactly as it was stored.
        EXPECT_EQ(r.valore, c.valore);
        EXPECT_EQ(r.data, c.data);
    }
}

TEST_F(TabellaCambi, ConfirmingTheRatesOfADayAddsOverwritesAndDeletes)
{
    libro.cambio(QStringLiteral("USD"), D, 1.1);
    libro.cambio(QStringLiteral("CHF"), D, 0.95);
    libro.cambio(QStringLiteral("GBP"), D - 1, 0.85);
    // USD is overwritten, CHF loses its row, GBP has none on D to lose, the negative JPY adds
    // nothing and SEK is inserted.
    scrivi(D, {{QStringLiteral("USD"), 1.2},
               {QStringLiteral("CHF"), 0},
               {QStringLiteral("GBP"), 0},
               {QStringLiteral("JPY"), -3},
               {QStringLiteral("SEK"), 11.5}});
    EXPECT_EQ(righe(QStringLiteral("USD")), 1);
    EXPECT_EQ(CambioInVigore(libro.db.dati(), QStringLiteral("USD"), D).valore, 1.2);
    EXPECT_EQ(righe(QStringLiteral("CHF")), 0); // 0 deletes that day's row
    EXPECT_EQ(righe(QStringLiteral("GBP")), 1); // ... and changes nothing on a day without one
    EXPECT_EQ(righe(QStringLiteral("JPY")), 0);
    EXPECT_EQ(CambioInVigore(libro.db.dati(), QStringLiteral("SEK"), D).tipo, Tipo::Datato);

    // A carried rate confirmed becomes a rate of the day.
    scrivi(D + 5, {{QStringLiteral("GBP"), 0.85}});
    EXPECT_EQ(CambioInVigore(libro.db.dati(), QStringLiteral("GBP"), D + 5).tipo, Tipo::Datato);
    EXPECT_EQ(righe(QStringLiteral("GBP")), 2);
}

TEST_F(TabellaCambi, AFailingWriteLeavesTheTablesAsTheyWere)
{
    libro.cambio(QStringLiteral("USD"), D, 1.1);
    // RAISE(ABORT) undoes the statement that fired the trigger but leaves earlier statements of an
    // open transaction standing, so undoing those is up to the engine.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON TabCambi WHEN NEW.CmbMoneta = 'SEK' "
                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    // SEK stands last, after a deletion and an insertion, so that a write going row by row has
    // something to undo when it fails.
    EXPECT_THROW(
        scrivi(D, {{QStringLiteral("USD"), 0}, {QStringLiteral("CHF"), 0.9}, {QStringLiteral("SEK"), 11}}),
        dao::Error);
    EXPECT_EQ(righe(QStringLiteral("USD")), 1);
    EXPECT_EQ(righe(QStringLiteral("CHF")), 0);

    // The first trigger still exists but acts on inserts into TabCambi, so the two failures below
    // come from this one.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER guasto2 BEFORE UPDATE ON TabNazioni WHEN NEW.Codice = 'CHF' "
                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    EXPECT_THROW(SalvaOrdineValute(libro.db.dati(), {QStringLiteral("GBP"), QStringLiteral("CHF")}),
                 dao::Error);
    // GBP heads the list and would have become 1; 3 is the number it had before the call.
    EXPECT_EQ(gesCmb(QStringLiteral("GBP")), 3);
    EXPECT_THROW(salvaNazione({.codice = QStringLiteral("CHF"), .descrizione = QStringLiteral("X")}),
                 dao::Error);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabNazioni WHERE Descrizione = 'X'")), 0);
}

// A rate beyond what any currency can be worth against a euro is refused, and nothing of the day
// is written; 0 (or less) still deletes, and the ends of the range are taken.
TEST_F(TabellaCambi, ARateOutOfItsRangeIsRefusedAndNothingIsWritten)
{
    struct Caso {
        double valore;
        bool preso;
    };
    // NaN needs its own case because ordered comparisons with it are false, so asking whether it
    // is below or above a limit would let it pass.
    for (const Caso c : {Caso{1e308, false},
                         {1e-300, false},
                         {1e-7, false},
                         {1e12 * 1.5, false},
                         {std::numeric_limits<double>::infinity(), false},
                         {std::numeric_limits<double>::quiet_NaN(), false},
                         {0.000001, true},
                         {1e12, true},
                         {0, true},
                         {-2, true}}) {
        SCOPED_TRACE(c.valore);
        // Clears what the previous case left, so that each one starts with USD at 1.1 and no CHF
        // row.
        libro.db.esegui(QStringLiteral("DELETE FROM TabCambi"));
        libro.cambio(QStringLiteral("USD"), D, 1.1);
        // The valid CHF goes before the value under test, so a write that stopped halfway would
        // leave a CHF row behind.
        const std::vector<RigaCambio> righeDelGiorno{{QStringLiteral("CHF"), 0.9},
                                                     {QStringLiteral("USD"), c.valore}};
        // The check returns a message, empty for an accepted value; it must agree with what the
        // write does below.
        EXPECT_EQ(CambioFuoriLimiti(c.valore).isEmpty(), c.preso);
        if (c.preso) {
            scrivi(D, righeDelGiorno);
            // 0 and -2 are accepted as deletions and leave no row, while a positive rate in range
            // replaces the 1.1.
            EXPECT_EQ(righe(QStringLiteral("USD")), c.valore > 0 ? 1 : 0);
            EXPECT_EQ(righe(QStringLiteral("CHF")), 1);
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW because the text is compared too;
        // ADD_FAILURE marks the case if nothing is thrown.
        try {
            scrivi(D, righeDelGiorno);
            ADD_FAILURE() << "written";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("USD: IL RAPPORTO E' FUORI DAI LIMITI AMMESSI (DA 0,000001 A "
                                               "1.000.000.000.000)"));
        }
        EXPECT_EQ(CambioInVigore(libro.db.dati(), QStringLiteral("USD"), D).valore, 1.1);
        EXPECT_EQ(righe(QStringLiteral("CHF")), 0);
    }
}

TEST_F(TabellaCambi, ReorderingNumbersOnlyTheListedCurrencies)
{
    // DEM shares a value with a listed currency after a reorder of the non-euro list.
    libro.db.esegui(QStringLiteral("UPDATE TabNazioni SET GesCmb = 1 WHERE Codice = 'DEM'"));
    // The number saved is the place in the list, counted from 1. NONE uses up place 3, so CHF gets
    // 4. DEM already holds 1, as GBP will, and must keep it: rows are picked by code, not by
    // number.
    SalvaOrdineValute(libro.db.dati(), {QStringLiteral("GBP"), QStringLiteral("USD"), QStringLiteral("NONE"),
                                        QStringLiteral("CHF")});
    EXPECT_EQ(gesCmb(QStringLiteral("GBP")), 1);
    EXPECT_EQ(gesCmb(QStringLiteral("USD")), 2);
    EXPECT_EQ(gesCmb(QStringLiteral("CHF")), 4);
    EXPECT_EQ(gesCmb(QStringLiteral("DEM")), 1);
    EXPECT_EQ(gesCmb(QStringLiteral("FRF")), 0);
}

TEST_F(TabellaCambi, TheCurrencyEditorKeepsThePlaceOfAManagedCurrency)
{
    struct Caso {
        const char *gestione;
        int mostrato;
        bool nuova;
        int atteso;
    };
    // A managed currency shown with a number keeps it, so 4 stays 4; shown with 0, or when new, it
    // gets 999. N or a blank gives 0 whatever was shown.
    for (const Caso c : {Caso{"S", 0, false, 999},
                         {"s", 0, false, 999},
                         {"S", 4, false, 4},
                         {"N", 4, false, 0},
                         {"S", 4, true, 999},
                         {"N", 0, true, 0},
                         {" ", 4, false, 0}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.gestione)).arg(c.mostrato).arg(c.nuova));
        EXPECT_EQ(GesCmbDaSalvare(QString::fromLatin1(c.gestione), c.mostrato, c.nuova), c.atteso);
    }

    salvaNazione({.codice = QStringLiteral("SEK"),
                  .descrizione = QStringLiteral("CORONA SVEDESE"),
                  .tipoNaz = QStringLiteral("N"),
                  .gesCmb = 999});
    // The ISO code is empty and the ISTAT code is not given at all; both must be stored as a
    // single blank.
    salvaNazione({.codice = QStringLiteral("USD"),
                  .descrizione = QStringLiteral("DOLLARO"),
                  .codiceIso = QStringLiteral(""),
                  .tipoNaz = QStringLiteral(" "),
                  .gesCmb = 1});
    const auto usd = libro.db.dati().firstRow(QStringLiteral(
        "SELECT Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb FROM TabNazioni WHERE Codice = 'USD'"));
    // An ASSERT, because the lines below dereference the row.
    ASSERT_TRUE(usd);
    EXPECT_EQ((*usd)[0].toString(), QStringLiteral("DOLLARO"));
    EXPECT_EQ((*usd)[1].toString(), QStringLiteral(" "));
    EXPECT_EQ((*usd)[2].toString(), QStringLiteral(" "));
    EXPECT_EQ((*usd)[3].toString(), QStringLiteral(" "));
    EXPECT_EQ(gesCmb(QStringLiteral("SEK")), 999);
    // Saving must update the row of the code, not add a second one.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabNazioni WHERE Codice = 'USD'")), 1);
}

} // namespace
