/*
 * Checks the average-interest print, which spreads the gain of a period over its days and sets it
 * against the capital present after a movement. A fixture test puts its movements into MovCliente,
 * calls scrivi, and compares the rows read back from PrtTesta and PrtCorpo as text joined with
 * bars. CapitaleClassi must succeed first, because ScriviInteressiMedi takes its total as input.
 * The last test calls the two calculations directly, without a database.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "statements/engine/InteressiMedi.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

std::int32_t giorno(int anno, int mese, int g)
{
    return std::int32_t(vb::DateSerial(anno, mese, g).day());
}

// The year 2005 valued at 31/12/2005 with I 500 and B 865 (a gain of 1 a day) in one class, the
// movements written into the situation's work table as each case needs them.
class InteressiMediTest : public ::testing::Test
{
  public:
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("0001"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
        sit.codiceCliente = QStringLiteral("1");
        sit.nomeCliente = QStringLiteral("ROSSI MARIO");
        sit.mDataInizioCalcolo = giorno(2005, 1, 1);
        sit.mDataSaldi = giorno(2005, 12, 31);
        sit.mPercAssTotale = 73;
        sit.mTirTotale = 12.5;
        ClasseTotale c;
        c.classe = QStringLiteral("1");
        c.investito = 500;
        c.saldo = 865;
        // The list ends with an empty closing slot; a list holding just that slot gives no
        // capital.
        sit.mClassiSituazione = {c, ClasseTotale{}};
        d.valuta.codBase = d.valuta.codEuro;
    }
    void versamento(std::int32_t data, double importo)
    {
        libro.versamento(QStringLiteral("M1"), data, importo, 1, lavoro);
    }
    void prelievo(std::int32_t data, double importo)
    {
        libro.prelievo(QStringLiteral("M1"), data, importo, 1, lavoro);
    }
    void scrivi()
    {
        const std::optional<CapitaleSituazione> capitale = CapitaleClassi(sit);
        ASSERT_TRUE(capitale.has_value());
        // One test calls this once per case, so the rows of the case before must go or the readers
        // would return both.
        libro.db.work().execute(QStringLiteral("DELETE FROM PrtTesta"));
        libro.db.work().execute(QStringLiteral("DELETE FROM PrtCorpo"));
        TemporaneiStampa t(libro.db.work());
        t.apri(QStringLiteral("PrtTesta"));
        t.apri(QStringLiteral("PrtCorpo"));
        ScriviInteressiMedi(t, sit, *capitale, d);
        t.chiudi();
    }
    QStringList corpo() const
    {
        // A row reads as date, withdrawn, paid in, capital after the movement, days, gain for
        // those days and that gain as a percentage of the capital. Sorting by rowid keeps the
        // order of writing.
        return libro.righe(QStringLiteral("SELECT CCampo1, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5, "
                                          "CNumero6 FROM PrtCorpo ORDER BY rowid"));
    }
    QStringList testa() const
    {
        return libro.righe(
            QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6, TCampo7, "
                           "TCampo8, TCampo9, TCampo10, TCampo11, TNumero1 FROM PrtTesta"));
    }

    const testsupport::DettagliMovimento lavoro{.tabella = QStringLiteral("MovCliente")};
    testsupport::Libro libro;
    StatoSituazione sit;
    DatiInteressiMedi d;
};

TEST_F(InteressiMediTest, TheHeadingSpreadsTheGainOverTheDaysAndNoMovementPrintsItAlone)
{
    scrivi();
    // Both ends of the period count: 01/01 and 31/12/2005 are 364 days apart but make 365 days, so
    // the gain of 365 is 1 a day.
    EXPECT_EQ(testa(), QStringList{QStringLiteral(
                           "1|ROSSI MARIO|01/01/2005|31/12/2005| |500,00|865,00|365,00|73,00|12,50|1|365")});
    EXPECT_TRUE(corpo().isEmpty());
}

TEST_F(InteressiMediTest, EachPaymentOrWithdrawalGetsTheDaysItsCapitalStayed)
{
    struct Caso {
        const char *nome;
        // Takes the fixture by reference, which works because its members are public: a TEST_F
        // body could not reach protected members through the base type.
        std::function<void(InteressiMediTest &)> movimenti;
        QStringList righe;
    };
    // Days include both ends, so 01/01 to 01/07 is 181 + 1 = 182, and 182 / 500 gives 36.4
    // percent. Two payments on one day leave the first with 1 day. A capital of 0 gives 0 percent
    // instead of a division. Switches leave the capital alone: a trailing one ends the previous
    // stay and gets a row without amounts, both legs on one day share one row, and one between
    // payments gets no row but ends the first stay at 60 days.
    const std::vector<Caso> casi{
        {"two payments",
         [](InteressiMediTest &t) {
             t.versamento(giorno(2005, 1, 1), 500);
             t.versamento(giorno(2005, 7, 1), 250);
         },
         {QStringLiteral("01/01/2005|0|500|500|182|182|36,4"),
          QStringLiteral("01/07/2005|0|250|750|184|184|24,53")}},
        {"two on one day",
         [](InteressiMediTest &t) {
             t.versamento(giorno(2005, 1, 1), 500);
             t.versamento(giorno(2005, 1, 1), 500);
         },
         {QStringLiteral("01/01/2005|0|500|500|1|1|0,2"),
          QStringLiteral("01/01/2005|0|500|1000|365|365|36,5")}},
        {"a withdrawal emptying the capital",
         [](InteressiMediTest &t) {
             t.versamento(giorno(2005, 1, 1), 500);
             t.prelievo(giorno(2005, 7, 1), 500);
         },
         {QStringLiteral("01/01/2005|0|500|500|182|182|36,4"),
          QStringLiteral("01/07/2005|500|0|0|184|184|0")}},
        {"a trailing switch out closes the walk, the capital unchanged",
         [](InteressiMediTest &t) {
             t.versamento(giorno(2005, 1, 1), 500);
             t.libro.switchUscita(QStringLiteral("M1"), giorno(2005, 7, 1), 100, 1, t.lavoro);
         },
         {QStringLiteral("01/01/2005|0|500|500|182|182|36,4"),
          QStringLiteral("01/07/2005|0|0|500|184|184|36,8")}},
        {"two payments then both legs of a switch",
         [](InteressiMediTest &t) {
             t.versamento(giorno(2005, 1, 1), 500);
             t.versamento(giorno(2005, 7, 1), 250);
             t.libro.switchEntrata(QStringLiteral("M1"), giorno(2005, 10, 1), 100, 1, t.lavoro);
             t.libro.switchUscita(QStringLiteral("M1"), giorno(2005, 10, 1), 100, 1, t.lavoro);
         },
         {QStringLiteral("01/01/2005|0|500|500|182|182|36,4"),
          QStringLiteral("01/07/2005|0|250|750|93|93|12,4"),
          QStringLiteral("01/10/2005|0|0|750|92|92|12,27")}},
        {"a switch between payments",
         [](InteressiMediTest &t) {
             t.versamento(giorno(2005, 1, 1), 500);
             t.libro.switchEntrata(QStringLiteral("M1"), giorno(2005, 3, 1), 100, 1, t.lavoro);
             t.versamento(giorno(2005, 7, 1), 250);
         },
         {QStringLiteral("01/01/2005|0|500|500|60|60|12"),
          QStringLiteral("01/07/2005|0|250|750|184|184|24,53")}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // scrivi empties the print tables but not the movements, so these are cleared here.
        libro.db.work().execute(QStringLiteral("DELETE FROM MovCliente"));
        c.movimenti(*this);
        scrivi();
        EXPECT_EQ(corpo(), c.righe);
    }
}

TEST_F(InteressiMediTest, TheLireDisplayConvertsEveryAmountButThePercentages)
{
    // Set before scrivi, which passes d on. At 1936.27 lire per euro, 500 becomes 968135, the gain
    // 706738.55 and the gain per day 1936.27; the percentages and the day counts stay as they are.
    d.valuta.codBase = d.valuta.codLire;
    versamento(giorno(2005, 1, 1), 500);
    scrivi();
    EXPECT_EQ(testa(),
              QStringList{QStringLiteral("1|ROSSI MARIO|01/01/2005|31/12/2005| |968.135,00|1.674.873,55|"
                                         "706.738,55|73,00|12,50|1936,27|365")});
    EXPECT_EQ(corpo(), QStringList{QStringLiteral("01/01/2005|0|968135|968135|365|706738,55|73")});
}

TEST(InteressiMediCalcoliTest, TheGainPerDayAndTheClasses)
{
    EXPECT_EQ(GuadagnoGiornaliero(365, 365), 1);
    // The result is held to six decimals, so the exact comparison with 33.333333 works; a day
    // count of zero or below gives 0 instead of dividing.
    EXPECT_EQ(GuadagnoGiornaliero(100, 3), 33.333333);
    EXPECT_EQ(GuadagnoGiornaliero(100, 0), 0);
    EXPECT_EQ(GuadagnoGiornaliero(100, -4), 0);
    StatoSituazione sit;
    sit.mClassiSituazione = {ClasseTotale{}};
    EXPECT_FALSE(CapitaleClassi(sit).has_value()) << "the closing slot alone";
    ClasseTotale a, b;
    a.investito = 100;
    a.saldo = 120;
    b.investito = 50;
    b.saldo = 40;
    sit.mClassiSituazione = {a, b, ClasseTotale{}};
    const auto c = CapitaleClassi(sit);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->investito, 150);
    EXPECT_EQ(c->saldo, 160);
}

} // namespace
