/*
 * Checks the computation that sorts the mandates of a client or a group into risk classes and
 * writes the result to the table BuoniCattivi. The fixture fills a small book, the situation's
 * copy MovCliente and the request; CalcolaBuoniCattivi values the units, and the tests read its
 * outcome and rows back as text joined with bars. Weights, pyramid and report name are tested
 * through functions that take plain values. Group tests add the members' copies and the visits
 * sent through a callback. The last tests stamp movements after the end date, which needs MovCliBC
 * filled first.
 */
#include "support/AltroOperatore.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/vb/Format.h"
#include "statements/engine/BuoniCattivi.h"
#include "statements/engine/MovimentiLavoro.h"
#include "valuation/SaldoCliente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// The copy's table name, used both for the global gTabMovTemp and for the movements the tests
// write, so the two cannot drift apart.
const QString kCopia = QStringLiteral("MovCliente");

// Client 1 valued up to D + 30; what the situation copied is in MovCliente. Products of classes 1
// to 7 in euro, class 9 split over a fixed-income and an equity category.
class BuoniCattiviTest : public ::testing::Test
{
  protected:
    // Leaves a book with products and prices but no mandate: each test adds its own mandates and
    // movements before it runs the computation.
    void SetUp() override
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        // The last argument is the class of the category. A class 9 product is split by these: the
        // share in OBBL goes to class 1, the share in AZ to class 5.
        libro.categoria(QStringLiteral("OBBL"), QStringLiteral("N"), QStringLiteral("1"));
        libro.categoria(QStringLiteral("AZ"), QStringLiteral("N"), QStringLiteral("5"));
        // The last digit of a product's code is its class, and each product is priced 10 from D -
        // 200, well before the period. An expected amount is therefore units times 10, in the
        // column of that digit, unless a test changes price or currency.
        for (int c = 1; c <= 9; ++c) {
            const QString p = QStringLiteral("000%1").arg(c);
            libro.prodotto(p, QStringLiteral("EUR"), QStringLiteral("AZIONARI"), QString::number(c));
            libro.indice(p, D - 200, 10);
        }
        gTabMovTemp = kCopia;
        // Deliberately not the client under test, who is 1: a computation that took the client
        // from the global would find no mandates, and one that wrote to it would be caught in
        // TearDown.
        gCodCliente = 77;
        sit.codiceCliente = QStringLiteral("1");
        sit.cliente = 1;
        sit.mDataDal = D;
        sit.mDataAl = D + 30;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        // The copy starts where the situation's period starts, and today lies after its end at D +
        // 30, so the end date and today cannot be confused in a result.
        r.dataInizioCopia = D;
        r.oggi = D + 40;
    }
    void TearDown() override
    {
        // The process-wide work table and client are the screen's: never switched.
        EXPECT_EQ(gTabMovTemp, kCopia);
        EXPECT_EQ(gCodCliente, 77);
        // Emptied after the checks above, so the next test starts from clean globals whatever this
        // one did.
        gTabMovTemp.clear();
        gCodCliente = 0;
    }

  public:
    // A movement in the situation's own copy.
    void copia(const QString &mandato, const QString &causale, double data, double quote)
    {
        // The amount agrees with the price of 10: 5 units are written as 50. The movement goes to
        // the copy and not to Movimenti, so it is seen by the computation without any copying.
        libro.movimento(mandato, causale, data, quote * 10, quote, {.tabella = kCopia});
    }

  protected:
    // ClaSaldo1 to ClaSaldo9 of each row.
    QStringList saldi() const
    {
        // Numbers come out without trailing zeros and with a decimal comma, as in 100|0|0 or
        // 34294,32.
        return libro.righe(QStringLiteral("SELECT ClaSaldo1, ClaSaldo2, ClaSaldo3, ClaSaldo4, ClaSaldo5, "
                                          "ClaSaldo6, ClaSaldo7, ClaSaldo8, ClaSaldo9 FROM BuoniCattivi"));
    }
    // nome is pasted into the SELECT, so it can be a whole expression and not just a column;
    // several tests join columns with bars. Only the first row is returned, and a marker text
    // stands for no row, so that a missing row is not taken for an empty field.
    QString campo(const QString &nome) const
    {
        const QStringList t = libro.righe(QStringLiteral("SELECT %1 FROM BuoniCattivi").arg(nome));
        return t.isEmpty() ? QStringLiteral("<nessuna riga>") : t.front();
    }

    // Member order matters little here, but the request r holds handles on this book's databases:
    // a test that reopens them must set r.dati and r.work again.
    testsupport::Libro libro;
    StatoSituazione sit;
    RichiestaBuoniCattivi r;
};

// Each book holds one mandate of client 1; the class amounts it gives (ClaSaldo1 to 7).
struct CasoClassi {
    const char *nome;
    // Fills the book. It gets the fixture for copia, which writes to the situation's copy, and the
    // book itself for mandates, products, rates and holders.
    std::function<void(BuoniCattiviTest &, testsupport::Libro &)> libro;
    QString attesi;
};

// Joins the fixture with the parameter, so each case runs on a new book and its mandates never
// meet those of another case.
class CasiClassi : public BuoniCattiviTest, public ::testing::WithParamInterface<CasoClassi>
{
  public:
    // Fills the book, runs the computation without a print and compares the one row it must leave.
    // The outcome is asserted first: after a failure the table would be empty and the message is
    // what explains it.
    void esegui(const CasoClassi &c)
    {
        c.libro(*this, libro);
        const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
        ASSERT_EQ(e.fine, EsitoBuoniCattivi::Fine::Completa) << e.messaggio.toStdString();
        const QStringList t = saldi();
        ASSERT_EQ(t.size(), 1);
        // Sections 0 to 6 are ClaSaldo1 to ClaSaldo7. The last two columns come from amounts typed
        // in the options, not from the mandates, and are checked in another test.
        EXPECT_EQ(t.front().section(QLatin1Char('|'), 0, 6), c.attesi);
    }
};

