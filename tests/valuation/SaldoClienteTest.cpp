/*
 * Checks the opening-position rows that calcolaSaldoCliente adds to a work table for a client's
 * movements before a cut-off date, and SaldoCliente, which does the same from process-wide values.
 * The fixture fills a Libro database with a product, two prices and a mandate, and points a
 * parameter block at it. A test records movements, runs the calculation and reads the work table
 * back through righe(), then compares the rows with those built by apertura and plusMinus. A run
 * adds to what the table already holds, so tests that compare several runs empty it in between.
 */
#include "support/Libro.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"
#include "valuation/SaldoCliente.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nivaro;
using namespace testsupport;

namespace
{

// The defaulted equality compares the doubles exactly, so an expected amount must be computed with
// the same rounding as the stored one.
struct Riga {
    long long codice;
    QString mandato;
    double data;
    QString causale;
    double importo;
    double indice;
    double quote;
    QString tipo;
    double importoMon;
    QString monetaInd;
    double indiceMon;
    double indiceCmb;
    bool operator==(const Riga &) const = default;
};

void PrintTo(const Riga &r, std::ostream *os)
{
    *os << r.codice << " " << r.mandato.toStdString() << " " << r.data << " " << r.causale.toStdString()
        << " imp=" << r.importo << " ind=" << r.indice << " q=" << r.quote << " " << r.tipo.toStdString()
        << " mon=" << r.importoMon << " " << r.monetaInd.toStdString() << " " << r.indiceMon
        << " cmb=" << r.indiceCmb;
}

// A movement by its kind, as the case tables name it.
using Verbo = void (Libro::*)(const QString &, double, double, double, const DettagliMovimento &);

class SaldoClienteTest : public ::testing::Test
{
  protected:
    // The day before the from-date is priced 10.5 and the from-date 12, so an amount tells which
    // day's price was taken: 10 units give 105 or 120.
    SaldoClienteTest()
    {
        libro.prodotto(QStringLiteral("FONDO"));
        libro.indice(QStringLiteral("FONDO"), D - 1, 10.5);
        libro.indice(QStringLiteral("FONDO"), D, 12);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        p.dati = libro.db.dati();
        p.work = libro.db.work();
        p.tabMovimenti = QStringLiteral("Movimenti");
        p.tabMovTemp = QStringLiteral("MovCliente");
        p.codCliente = 1;
        p.dal = D;
        p.al = D + 365;
        p.tipoElenco = QStringLiteral("TUTTO");
        p.oggi = D + 2000;
    }

    // Returns just the rows the calculation added, told by their codes above 9000000; movements
    // copied there beforehand are left out. Sorting by code gives the order that the expected
    // lists follow.
    std::vector<Riga> righe() const
    {
        std::vector<Riga> v;
        dao::Recordset rs = libro.db.work().openRecordset(
            QStringLiteral("SELECT * FROM MovCliente WHERE MovCodice > 9000000 ORDER BY MovCodice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            // Columns that Riga does not carry are checked in passing. These must be EXPECT: a
            // failing ASSERT returns void, which does not compile in a function that returns a
            // value.
            EXPECT_EQ(rs[QStringLiteral("MovSpese")].toDouble(), 0);
            EXPECT_EQ(rs[QStringLiteral("MovCommissioni")].toDouble(), 0);
            EXPECT_EQ(rs[QStringLiteral("MovMonetaImp")].toString(), QStringLiteral("EUR"));
            // The values are positional and must follow the order of the fields in Riga; several
            // neighbours are doubles, so a swap would still compile.
            v.push_back(Riga{
                rs[QStringLiteral("MovCodice")].toLong(), rs[QStringLiteral("MovMandato")].toString(),
                rs[QStringLiteral("MovData")].toDouble(), rs[QStringLiteral("MovCausale")].toString(),
                rs[QStringLiteral("MovImporto")].toDouble(), rs[QStringLiteral("MovIndice")].toDouble(),
                rs[QStringLiteral("MovQuote")].toDouble(), rs[QStringLiteral("MovTipo")].toString(),
                rs[QStringLiteral("MovImportoMon")].toDouble(), rs[QStringLiteral("MovMonetaInd")].toString(),
                rs[QStringLiteral("MovIndiceMon")].toDouble(),
                rs[QStringLiteral("MovIndiceCmb")].toDouble()});
        }
        return v;
    }

    // Builds the expected opening row of M1 from units and price. For 8 units at 10.5 both amounts
    // are 84. Negative units keep the causal SI+ and give negative amounts: -10 units give -105.
    static Riga apertura(long long codice, double quote, double indice = 10.5, double data = D - 1)
    {
        const double valore = quote * indice;
        return Riga{.codice = codice,
                    .mandato = QStringLiteral("M1"),
                    .data = data,
                    .causale = QStringLiteral("SI+"),
                    .importo = std::round(valore * 100) / 100,
                    .indice = indice,
                    .quote = quote,
                    .tipo = QStringLiteral("S"),
                    .importoMon = valore,
                    .monetaInd = QStringLiteral("EUR"),
                    .indiceMon = indice,
                    .indiceCmb = 0};
    }
    // Builds the row split off the opening one. Units and amount are positive for a minus too,
    // since the causal alone carries the sign: 2 units give 21 under PM+ and PM-.
    static Riga plusMinus(long long codice, double quote, const char *causale)
    {
        return Riga{.codice = codice,
                    .mandato = QStringLiteral("M1"),
                    .data = D - 1,
                    .causale = QString::fromLatin1(causale),
                    .importo = quote * 10.5,
                    .indice = 10.5,
                    .quote = quote,
                    .tipo = QStringLiteral("M"),
                    .importoMon = quote * 10.5,
                    .monetaInd = QStringLiteral("EUR"),
                    .indiceMon = 10.5,
                    .indiceCmb = 0};
    }

    // Declared before p, so it is destroyed after it: p holds handles to the databases in libro.
    Libro libro;
    ParametriSaldoCliente p;
};

TEST_F(SaldoClienteTest, NoMovementBeforeTheCutOffLeavesTheWorkTableUntouched)
{
    libro.versamento(QStringLiteral("M1"), D + 10, 1000, 100);
    // Not even opened: a missing work table goes unnoticed.
    libro.db.work().deleteTable(QStringLiteral("MovCliente"));
    const RisultatoSaldoCliente r = calcolaSaldoCliente(p);
    EXPECT_FALSE(r.tabellaAperta);
    EXPECT_EQ(r.errore, RisultatoSaldoCliente::Errore::Nessuno);
}

TEST_F(SaldoClienteTest, OpeningPositionOfAProductInTheBaseCurrency)
{
    libro.versamento(QStringLiteral("M1"), D - 50, 1000, 100.0004);
    // A copied movement of the period is already there; the new rows are numbered apart.
    libro.versamento(QStringLiteral("M1"), D + 5, 10, 1, {.tabella = QStringLiteral("MovCliente")});
    const RisultatoSaldoCliente r = calcolaSaldoCliente(p);
    EXPECT_EQ(r.righeAggiunte, 1);
    const std::vector<Riga> v = righe();
    ASSERT_EQ(v.size(), 1u);
    // The highest code, 2, is first raised by 9000000.
    EXPECT_EQ(v[0].codice, 9000003);
    // Units are stored rounded: 100.0004 becomes 100 here, and the coupon test keeps 100.794. The
    // euro amount goes to cents, while the amount in the product's currency stays unrounded at
    // 1050.0042.
    EXPECT_EQ(v[0].quote, 100);
    EXPECT_EQ(v[0].importo, 1050);
    EXPECT_DOUBLE_EQ(v[0].importoMon, 100.0004 * 10.5);
    EXPECT_EQ(v[0].indice, 10.5);
    EXPECT_EQ(v[0].indiceCmb, 0);
    EXPECT_EQ(v[0].data, D - 1);
    EXPECT_EQ(v[0].causale, QStringLiteral("SI+"));
    EXPECT_EQ(v[0].tipo, QStringLiteral("S"));
}

TEST_F(SaldoClienteTest, OpeningPositionOfAForeignProduct)
{
    libro.prodotto(QStringLiteral("USAF"), QStringLiteral("USD"));
    libro.indice(QStringLiteral("USAF"), D - 10, 12.5);
    libro.cambio(QStringLiteral("USD"), D - 20, 2);
    libro.mandato(QStringLiteral("U1"), QStringLiteral("USAF"));
    libro.versamento(QStringLiteral("U1"), D - 50, 100, 10);
    calcolaSaldoCliente(p);
    const std::vector<Riga> v = righe();
    ASSERT_EQ(v.size(), 1u);
    // The price dates from D - 10 and the rate from D - 20, yet the row is dated D - 1. The rate
    // divides: 12.5 / 2 = 6.25, so 10 units give 62.5 in euro and 125 in dollars. In an empty work
    // table the codes start at 9000001.
    EXPECT_EQ(v[0], (Riga{.codice = 9000001,
                          .mandato = QStringLiteral("U1"),
                          .data = D - 1,
                          .causale = QStringLiteral("SI+"),
                          .importo = 62.5,
                          .indice = 6.25,
                          .quote = 10,
                          .tipo = QStringLiteral("S"),
                          .importoMon = 125,
                          .monetaInd = QStringLiteral("USD"),
                          .indiceMon = 12.5,
                          .indiceCmb = 2}));
}

TEST_F(SaldoClienteTest, UnitsThatDecideTheRow)
{
    struct Caso {
        const char *nome;
        std::vector<std::pair<Verbo, double>> movimenti; // units, before the period
        std::vector<Riga> attese;
    };
    // A holding of 0.004 units would survive rounding to three decimals, so its row is dropped by
    // a tolerance and not for being exactly zero; -10 units do give a row. In the third case the 3
    // + 2 + 1 units of the other kinds are ignored and 5 remain.
    const std::vector<Caso> casi{
        {"quasi zero", {{&Libro::versamento, 0.004}}, {}},
        {"negative", {{&Libro::prelievo, 10}}, {apertura(9000001, -10)}},
        {"R e X non muovono quote",
         {{&Libro::versamento, 5},
          {&Libro::reinvestimento, 3},
          {&Libro::plusvalenza, 2},
          {&Libro::minusvalenza, 1}},
         {apertura(9000001, 5)}},
        // Without the plus/minus split PM+ is a type X causal like any other.
        {"plus/minus senza scorporo",
         {{&Libro::versamento, 10}, {&Libro::plusDelPeriodo, 2}},
         {apertura(9000001, 10)}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Both tables are emptied: leftover movements would add to the units, and leftover rows
        // would push the codes past 9000001.
        libro.db.esegui(QStringLiteral("DELETE FROM Movimenti"));
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        // The braces pass the details explicitly, because default arguments do not apply through a
        // pointer to member. Units are paid at 10 but expected at 10.5, so the price values the
        // position, not the amount paid.
        for (const auto &[verbo, quote] : c.movimenti)
            (libro.*verbo)(QStringLiteral("M1"), D - 50, quote * 10, quote, {});
        calcolaSaldoCliente(p);
        EXPECT_EQ(righe(), c.attese);
    }
}

TEST_F(SaldoClienteTest, PlusMinusSplit)
{
    p.parametri.plusMinusUnica = true;
    struct Caso {
        const char *nome;
        std::vector<std::tuple<Verbo, double, double>> movimenti; // units, date
        long al;
        std::vector<Riga> attese;
    };
    // The opening units and the signed plus or minus add up to the units held: 8 + 2 and 12 - 2
    // are both 10, and in the last case -2 + 2 is 0. An end date of 0 turns the split off and
    // leaves one row of 10 units.
    const std::vector<Caso> casi{
        {"plus",
         {{&Libro::versamento, 10, D - 50}, {&Libro::plusDelPeriodo, 2, D - 40}},
         D + 365,
         {apertura(9000001, 8), plusMinus(9000002, 2, "PM+")}},
        {"minus",
         {{&Libro::versamento, 10, D - 50}, {&Libro::minusDelPeriodo, 2, D - 40}},
         D + 365,
         {apertura(9000001, 12), plusMinus(9000002, 2, "PM-")}},
        {"senza data di fine",
         {{&Libro::versamento, 10, D - 50}, {&Libro::plusDelPeriodo, 2, D - 40}},
         0,
         {apertura(9000001, 10)}},
        // Emptied before the cut-off: no row at all, whatever the plus/minus.
        {"chiuso prima",
         {{&Libro::versamento, 10, D - 50},
          {&Libro::prelievo, 10, D - 45},
          {&Libro::plusDelPeriodo, 2, D - 40}},
         D + 365,
         {}},
        // Emptied, but moving again in the period: the plus/minus alone stays.
        {"chiuso ma attivo",
         {{&Libro::versamento, 10, D - 50},
          {&Libro::prelievo, 10, D - 45},
          {&Libro::plusDelPeriodo, 2, D - 40},
          {&Libro::versamento, 1, D + 10}},
         D + 365,
         {apertura(9000001, -2), plusMinus(9000002, 2, "PM+")}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        libro.db.esegui(QStringLiteral("DELETE FROM Movimenti"));
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        for (const auto &[verbo, quote, data] : c.movimenti)
            (libro.*verbo)(QStringLiteral("M1"), data, quote * 10, quote, {});
        p.al = c.al;
        calcolaSaldoCliente(p);
        EXPECT_EQ(righe(), c.attese);
    }
}

TEST_F(SaldoClienteTest, OpeningBalancesTodayCountTheFromDate)
{
    libro.versamento(QStringLiteral("M1"), D - 50, 100, 10);
    // This movement falls on the from-date itself and counts here: 10 + 5 = 15 units. The row is
    // dated D too and takes that day's price, 12, for an amount of 180.
    libro.versamento(QStringLiteral("M1"), D, 60, 5);
    p.saldiIniOggi = 1;
    calcolaSaldoCliente(p);
    EXPECT_EQ(righe(), (std::vector<Riga>{apertura(9000001, 15, 12, D)}));
}

TEST_F(SaldoClienteTest, AccruedCouponBecomesUnits)
{
    libro.mandatoCedola(QStringLiteral("C1"), QStringLiteral("FONDO"), 50, 6, 2);
    libro.versamento(QStringLiteral("C1"), D - 50, 1000, 100);
    // The accrued coupon is turned into units at the opening price, 8.333 / 10.5 = 0.794, and
    // added to the 100 units held.
    libro.cedola(QStringLiteral("C1"), D - 30, 1, 50);
    calcolaSaldoCliente(p);
    std::vector<Riga> v = righe();
    ASSERT_EQ(v.size(), 1u);
    // 50 x 30 / 180 = 8.333 of coupon at 10.5 a unit.
    EXPECT_DOUBLE_EQ(v[0].quote, 100.794);

    // A reference date before every coupon gives none.
    libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
    // The end of the period also serves as the reference date for coupons. At 4 it lies before the
    // coupon of D - 30, so nothing accrues.
    p.al = 4;
    calcolaSaldoCliente(p);
    v = righe();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].quote, 100);
}

TEST_F(SaldoClienteTest, ListTypesAndCoHeldMandates)
{
    libro.prodotto(QStringLiteral("BOND"), QStringLiteral("EUR"), QStringLiteral("OBBLIGAZ"));
    libro.indice(QStringLiteral("BOND"), D - 1, 100);
    // The apostrophe in the list name has to reach the selection as data; pasted unescaped into
    // SQL text it would end the string early.
    libro.tipoElenco(QStringLiteral("L'OBBL"), QStringLiteral("OBBLIGAZ"));
    libro.mandato(QStringLiteral("B1"), QStringLiteral("BOND"));
    libro.versamento(QStringLiteral("B1"), D - 50, 100, 1);
    libro.versamento(QStringLiteral("M1"), D - 50, 100, 10);
    libro.mandato(QStringLiteral("C1"), QStringLiteral("FONDO"), 1, 2);
    libro.versamento(QStringLiteral("C1"), D - 50, 20, 2);
    libro.mandato(QStringLiteral("C2"), QStringLiteral("FONDO"), 3, 1);
    libro.versamento(QStringLiteral("C2"), D - 50, 30, 3);

    struct Caso {
        const char *tipoElenco;
        bool cointestati;
        QStringList mandati;
    };
    // TUTTO and an empty name select both kinds of product, while TUTTOX selects nothing, so the
    // word has to match whole. C1 and C2 need the co-held option, whether client 1 is the first or
    // the second holder.
    for (const Caso &c : {Caso{"TUTTO", false, {"B1", "M1"}}, Caso{"", true, {"B1", "C1", "C2", "M1"}},
                          Caso{"L'OBBL", false, {"B1"}}, Caso{"TUTTOX", true, {}}}) {
        SCOPED_TRACE(c.tipoElenco);
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        p.tipoElenco = QString::fromUtf8(c.tipoElenco);
        p.cointestati = c.cointestati;
        calcolaSaldoCliente(p);
        QStringList trovati;
        for (const Riga &r : righe())
            trovati << r.mandato;
        EXPECT_EQ(trovati, c.mandati);
    }
}

// Client 1's own holder row and client 3's row linked through client 1 both qualify with co-held
// mandates: the movement still counts once.
TEST_F(SaldoClienteTest, MovementReachedThroughTwoHolderRowsCountsOnce)
{
    libro.db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                   "VALUES ('M1', 3, 1, 'N')"));
    libro.versamento(QStringLiteral("M1"), D - 50, 100, 10);
    for (const bool cointestati : {false, true}) {
        SCOPED_TRACE(cointestati);
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        p.cointestati = cointestati;
        calcolaSaldoCliente(p);
        EXPECT_EQ(righe(), (std::vector<Riga>{apertura(9000001, 10)}));
    }
}