TEST_P(CasiClassi, ValueTheUnitsOfEachMandateInTheirClass)
{
    esegui(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Libri, CasiClassi,
    ::testing::Values(
        CasoClassi{"ThreeHoldersCountedOnce",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // Two more holders beside client 1. The 10 units are worth 100; a join on
                       // the holders that repeated the movement would give 300.
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                       l.cointestatario(QStringLiteral("M1"), 2, 1);
                       l.cointestatario(QStringLiteral("M1"), 3, 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                   },
                   QStringLiteral("100|0|0|0|0|0|0")},
        CasoClassi{"CopiesOfTwoMovementsOfOneDayCountedOnceEach",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // Three movements of one mandate on one day, told apart by their causals.
                       // 001 and 002 add, 005 takes away: 10 + 5 - 3 = 12 units, hence 120.
                       // Merging them by day would lose some, and repeating them for the three
                       // holders would give 360.
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0002"), 1);
                       l.cointestatario(QStringLiteral("M1"), 2, 1);
                       l.cointestatario(QStringLiteral("M1"), 3, 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                       t.copia(QStringLiteral("M1"), QStringLiteral("002"), D + 1, 5);
                       t.copia(QStringLiteral("M1"), QStringLiteral("005"), D + 1, 3);
                   },
                   QStringLiteral("0|120|0|0|0|0|0")},
        CasoClassi{"AClosedMandateAddsNothing",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // M1 is closed before the run, so its 10 units, worth 100, stay out
                       // although they are in the copy; the 20 is M2's 2 units alone.
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                       l.mandato(QStringLiteral("M2"), QStringLiteral("0001"), 1);
                       l.db.dati().execute(
                           QStringLiteral("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = ?"),
                           {QStringLiteral("M1")});
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                       t.copia(QStringLiteral("M2"), QStringLiteral("001"), D + 1, 2);
                   },
                   QStringLiteral("20|0|0|0|0|0|0")},
        CasoClassi{"UnitsOfZeroAtThreeDecimalsAddNothing",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // 10 less 9.9996 leaves 0.0004 units, which is 0.000 at three decimals, so
                       // the mandate counts as empty.
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                       t.copia(QStringLiteral("M1"), QStringLiteral("005"), D + 2, 9.9996);
                   },
                   QStringLiteral("0|0|0|0|0|0|0")},
        CasoClassi{"AForeignProductDividedByItsRate",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // The rate divides: 10 units at 10 dollars make 100, and 100 / 2 gives 50
                       // in class 4, the class given to this product.
                       l.prodotto(QStringLiteral("USD1"), QStringLiteral("USD"), QStringLiteral("AZIONARI"),
                                  QStringLiteral("4"));
                       l.indice(QStringLiteral("USD1"), D - 200, 10, QStringLiteral("USD"));
                       l.cambio(QStringLiteral("USD"), D - 200, 2);
                       l.mandato(QStringLiteral("M1"), QStringLiteral("USD1"), 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                   },
                   QStringLiteral("0|0|0|50|0|0|0")},
        CasoClassi{"ARateOfZeroLeavesTheAmountUndivided",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // The same holding with a rate of 0: dividing is impossible, so the 100
                       // stays as it is in class 4 and the run still completes.
                       l.prodotto(QStringLiteral("USD1"), QStringLiteral("USD"), QStringLiteral("AZIONARI"),
                                  QStringLiteral("4"));
                       l.indice(QStringLiteral("USD1"), D - 200, 10, QStringLiteral("USD"));
                       l.cambio(QStringLiteral("USD"), D - 200, 0);
                       l.mandato(QStringLiteral("M1"), QStringLiteral("USD1"), 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                   },
                   QStringLiteral("0|0|0|100|0|0|0")},
        CasoClassi{"ReinvestmentsCausalsWithoutTypeAndNullUnitsLeaveTheUnits",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // The causal is inserted without its type column. Its sign is plus, yet its
                       // units must not count, so the sign alone does not make a causal add units.
                       l.db.dati().execute(QStringLiteral(
                           "INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Azione) "
                           "VALUES ('NT', 'SENZA TIPO', '+', 'N', 0)"));
                       // Only the first movement's 10 units count, giving 100 in class 6. Adding
                       // the 4 of causal 011 and the 4 of NT would make 180.
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0006"), 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                       t.copia(QStringLiteral("M1"), QStringLiteral("011"), D + 2, 4);
                       t.copia(QStringLiteral("M1"), QStringLiteral("NT"), D + 3, 4);
                       // The not-a-number value stands for units that are null. Were it added as a
                       // number it would turn the whole sum into not-a-number.
                       l.movimento(QStringLiteral("M1"), QStringLiteral("002"), D + 4, 50,
                                   std::numeric_limits<double>::quiet_NaN(), {.tabella = kCopia});
                   },
                   QStringLiteral("0|0|0|0|0|100|0")},
        // The accrued coupon's units (causal RTT, type X) are valued with the others and the
        // mandate is rounded once: 289.428 x 118.49 = 34,294.32372. The situation's grid and the
        // statement round the position first and add the coupon's value: 286.26 x 118.49 =
        // 33,918.9474 -> 33,918.95, plus 3.168 x 118.49 = 375.37632, shown as 34,294.33.
        CasoClassi{"AnAccruedCouponCountsWithTheUnitsRoundedOnce",
                   [](BuoniCattiviTest &, testsupport::Libro &l) {
                       // A second price, later than the 10 set for all products, and still within
                       // the period: the value at the end date uses this one.
                       l.indice(QStringLiteral("0003"), D + 20, 118.49);
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0003"), 1);
                       l.movimento(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 31000, 286.26,
                                   {.tabella = kCopia});
                       l.movimento(QStringLiteral("M1"), QStringLiteral("RTT"), D + 30, 375.319, 3.168,
                                   {.tabella = kCopia});
                   },
                   QStringLiteral("0|0|34294,32|0|0|0|0")},
        CasoClassi{"ClassNineSplitByItsCategoriesShares",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // 25 units at 10 make 250. The 60 percent in OBBL gives 150 to class 1 and
                       // the 40 percent in AZ gives 100 to class 5, so nothing is left under class
                       // 9.
                       l.ripartizione(QStringLiteral("0009"), QStringLiteral("OBBL"), 60);
                       l.ripartizione(QStringLiteral("0009"), QStringLiteral("AZ"), 40);
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0009"), 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 25);
                   },
                   QStringLiteral("150|0|0|0|100|0|0")},
        CasoClassi{"ClassEightIsTheTypedAmountNotTheValue",
                   [](BuoniCattiviTest &t, testsupport::Libro &l) {
                       // M1's units would be worth 100, but that value appears in none of the
                       // seven columns compared; M2's 3 units give the 30 in class 7.
                       l.mandato(QStringLiteral("M1"), QStringLiteral("0008"), 1);
                       l.mandato(QStringLiteral("M2"), QStringLiteral("0007"), 1);
                       t.copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
                       t.copia(QStringLiteral("M2"), QStringLiteral("001"), D + 1, 3);
                   },
                   QStringLiteral("0|0|0|0|0|0|30")}),
    [](const ::testing::TestParamInfo<CasoClassi> &i) { return std::string(i.param.nome); });

// The group amounts and the ranking of their weights.
struct CasoPesi {
    const char *nome;
    // Indexed by class number, 1 to 9, with element 0 unused. The expected arrays below are
    // indexed by slot in the same way.
    ImportiClassi classi;
    bool obbligazionario, azionario, previdenziale;
    std::array<QString, 4> lettere; // slots 1 to 3
    // In percent of the ticked groups' total, at two decimals. They rise with the slot, so slot 3
    // holds the largest.
    std::array<double, 4> pesi;
};

class CasiPesi : public ::testing::TestWithParam<CasoPesi>
{
};

// Calls the ranking directly with class amounts, so no book or table is involved and the letters
// and weights can be checked as numbers.
TEST_P(CasiPesi, RankTheTickedGroupsWeights)
{
    const CasoPesi &c = GetParam();
    OpzioniBuoniCattivi o;
    o.obbligazionario = c.obbligazionario;
    o.azionario = c.azionario;
    o.previdenziale = c.previdenziale;
    const RigaBuoniCattivi v = RigaGruppiRischio(c.classi, o);
    // Starts at 1 because element 0 of each array is unused.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(v.lettere[std::size_t(k)], c.lettere[std::size_t(k)]) << "slot " << k;
        EXPECT_DOUBLE_EQ(v.pesi[std::size_t(k)], c.pesi[std::size_t(k)]) << "slot " << k;
    }
}