// The procedure with the system's name, over the process-wide values.
class SaldoClienteGlobale : public SaldoClienteTest
{
  protected:
    // These values are process-wide and outlive a test, so they are set again for each one, after
    // the base constructor has filled libro.
    SaldoClienteGlobale()
    {
        gDbDati = libro.db.dati();
        gDbWork = libro.db.work();
        gTabMovimenti = QStringLiteral("Movimenti");
        gTabMovTemp = QStringLiteral("MovCliente");
        gCodCliente = 1;
        gTipoEC.fill(QStringLiteral("TUTTO"));
        gSaldiIniOggi = 0;
        gPlusMinusUnica = false;
        gCauSaldoIniPiu = QStringLiteral("SI+");
        gCauPlus = QStringLiteral("PM+");
        gCauMinus = QStringLiteral("PM-");
        gCodEuro = QStringLiteral("EUR");
        gDecimali = 2;
    }
    // Runs before the members of the base class are destroyed, so the process-wide handles are
    // dropped while libro still exists.
    ~SaldoClienteGlobale() override
    {
        gDbDati = dao::Database();
        gDbWork = dao::Database();
        gCodCliente = 0;
    }
};

TEST_F(SaldoClienteGlobale, StatementTypeSelectsTheListType)
{
    libro.prodotto(QStringLiteral("BOND"), QStringLiteral("EUR"), QStringLiteral("OBBLIGAZ"));
    libro.indice(QStringLiteral("BOND"), D - 1, 100);
    libro.tipoElenco(QStringLiteral("OBBL"), QStringLiteral("OBBLIGAZ"));
    libro.mandato(QStringLiteral("B1"), QStringLiteral("BOND"));
    libro.versamento(QStringLiteral("B1"), D - 50, 100, 1);
    libro.versamento(QStringLiteral("M1"), D - 50, 100, 10);
    // Type 4 now narrows the list to bonds and leaves M1 out. Type 99 does not narrow it and gives
    // both mandates.
    gTipoEC[4] = QStringLiteral("OBBL");

    std::uint8_t tipo = 4;
    SaldoCliente(false, D, D + 365, tipo, MostraAvviso);
    EXPECT_EQ(righe().size(), 1u);
    // Without this the second run would add to the row of the first, and the count would be 3
    // instead of 2.
    libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
    tipo = 99;
    SaldoCliente(false, D, D + 365, tipo, MostraAvviso);
    EXPECT_EQ(righe().size(), 2u);
}