// Class 7 makes group P, classes 1 and 3 feed O, and 4, 5 and 6 feed A. In FiftyThirtyTwenty A is
// 10 + 20 = 30 of 100. In the first case the total is 70: A's 30 gives 42.86, and O and P tie at
// 28.57. A tie is settled from the top slot down in the order O, A, P, so P lands lowest. An
// unticked group leaves the total too: 20 and 50 of 70. Rounded weights are not forced to add up
// to 100.
INSTANTIATE_TEST_SUITE_P(
    Gruppi, CasiPesi,
    ::testing::Values(CasoPesi{"TiesBelowTheLargestInTheOrderOAP",
                               {0, 20, 0, 0, 0, 30, 0, 20, 0, 0},
                               true,
                               true,
                               true,
                               {QString(), QStringLiteral("P"), QStringLiteral("O"), QStringLiteral("A")},
                               {0, 28.57, 28.57, 42.86}},
                      CasoPesi{"FiftyThirtyTwenty",
                               {0, 50, 0, 0, 10, 20, 0, 20, 0, 0},
                               true,
                               true,
                               true,
                               {QString(), QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("O")},
                               {0, 20, 30, 50}},
                      CasoPesi{"EqualWeightsInTheOrderOAP",
                               {0, 0, 0, 10, 0, 0, 10, 10, 0, 0},
                               true,
                               true,
                               true,
                               {QString(), QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("O")},
                               {0, 33.33, 33.33, 33.33}},
                      CasoPesi{"AnUntickedGroupLeavesItsSlotEmpty",
                               {0, 50, 0, 0, 30, 0, 0, 20, 0, 0},
                               true,
                               false,
                               true,
                               {QString(), QStringLiteral(" "), QStringLiteral("P"), QStringLiteral("O")},
                               {0, 0, 28.57, 71.43}},
                      CasoPesi{"ATotalOfZeroRanksNothing",
                               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                               true,
                               true,
                               true,
                               {QString(), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
                               {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<CasoPesi> &i) { return std::string(i.param.nome); });

// Sets nearly each option to a different value, so that an amount or title written in the wrong
// column shows up in the comparison.
TEST_F(BuoniCattiviTest, TheTypedAmountsTheTotalizedThirdTermAndTheNotes)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 1);
    libro.mandato(QStringLiteral("M3"), QStringLiteral("0003"), 1);
    copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
    copia(QStringLiteral("M2"), QStringLiteral("001"), D + 1, 5);
    copia(QStringLiteral("M3"), QStringLiteral("001"), D + 1, 30);
    r.opzioni.titolo1 = QStringLiteral("FONDO");
    r.opzioni.titolo5 = QStringLiteral("EXTRA");
    // The first typed amount ends in ClaSaldo8 and the second in ClaSaldo9. Neither comes from a
    // mandate: no class 8 or 9 product is held here.
    r.opzioni.importo1 = 500;
    r.opzioni.importo2 = 70;
    r.opzioni.importoTotali = 12.5;
    r.opzioni.totalizza = true;
    r.opzioni.conSaldo04 = true;
    r.opzioni.titoloSaldo04 = QStringLiteral("SALDO 04");
    r.opzioni.saldo04 = 33;
    // Inside the period, so ClaData takes the visit's date rather than the end date D + 30.
    sit.mDataVisita = D + 10;

    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    EXPECT_EQ(e.fine, EsitoBuoniCattivi::Fine::Completa);
    // A first amount was typed, so the tick for the total may stay on the panel.
    EXPECT_FALSE(e.azzeraTotali);
    // From the units: 10, 5 and 30 at the price of 10 give 100, 50 and 300.
    EXPECT_EQ(saldi(), QStringList{QStringLiteral("100|50|300|0|0|0|0|500|70")});
    // 650 is 100 + 50 + 500: the typed 500 is the third term in place of class 3's 300. The second
    // amount, 70, is not in it. With no typed amount class 3 itself is the third term, as the next
    // test shows with 300.
    EXPECT_EQ(campo(QStringLiteral("ClaSaldoFisso || '|' || ClaTotalizzato || '|' || ClaSaldoTotale")),
              QStringLiteral("650.0|1.0|650.0"));
    // The expression joins columns of text and numbers. A null in any of them would make the whole
    // text null, so the comparison also proves that each was written. ClaNote5 and ClaNote6 are
    // filled although this test sets no option for them.
    EXPECT_EQ(
        campo(QStringLiteral("ClaCodici || '|' || ClaNote1 || '|' || ClaNote5 || '|' || ClaNote6 || "
                             "'|' || ClaNote7 || '|' || ClaData || '|' || ClaImporto || '|' || Cla04Tit "
                             "|| '|' || Cla04Imp")),
        QStringLiteral("1|FONDO|RASBANK|ST. VAL. A SCAD.|EXTRA|%1.0|12.5|SALDO 04|33.0").arg(D + 10));
}

// importo1 is left at its default, so both ticks for totals are on with nothing typed to total;
// the outcome asks the caller to clear them and the row is written as not totalized.
TEST_F(BuoniCattiviTest, ABlankClassEightAmountClearsTheTotalTicks)
{
    libro.mandato(QStringLiteral("M3"), QStringLiteral("0003"), 1);
    copia(QStringLiteral("M3"), QStringLiteral("001"), D + 1, 30);
    r.opzioni.totalizza = true;
    r.opzioni.dueTotali = true;
    r.opzioni.obbligazionario = false; // no print: the three groups are ticked all the same
    sit.mDataVisita = D + 31;          // a visit after the end date: the end date stands

    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    EXPECT_TRUE(e.azzeraTotali);
    // Tells the caller to tick the three groups on the panel. It comes up here because r.stampa is
    // false; the group's print further down expects it false.
    EXPECT_TRUE(e.spuntaGruppi);
    // ClaPeso3 and ClaFlg3 are joined without a bar, hence 100.0O: the 300 of class 3 is the whole
    // of group O, in the top slot, although O was unticked in the options.
    EXPECT_EQ(campo(QStringLiteral("ClaSaldo8 || '|' || ClaSaldoFisso || '|' || ClaTotalizzato || '|' || "
                                   "ClaPeso3 || ClaFlg3 || '|' || ClaData")),
              QStringLiteral("0.0|300.0|0.0|100.0O|%1.0").arg(D + 30));
}

TEST_F(BuoniCattiviTest, NoClassedMovementLeavesTheTableEmpty)
{
    // Class 0 puts the product outside the nine classes, so its movement gives nothing to value.
    libro.prodotto(QStringLiteral("ESCL"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                   QStringLiteral("0"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("ESCL"), 1);
    copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
    // A row from an earlier run. It must be gone even though the new run has nothing to write in
    // its place.
    libro.db.work().execute(QStringLiteral("INSERT INTO BuoniCattivi (ClaCodici) VALUES ('VECCHIA')"));

    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    EXPECT_EQ(e.fine, EsitoBuoniCattivi::Fine::NessunMovimento);
    // Nothing to value is an ordinary outcome, so it has a value of its own and carries no error
    // message.
    EXPECT_TRUE(e.messaggio.isEmpty());
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM BuoniCattivi")), 0);
    // The movement was still carried into MovCliBC: that table is filled before the classes sort
    // the movements out.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM MovCliBC")), 1);
}

TEST_F(BuoniCattiviTest, AFailureInTheWalkLeavesTheTableEmptyAndSaysWhy)
{
    // A category whose class is not a digit 0 to 9.
    libro.categoria(QStringLiteral("ROTTA"), QStringLiteral("N"), QStringLiteral("12"));
    libro.ripartizione(QStringLiteral("0009"), QStringLiteral("ROTTA"), 100);
    // A sound mandate next to the broken one: its 100 must not survive on its own, as a partial
    // row would look like a complete result.
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("M9"), QStringLiteral("0009"), 1);
    copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
    copia(QStringLiteral("M9"), QStringLiteral("001"), D + 1, 10);
    libro.db.work().execute(QStringLiteral("INSERT INTO BuoniCattivi (ClaCodici) VALUES ('VECCHIA')"));
    // Several rows are asked for, so an empty table at the end also shows that none of the six was
    // left behind.
    r.righe = 6;

    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    EXPECT_EQ(e.fine, EsitoBuoniCattivi::Fine::Aggiornamento);
    // Only the start of the message is fixed; the rest is the error's own description.
    EXPECT_TRUE(
        e.messaggio.startsWith(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: 9-")))
        << e.messaggio.toStdString();
    EXPECT_TRUE(e.titolo.endsWith(QStringLiteral(" -ERRORE")));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM BuoniCattivi")), 0);
}

// r.stampa stays false, so the rows do not vary as they do in a print and the number given to the
// hook is the one thing that can tell them apart.
TEST_F(BuoniCattiviTest, ThePrintsRowsAreAllAlikeAndGoThroughTheHook)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
    r.righe = 6;
    QList<int> numeri;
    // The hook gets the row while it is being written, its number starting from 1, and the
    // computed values. It may set further columns itself: here 100 + n, so row 3 holds 103.
    r.campiStampa = [&](dao::Recordset &riga, int n, const RigaBuoniCattivi &v) {
        numeri << n;
        riga.setField(QStringLiteral("ClaTotP1"), v.saldoFisso + n);
    };
    EXPECT_EQ(CalcolaBuoniCattivi(r, sit).righe, 6);
    // Called once for each row and in order.
    EXPECT_EQ(numeri, (QList<int>{1, 2, 3, 4, 5, 6}));
    // Sorted by the hook's column, which proves both that its values were saved and that ClaSaldo1
    // is the same on the six rows.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT ClaSaldo1, ClaTotP1 FROM BuoniCattivi ORDER BY ClaTotP1")),
              (QStringList{QStringLiteral("100|101"), QStringLiteral("100|102"), QStringLiteral("100|103"),
                           QStringLiteral("100|104"), QStringLiteral("100|105"), QStringLiteral("100|106")}));
}

// Client 1 and client 2 form group 7; M1 is co-held by both, held since before the period, and M2
// is client 2's own.
class GruppoBuoniCattivi : public BuoniCattiviTest
{
  protected:
    void SetUp() override
    {
        // The base sets up the products, prices and request; the clients and mandates below rely
        // on them.
        BuoniCattiviTest::SetUp();
        libro.cliente(1, QStringLiteral("UNO"));
        libro.cliente(2, QStringLiteral("DUE"));
        libro.membroSquadra(7, 1);
        libro.membroSquadra(7, 2);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
        // Client 2 also holds M1, so copying each member in turn meets this mandate twice.
        libro.cointestatario(QStringLiteral("M1"), 2);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0004"), 2);
        // Written to the archive, unlike what copia does: these tests copy from Movimenti. M1 has
        // 10 units from before the period and 5 within it, 15 in all and worth 150; M2 has 3,
        // worth 30 in class 4.
        libro.versamento(QStringLiteral("M1"), D - 100, 100, 10);
        libro.versamento(QStringLiteral("M1"), D + 5, 50, 5);
        libro.versamento(QStringLiteral("M2"), D + 5, 30, 3);
        sit.gruppo = 7;
        // A visit is waiting to be recorded. Whether it goes out depends on the run being a print,
        // which the tests below switch with r.stampa.
        sit.visitaInSospeso = true;
        // Keeps the client codes in the order the run registers them; the second argument is of no
        // use to these tests.
        r.registraVisita = [this](std::int32_t c, long long) { visite << c; };
    }
    // The situation's copy as the screen makes it: the period and the opening positions.
    void copiaCliente(std::int32_t cliente, bool svuota = true)
    {
        RichiestaMovimentiLavoro m;
        m.dati = libro.db.dati();
        m.work = libro.db.work();
        m.tabella = kCopia;
        m.cliente = cliente;
        m.dal = D;
        m.al = D + 30;
        // With false the rows are appended to those already in the table, which is how a second
        // member's copy is added to the first one's.
        m.svuota = svuota;
        // Brings in what was held before D as an opening position. Without it M1 would count only
        // the 5 units of D + 5 and be worth 50.
        m.saldiIniziali = true;
        m.oggi = D + 40;
        ASSERT_TRUE(CreaMovimentiLavoro(m).riuscito());
    }
    QList<std::int32_t> visite;
};

// Only client 1 is copied beforehand. Since r.stampa is true and a group is set, the run takes in
// member 2 as well and registers one visit for each of them.
TEST_F(GruppoBuoniCattivi, APrintCoversTheMembersCountingACoHeldMandateOnce)
{
    copiaCliente(1);
    r.stampa = true;
    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    ASSERT_EQ(e.fine, EsitoBuoniCattivi::Fine::Completa) << e.messaggio.toStdString();
    EXPECT_EQ(campo(QStringLiteral("ClaCodici")), QStringLiteral("1, 2"));
    // M1's 150 appears once; counted for both holders it would be 300. M2's 30 is in class 4.
    EXPECT_EQ(saldi(), QStringList{QStringLiteral("150|0|0|30|0|0|0|0|0")});
    EXPECT_EQ(visite, (QList<std::int32_t>{1, 2}));
    EXPECT_FALSE(e.spuntaGruppi);
}

TEST_F(GruppoBuoniCattivi, EachMembersVisitCarriesHisOwnFigures)
{
    copiaCliente(1);
    DatiVisita base;
    base.dati = libro.db.dati();
    base.visite = libro.db.visite();
    base.cliente = 1;
    base.dataVisita = D + 20;
    // A figure no mandate could give. It belongs to the client on screen, so it must reach member
    // 1's visit and must not reach member 2's.
    base.saldoTotale = 999; // the situation on screen
    base.dataSaldo = D + 30;
    base.tir.dati = libro.db.dati();
    // The visit's figures are worked out on the archive itself, not on the work copy, which the
    // run may have filled with another member's movements.
    base.tir.tabMovimenti = QStringLiteral("Movimenti");
    base.tir.codCliente = 1;
    base.tir.al = D + 30;
    base.tir.dataAl = D + 30;
    base.tir.mostraChiusi = true;
    base.tir.oggi = D + 40;
    r.stampa = true;
    // riga comes from the run and is passed on unchanged together with the member's code, so that
    // the registration can tell whether the code still belongs to the same client.
    r.registraVisita = [&](std::int32_t c, long long riga) {
        EXPECT_EQ(RegistraVisitaMembro(base, c, riga).stato, EsitoVisita::Stato::Registrata) << c;
    };
    ASSERT_EQ(CalcolaBuoniCattivi(r, sit).fine, EsitoBuoniCattivi::Fine::Completa);
    dao::Recordset rs = libro.db.visite().openRecordset(
        QStringLiteral("SELECT VsCliente, VsData, VsSaldo, VsVersato FROM VisiteN ORDER BY VsCliente"),
        dao::RecordsetType::Snapshot);
    QStringList t;
    for (; !rs.eof(); rs.moveNext())
        t << QStringLiteral("%1 %2 %3 %4")
                 .arg(rs.field(0).toLong())
                 .arg(rs.field(1).toLong())
                 .arg(rs.field(2).toDouble())
                 .arg(rs.field(3).toDouble());
    rs.close();
    // Member 1 keeps the 999 from the screen and has paid 100 + 50 = 150. Member 2 holds both
    // mandates: his balance is 150 + 30 = 180, and he has paid 100 + 50 + 30 = 180.
    EXPECT_EQ(t, (QStringList{QStringLiteral("1 %1 999 150").arg(D + 20),
                              QStringLiteral("2 %1 180 180").arg(D + 20)}));
    // The visit's date is also written on both clients, not just in the table of visits.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Clienti WHERE CliUltimaVisita = ?"), {D + 20}),
              2);
}

// Another operator deletes member 2 and gives his code to a new client after the computation read
// the group, before the visits are registered: the new client gets no visit, and the member's
// registration says he is not there; member 1's goes through.
TEST_F(GruppoBuoniCattivi, UnMembroRifattoSottoIlSuoCodiceNonHaLaVisita)
{
    auto altro = testsupport::AltroOperatoreSu(
        libro.db, {[](dao::Workspace &ws) {
            // One transaction for the two statements, so the run sees either the old member or the
            // new client and never a missing code in between.
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 2"));
            ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, "
                                             "'NUOVO')"));
            t.commit();
        }});
    libro.db.riapri();
    // Reopening the book replaces its connections, so the handles SetUp stored in the request have
    // to be taken again before the copy and the run.
    r.dati = libro.db.dati();
    r.work = libro.db.work();
    copiaCliente(1);
    DatiVisita base;
    base.dati = base.tir.dati = libro.db.dati();
    base.visite = libro.db.visite();
    base.cliente = base.tir.codCliente = 1;
    base.dataVisita = D + 20;
    base.dataSaldo = base.tir.al = base.tir.dataAl = D + 30;
    base.tir.tabMovimenti = QStringLiteral("Movimenti");
    base.tir.mostraChiusi = true;
    base.tir.oggi = D + 40;
    r.stampa = true;
    QStringList esiti;
    r.registraVisita = [&](std::int32_t c, long long riga) {
        // On the first call only: the run has read the group by now, and no visit has been
        // registered yet, not even member 1's. This is the moment the test is about.
        if (esiti.isEmpty()) {
            ASSERT_EQ(altro->eseguiInPausa(0), QString());
        }
        const EsitoVisita e = RegistraVisitaMembro(base, c, riga);
        // The message is empty when the visit went through, hence the expected text for member 1
        // is just his code and a blank.
        esiti << QStringLiteral("%1 %2").arg(c).arg(e.messaggio);
    };
    ASSERT_EQ(CalcolaBuoniCattivi(r, sit).fine, EsitoBuoniCattivi::Fine::Completa);
    EXPECT_EQ(esiti,
              (QStringList{QStringLiteral("1 "),
                           QStringLiteral("2 CLIENTE N. 2 INESISTENTE: LA VISITA NON E' STATA REGISTRATA")}));
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT VsCliente FROM VisiteN")), QStringList{QStringLiteral("1")});
    // The new client with code 2 keeps 0 as his last visit, while member 1 has the visit's date.
    EXPECT_EQ(
        libro.righe(QStringLiteral("SELECT CliCodice, CliRagsoc, IFNULL(CliUltimaVisita, 0) FROM Clienti "
                                   "ORDER BY 1")),
        (QStringList{QStringLiteral("1|UNO|%1").arg(D + 20), QStringLiteral("2|NUOVO|0")}));
}

// The situation has both a group and a visit waiting, and still r.stampa is false: member 2's M2
// stays out and the result is client 1's 150.
TEST_F(GruppoBuoniCattivi, TheStatementsComputationCoversTheClientAlone)
{
    copiaCliente(1);
    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    ASSERT_EQ(e.fine, EsitoBuoniCattivi::Fine::Completa);
    EXPECT_EQ(campo(QStringLiteral("ClaCodici")), QStringLiteral("1"));
    EXPECT_EQ(saldi(), QStringList{QStringLiteral("150|0|0|0|0|0|0|0|0")});
    EXPECT_TRUE(visite.isEmpty()); // no print, no visit
}

// Builds the copy the way the group view does, member by member, then checks that the run values
// that table and does not copy the members again.
TEST_F(GruppoBuoniCattivi, TheGroupViewTakesItsOwnCopyAsItIs)
{
    copiaCliente(1);
    // The second member's opening position of the co-held mandate dropped, as the group view does.
    const long long ultimo = UltimoCodiceLavoro(libro.db.work(), kCopia);
    // Appended to client 1's rows. The last code was read before this call, so it marks where
    // client 2's rows begin and lets ScartaSaldiDoppi find the repeated opening position.
    copiaCliente(2, false);
    ScartaSaldiDoppi(libro.db.work(), kCopia, ultimo);
    // Written after the copy: a member copied again would bring it in.
    libro.versamento(QStringLiteral("M2"), D + 6, 1000, 100);
    // A group view has no client of its own: empty code, client 0. ClaCodici must still come out
    // as 1, 2, taken from the group's members.
    sit.codiceCliente.clear();
    sit.cliente = 0;
    sit.vistaGruppo = true;
    sit.visitaInSospeso = false;
    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    ASSERT_EQ(e.fine, EsitoBuoniCattivi::Fine::Completa);
    EXPECT_EQ(campo(QStringLiteral("ClaCodici")), QStringLiteral("1, 2"));
    EXPECT_EQ(saldi(), QStringList{QStringLiteral("150|0|0|30|0|0|0|0|0")});
}