TEST_F(SaldoClienteGlobale, FailuresAreToldAndKeepWhatWasWritten)
{
    testsupport::ScriptedDialogs script;
    libro.versamento(QStringLiteral("M1"), D - 50, 100, 10);
    std::uint8_t tipo = 99;

    // The work table cannot be opened.
    libro.db.work().deleteTable(QStringLiteral("MovCliente"));
    // The answer has to be queued before the call, since the dialog is opened and answered inside
    // it.
    script.answer(forms::vbOK);
    SaldoCliente(false, D, D + 365, tipo, MostraAvviso);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.lastBox().prompt.startsWith(
        QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n3078: ")));
    EXPECT_EQ(script.lastBox().icon, forms::vbExclamation);
    EXPECT_EQ(gRisposta, forms::vbOK);

    // A plus/minus movement without units fails the second mandate after the first was written.
    gTabMovTemp = QStringLiteral("MovCkPersCli");
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"));
    // NaN is how the test records Null units. M1 is handled before M2, so its row is already
    // written when this movement fails.
    libro.plusDelPeriodo(QStringLiteral("M2"), D - 50, 0, std::nan(""));
    script.answer(forms::vbOK);
    SaldoCliente(false, D, D + 365, tipo, MostraAvviso);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.lastBox().prompt,
              QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: 94-Invalid use of Null"));
    EXPECT_TRUE(script.lastBox().title.endsWith(QStringLiteral(" -ERRORE")));
    // A failure halfway does not undo the earlier writes, so a caller may find the table partly
    // filled after the dialog.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM MovCkPersCli WHERE MovMandato = 'M1'")), 1);

    // The selection itself goes to the caller.
    gTabMovimenti = QStringLiteral("MovimentiX");
    // A caller has to be ready for dao::Error here, unlike in the two failures above, which are
    // told in a dialog and return normally.
    EXPECT_THROW(SaldoCliente(false, D, D + 365, tipo, MostraAvviso), dao::Error);
}

} // namespace