// Client 1's copy is already made, so the run gets as far as member 2 before it fails.
TEST_F(GruppoBuoniCattivi, AMemberWhoseCopyFailsEndsTheRunWithItsMessage)
{
    copiaCliente(1);
    r.stampa = true;
    r.tabMovimenti = QStringLiteral("Movimenti");
    libro.db.work().execute(QStringLiteral("INSERT INTO BuoniCattivi (ClaCodici) VALUES ('VECCHIA')"));
    // Member 2's copy cannot be read.
    libro.db.dati().execute(QStringLiteral("ALTER TABLE Cointestatari RENAME TO CointestatariVia"));
    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(r, sit);
    libro.db.dati().execute(QStringLiteral("ALTER TABLE CointestatariVia RENAME TO Cointestatari"));
    // A separate outcome from the failure in the walk, so a caller can tell that a member's copy
    // was the cause.
    EXPECT_EQ(e.fine, EsitoBuoniCattivi::Fine::Membro);
    EXPECT_TRUE(e.messaggio.startsWith(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO")))
        << e.messaggio.toStdString();
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM BuoniCattivi")), 0);
    // Not even member 1, whose copy was good, has his visit registered: the failure comes before
    // any registration.
    EXPECT_TRUE(visite.isEmpty());
}

TEST(RighePiramide, SixOnlyWithReportmanAndItsFile)
{
    testsupport::TempDir dir;
    const QString oper = dir.path() + QStringLiteral("/oper/");
    const QString comune = dir.path() + QStringLiteral("/comune/");
    QDir().mkpath(oper);
    QDir().mkpath(comune);
    // Neither folder holds a .rep file yet, so the print keeps a single row.
    EXPECT_EQ(RighePiramide(1, QStringLiteral("Piramide.rpt"), oper, comune), 1);
    // An empty file is enough, as only its presence counts. It goes in the common folder alone, so
    // the six rows below also show that this folder is looked in when the operator's own has
    // nothing.
    QFile f(comune + QStringLiteral("Piramide.rep"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(RighePiramide(0, QStringLiteral("Piramide.rpt"), oper, comune), 1);
    // The extension is matched whatever its case and replaced by .rep; the next line shows that a
    // name without one works too.
    EXPECT_EQ(RighePiramide(1, QStringLiteral("Piramide.RPT"), oper, comune), 6);
    EXPECT_EQ(RighePiramide(1, QStringLiteral("Piramide"), oper, comune), 6);
    // From the operator's folder this path would reach the file that exists, yet a name with a
    // folder in it is not accepted and gives one row.
    EXPECT_EQ(RighePiramide(1, QStringLiteral("../comune/Piramide"), oper, comune), 1);
}

} // namespace

namespace
{

// The pyramid's levels and their ranking, from the class amounts and the first typed amount.
struct CasoPiramide {
    const char *nome;
    ImportiClassi classi;
    double importo1;
    bool previdenziale;
    // The base of the percentages. It is not always the sum of the levels: an unticked group P can
    // leave it while its amount stays in level 1.
    double saldo;
    std::array<double, 5> totali;
    // livelli[n] is the number of the level placed in slot n, with the largest in slot 4.
    std::array<int, 5> livelli; // by slot; all 0 without a ranking
};

class CasiPiramide : public ::testing::TestWithParam<CasoPiramide>
{
};

// Checks totals, percentages and ranking together, calling the computation directly with class
// amounts and no table.
TEST_P(CasiPiramide, LevelsAndTheirRanking)
{
    const CasoPiramide &c = GetParam();
    OpzioniBuoniCattivi o;
    o.importo1 = c.importo1;
    o.previdenziale = c.previdenziale;
    const Piramide p = CalcolaPiramide(c.classi, o);
    EXPECT_DOUBLE_EQ(p.saldo, c.saldo);
    for (std::size_t n = 1; n <= 4; ++n) {
        EXPECT_DOUBLE_EQ(p.totali[n], c.totali[n]) << "level " << n;
        EXPECT_EQ(p.livelli[n], c.livelli[n]) << "slot " << n;
        // The expected percentage is derived here from the case's own total, at two decimals; a
        // balance of 0 expects 0, as there is nothing to divide by.
        EXPECT_DOUBLE_EQ(p.percentuali[n],
                         c.saldo > 0 ? vb::FormatRound(c.totali[n] * 100 / c.saldo, 2) : 0.0);
    }
    EXPECT_EQ(p.classificata, c.saldo > 0);
}

// Level 2 is class 2 plus the typed part of class 3, and level 4 is what remains of class 3: 100 +
// 400 = 500 and 900 - 400 = 500. A typed amount that is blank, or not below class 3, leaves the
// 900 whole in level 2. With policies unticked level 1 keeps 100 + 50 = 150 against a balance of
// 100, hence 150 percent. Equal levels fill the slots from 4 down in the order 1 to 4, which gives
// 4, 3, 2, 1 when all four are 25.
INSTANTIATE_TEST_SUITE_P(
    Livelli, CasiPiramide,
    ::testing::Values(CasoPiramide{"ClassThreeAboveTheAmountSplits",
                                   {0, 0, 100, 900, 0, 0, 0, 0, 0, 0},
                                   400,
                                   true,
                                   1000,
                                   {0, 0, 500, 0, 500},
                                   {0, 3, 1, 4, 2}},
                      CasoPiramide{"ABlankAmountKeepsClassThreeWhole",
                                   {0, 0, 100, 900, 0, 0, 0, 0, 0, 0},
                                   0,
                                   true,
                                   1000,
                                   {0, 0, 1000, 0, 0},
                                   {0, 4, 3, 1, 2}},
                      CasoPiramide{"AnAmountAsLargeAsClassThreeKeepsItWhole",
                                   {0, 0, 100, 900, 0, 0, 0, 0, 0, 0},
                                   900,
                                   true,
                                   1000,
                                   {0, 0, 1000, 0, 0},
                                   {0, 4, 3, 1, 2}},
                      CasoPiramide{"UntickedPoliciesLeaveTheTotalButNotLevelOne",
                                   {0, 100, 0, 0, 0, 0, 0, 50, 0, 0},
                                   0,
                                   false,
                                   100,
                                   {0, 150, 0, 0, 0},
                                   {0, 4, 3, 2, 1}},
                      CasoPiramide{"EqualPercentagesInTheOrderOneToFour",
                                   {0, 25, 15, 35, 25, 0, 0, 0, 0, 0},
                                   10,
                                   true,
                                   100,
                                   {0, 25, 25, 25, 25},
                                   {0, 4, 3, 2, 1}},
                      CasoPiramide{
                          "ATotalOfZeroRanksNothing", {}, 0, true, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<CasoPiramide> &i) { return std::string(i.param.nome); });

// The amounts are 100 in class 1 and 300 in class 5, so that each slot has a known weight to
// follow through the rows.
TEST_F(BuoniCattiviTest, ThePrintsSixRowsFollowTheVariantsAndTheHeadingRowIsWritten)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("M5"), QStringLiteral("0005"), 1);
    copia(QStringLiteral("M1"), QStringLiteral("001"), D + 1, 10);
    copia(QStringLiteral("M5"), QStringLiteral("001"), D + 1, 30);
    r.stampa = true;
    r.righe = 6;
    r.opzioni.titoloTotale1 = QStringLiteral("TOTALE");
    // The heading's texts are trimmed, and a list shorter than three leaves the remaining field
    // empty, as the last check shows.
    r.testa = QStringList{QStringLiteral(" UNO "), QStringLiteral("DUE")};
    ASSERT_EQ(CalcolaBuoniCattivi(r, sit).fine, EsitoBuoniCattivi::Fine::Completa);
    // O 25, A 75, P 0; levels 1 25 %, 3 75 %.
    EXPECT_EQ(
        libro.righe(QStringLiteral("SELECT ClaCodici, ClaPeso1, ClaFlg1, ClaPesoP1, ClaFlgP1, ClaFlgP4, "
                                   "ClaTitTot1 FROM BuoniCattivi ORDER BY rowid")),
        (QStringList{QStringLiteral("1|0|P|0|4|3|TOTALE"), QStringLiteral("1|25|O|0|2|3|TOTALE"),
                     QStringLiteral("1|75|A|25|1|3|TOTALE"), QStringLiteral("X|100|P|0|4|3|TOTALE"),
                     QStringLiteral("X|0|P|100|4|3|TOTALE"), QStringLiteral("X|0|P|0|4|3|TOTALE")}));
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3 FROM PrtTesta")),
              QStringList{QStringLiteral("UNO|DUE|")});
}

// A class 8 holding enters no level and no amount is typed, so the pyramid's balance is 0 even
// though the client has a movement and the run completes.
TEST_F(BuoniCattiviTest, APyramidOfZeroWritesNoRankingNorFourLevelVariant)
{
    libro.mandato(QStringLiteral("M8"), QStringLiteral("0008"), 1);
    copia(QStringLiteral("M8"), QStringLiteral("001"), D + 1, 10);
    r.stampa = true;
    r.righe = 6;
    ASSERT_EQ(CalcolaBuoniCattivi(r, sit).fine, EsitoBuoniCattivi::Fine::Completa);
    // Coalesce turns a null into a visible word, which separates a ranking that was not written
    // from one written as 0. Without a pyramid the fourth row keeps the client's code, and X
    // starts from the fifth.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT ClaCodici, ClaPercP1, Coalesce(ClaPesoP1, 'null'), "
                                         "Coalesce(ClaFlgP4, 'null') FROM BuoniCattivi ORDER BY rowid")),
              (QStringList{QStringLiteral("1|0|null|null"), QStringLiteral("1|0|null|null"),
                           QStringLiteral("1|0|null|null"), QStringLiteral("1|0|null|null"),
                           QStringLiteral("X|0|null|null"), QStringLiteral("X|0|null|null")}));
}

// The report's name letters for the panel's options.
TEST(VariantiBuonCatt, PrefixesInFrontOfTheName)
{
    struct Caso {
        const char *nome;
        std::function<void(OpzioniBuoniCattivi &)> opzioni;
        // Says that the ticks for the totals were cleared because the amount was blank. With it a
        // ticked dueTotali must add no letter.
        bool azzerati;
        QString atteso;
    };
    // One typed amount gives a 2, whichever of the two it is, and both together give a 3. A ticked
    // Saldo04 with no amount adds nothing. The letters go in front of the name, and the expected
    // names have lost the .rpt extension.
    const std::vector<Caso> casi{
        {"none", [](OpzioniBuoniCattivi &) {}, false, QStringLiteral("BuonCatt")},
        {"all",
         [](OpzioniBuoniCattivi &o) {
             o.conSaldo04 = true;
             o.saldo04 = 10;
             o.previdenziale = false;
             o.importo1 = 100;
             o.importo2 = 5;
             o.dueTotali = true;
             o.importoTotali = 1;
         },
         false, QStringLiteral("SD3PZBuonCatt")},
        {"first amount alone", [](OpzioniBuoniCattivi &o) { o.importo1 = 100; }, false,
         QStringLiteral("2BuonCatt")},
        {"second amount alone", [](OpzioniBuoniCattivi &o) { o.importo2 = 100; }, false,
         QStringLiteral("2BuonCatt")},
        {"two totals cleared by a blank amount", [](OpzioniBuoniCattivi &o) { o.dueTotali = true; }, true,
         QStringLiteral("BuonCatt")},
        {"Saldo04 without an amount", [](OpzioniBuoniCattivi &o) { o.conSaldo04 = true; }, false,
         QStringLiteral("BuonCatt")},
    };
    for (const Caso &c : casi) {
        OpzioniBuoniCattivi o;
        c.opzioni(o);
        // The two functions are tested as a pair: the first works out the variants from the
        // options, the second puts them before the report's name.
        EXPECT_EQ(NomeReportBuonCatt(QStringLiteral("BuonCatt.rpt"), VariantiReportBuonCatt(o, c.azzerati)),
                  c.atteso)
            << c.nome;
    }
}

// Movements 1 to 3 of M1 with their copies in MovCliBC: 1 within the period, 2 and 3 after it.
class MarcaMovimenti : public BuoniCattiviTest
{
  protected:
    void SetUp() override
    {
        BuoniCattiviTest::SetUp();
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
        // Written in this order so that they get the codes 1, 2 and 3. With the end date at D + 30
        // the first lies inside the period and the others after it.
        for (const double data : {D + 10.0, D + 40.0, D + 50.0})
            libro.versamento(QStringLiteral("M1"), data, 10, 1);
        // Whole rows are copied, so each copy holds the same code, mandate and date as its
        // movement: this is what the stamping can compare with the archive.
        libro.db.work().execute(QStringLiteral("INSERT INTO MovCliBC SELECT * FROM Movimenti"));
    }
    QStringList marche() const
    {
        // A movement without a stamp is read as 0, whether the column is null or 0.
        return libro.righe(
            QStringLiteral("SELECT MovCodice, Coalesce(MovDataBc, 0) FROM Movimenti ORDER BY MovCodice"));
    }
};

TEST_F(MarcaMovimenti, OnlyTheMovementsAfterTheEndDateGetIt)
{
    // The stamp written is the end date itself, D + 30, not the movement's date. No value returned
    // means that it went well.
    EXPECT_EQ(MarcaMovimentiRiportati(libro.db.work(), QStringLiteral("Movimenti"), D + 30), std::nullopt);
    EXPECT_EQ(marche(), (QStringList{QStringLiteral("1|0"), QStringLiteral("2|%1").arg(D + 30),
                                     QStringLiteral("3|%1").arg(D + 30)}));
}

// After the print, another operator deletes movement 3 and writes another client's movement under
// its code: the stamp goes only on the movement the print carried over.
TEST_F(MarcaMovimenti, AMovementWrittenAgainUnderItsCodeIsNotStamped)
{
    libro.cliente(2, QStringLiteral("ALTRO"));
    // The mandate the rewritten movement will belong to, of another client and product.
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 2);
    auto altro = testsupport::AltroOperatoreSu(
        libro.db, {[](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Movimenti WHERE MovCodice = 3"));
            // Same code and same date as the deleted movement, so neither is enough to recognise
            // it; the mandate and the amount are what differ.
            ws.dati().execute(
                QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                               "MovImporto) VALUES (3, 'M2', '001', ?, 99)"),
                {dao::Value(static_cast<long long>(D + 50))});
            t.commit();
        }});
    // The book is reopened before the other operator acts, and its handles are asked for again in
    // the call below.
    libro.db.riapri();
    ASSERT_EQ(altro->esegui(0), QString());
    EXPECT_EQ(MarcaMovimentiRiportati(libro.db.work(), QStringLiteral("Movimenti"), D + 30), std::nullopt);
    // Movement 2 is still stamped and no error is returned: a movement that was replaced is passed
    // over without stopping the others.
    EXPECT_EQ(marche(), (QStringList{QStringLiteral("1|0"), QStringLiteral("2|%1").arg(D + 30),
                                     QStringLiteral("3|0")}));
}

TEST_F(MarcaMovimenti, AFailureChangesNothingAndSaysWhy)
{
    // The trigger refuses the update of movement 3 alone. Movement 2 could be stamped by itself,
    // which is what makes the check on the archive below meaningful.
    libro.db.dati().execute(
        QStringLiteral("CREATE TRIGGER Rifiuta BEFORE UPDATE ON Movimenti WHEN NEW.MovCodice = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    const std::optional<QString> errore =
        MarcaMovimentiRiportati(libro.db.work(), QStringLiteral("Movimenti"), D + 30);
    ASSERT_TRUE(errore.has_value());
    EXPECT_TRUE(errore->startsWith(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO 'MOVIMENTI'\nErrore: ")))
        << errore->toStdString();
    // Movement 2 has no stamp either: the stamps go in together or not at all, so a failed run can
    // be repeated from the same state.
    EXPECT_EQ(marche(), (QStringList{QStringLiteral("1|0"), QStringLiteral("2|0"), QStringLiteral("3|0")}));
}

} // namespace
