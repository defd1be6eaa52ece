/*
 * Checks how PreparaCategorie turns the category and class totals of a situation into rows of
 * PrtPiede. A row holds three blocks of figures, for the category, its class and the whole
 * portfolio, and the rates of return come from a fake service. The fixture sets up two classes and
 * four category rows; tests change the situation or the percentage rule, run prepara and read the
 * columns back as text. Some tests run it several times on the same table, which relies on each
 * run replacing the earlier rows.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ServiziSituazioneFinti.h"

#include "platform/vb/Error.h"
#include "statements/engine/EstrattoCategorie.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// The braced lists below fill these fields by position and leave omitted ones at 0, so reordering
// them would silently change the cases.
struct Importi {
    double versatoNetto = 0, investito = 0, saldo = 0, saldoIniziale = 0;
    double trasfPiu = 0, trasfMeno = 0, prelevato = 0;
};

// The gross figures are the net ones plus 10 (transfers out minus 10, withdrawals plus 5), so a
// swap shows.
SubtotaleCategoria voce(const char *categoria, const char *classe, const char *gruppo, const Importi &i)
{
    SubtotaleCategoria c;
    c.categoria = QString::fromLatin1(categoria);
    c.classe = QString::fromLatin1(classe);
    c.gruppo = QString::fromLatin1(gruppo);
    c.versatoNetto = i.versatoNetto;
    // Paid in gets its extra 10 even when the net is 0, whereas transfers and withdrawals of 0
    // stay 0 in both forms.
    c.versatoLordo = i.versatoNetto + 10;
    c.trasfPiuNetto = i.trasfPiu;
    c.trasfPiuLordo = i.trasfPiu == 0 ? 0 : i.trasfPiu + 10;
    c.trasfMenoNetto = i.trasfMeno;
    c.trasfMenoLordo = i.trasfMeno == 0 ? 0 : i.trasfMeno - 10;
    c.prelevatoNetto = i.prelevato;
    c.prelevatoLordo = i.prelevato == 0 ? 0 : i.prelevato + 5;
    c.investito = i.investito;
    // Kept 50 below the invested amount so the two can be told apart: for OBB the footer shows
    // 1050 - 50 = 1000 in PNumero8, while the plus/minus is taken on investito, 1100 - 1050 = 50.
    c.effettivo = i.investito - 50;
    c.saldo = i.saldo;
    c.saldoIniziale = i.saldoIniziale;
    return c;
}

ClasseTotale classe(const char *codice, double saldo, double investito, double base)
{
    return ClasseTotale{QString::fromLatin1(codice), saldo, investito, base, 0, 0};
}

// Two classes: OBB alone in class 1; in class 2 AZI under the groups A and B around BIL.
class EstrattoCategorieTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        sit.mCategorieSituazione = {
            voce("OBB", "1", " ", {1000, 1050, 1100, 900, 200, -100, 50}),
            voce("AZI", "2", "A", {500, 500, 600, 400}),
            voce("BIL", "2", "A", {300, 300, 240, 0}),
            voce("AZI", "2", "B", {200, 200, 210, 100}),
        };
        // The list closes with an empty element, which the outcome keeps, so two classes come back
        // as three entries.
        sit.mClassiSituazione = {classe("1", 1100, 1050, 1100), classe("2", 1050, 1000, 1000),
                                 ClasseTotale{}};
        // Totals agree with the rows: 1100 + 1050 for the balance and 900 + 400 + 100 for the
        // initial one.
        sit.mSaldoTotale = 2150;
        sit.mTotSaldoIni = 1400;
        // Rates are keyed by code, group and type: 0 for a category, 1 for a class, 3 for the
        // portfolio. A key not listed, such as BIL, gives 0, and the third decimals of 1.234 and
        // 3.456 let the tests see the rounding.
        servizi.tir = [](const QString &codice, const QString &gruppo, int tipo) {
            const QString k = codice + QLatin1Char('|') + gruppo + QLatin1Char('|') + QString::number(tipo);
            TirSubtotaleEsito e;
            e.tir = k == QLatin1String("OBB| |0")   ? 1.234
                    : k == QLatin1String("AZI| |0") ? 7.5
                    : k == QLatin1String("1| |1")   ? 2.5
                    : k == QLatin1String("2| |1")   ? 3.456
                    : k == QLatin1String("||3")     ? 4
                                                    : 0;
            return e;
        };
    }

    // Works on the current sit and regola, so a test changes those first and calls this
    // afterwards.
    EsitoCategorie prepara(bool lordo = false)
    {
        return PreparaCategorie(libro.db.workspace(), libro.db.work(), sit, lordo, regola, servizi);
    }
    QStringList piede(const char *campi)
    {
        // Ordered by the row number in PNumero60, because the comparisons go by position.
        return libro.righe(QStringLiteral("SELECT ") + QString::fromLatin1(campi) +
                           QStringLiteral(" FROM PrtPiede ORDER BY PNumero60"));
    }

    testsupport::Libro libro;
    testsupport::ServiziSituazioneFinti servizi;
    StatoSituazione sit;
    RegolaPercentuale regola; // "I", 95
};

TEST_F(EstrattoCategorieTest, CategoryClassAndPortfolioBlocks)
{
    // Here the weight is the invested amount within the class, 500 / 1000 = 50 for the first AZI
    // row, and the share is the balance within the class, 600 / 1050 = 57,14. The percentage is
    // plus/minus on invested, 100 / 500 = 20.
    const EsitoCategorie e = prepara();
    ASSERT_TRUE(e.riuscito());
    EXPECT_EQ(e.righe, 4);
    // Number, class, category, shown class; weight and share; category block; class block with the
    // running plus/minus; portfolio block.
    EXPECT_EQ(
        piede("PNumero60, PCampo20, PCampo1, PCampo2, PNumero1, PNumero2, PNumero8, PNumero9, PNumero10, "
              "PNumero11, PNumero12, PNumero13"),
        (QStringList{
            QStringLiteral("1|1|OBB|1|100|100|1000|50|1100|4,76|1,23|900"),
            QStringLiteral("2|2|AZI|2|50|57,14|450|100|600|20|7,5|400"),
            QStringLiteral("3|2|BIL|2|30|22,86|250|-60|240|-20|0|0"),
            QStringLiteral("4|2|AZI|2|20|20|150|10|210|5|7,5|100"), // the whole category's rate
        }));
    // Plus/minus accumulates along class 2: 100, then 100 - 60 = 40, then 40 + 10 = 50, and its
    // percentage on 1000 follows with 10, 4 and 5. The initial balance is not a running one: the
    // first row already shows 400 + 0 + 100 = 500.
    EXPECT_EQ(piede("PNumero28, PNumero29, PNumero30, PNumero31, PNumero32, PNumero33"),
              (QStringList{
                  QStringLiteral("1050|50|1100|4,76|2,5|900"),
                  QStringLiteral("1000|100|1050|10|3,46|500"),
                  QStringLiteral("1000|40|1050|4|3,46|500"),
                  QStringLiteral("1000|50|1050|5|3,46|500"),
              }));
    // The portfolio block is the same on all four rows: 2150 - 2050 = 100, and 100 / 2050 gives
    // 4,88 %.
    for (const QString &riga : piede("PNumero48, PNumero49, PNumero50, PNumero51, PNumero52, PNumero53"))
        EXPECT_EQ(riga, QStringLiteral("2050|100|2150|4,88|4|1400"));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM PrtPiede WHERE PCampo3 IS NOT NULL OR "
                                         "PNumero14 IS NOT NULL OR PNumero54 IS NOT NULL")),
              0)
        << "unlisted columns stay empty";

    // What the screen keeps: each class's last row, the portfolio's.
    ASSERT_EQ(e.classi.size(), 3u);
    EXPECT_DOUBLE_EQ(e.classi[0].percAssoluta, 4.76);
    // Only the last row of class 2 has the complete plus/minus, so 5 is kept rather than the
    // partial 10 or 4.
    EXPECT_DOUBLE_EQ(e.classi[1].percAssoluta, 5);
    EXPECT_DOUBLE_EQ(e.classi[1].percTir, 3.46);
    EXPECT_DOUBLE_EQ(e.percAssTotale, 4.88);
    EXPECT_DOUBLE_EQ(e.tirTotale, 4);
}

TEST_F(EstrattoCategorieTest, EachRateIsAskedOnce)
{
    ASSERT_TRUE(prepara().riuscito());
    // Six calls serve four rows of three blocks. Class and portfolio rates are asked with the
    // first row that needs them, and the second AZI row reuses the first one's rate because the
    // group is left blank in the request.
    EXPECT_EQ(servizi.chiamate, (QStringList{
                                    QStringLiteral("TirSubtotale OBB| |0"),
                                    QStringLiteral("TirSubtotale 1| |1"),
                                    QStringLiteral("TirSubtotale ||3"),
                                    QStringLiteral("TirSubtotale AZI| |0"),
                                    QStringLiteral("TirSubtotale 2| |1"),
                                    QStringLiteral("TirSubtotale BIL| |0"),
                                }));
}

TEST_F(EstrattoCategorieTest, NetAndGrossSwapThePaidInTerms)
{
    // Five columns for each of the three blocks: paid in as chosen, paid in the other way,
    // transfers in, transfers out and withdrawals.
    const char *campi = "PNumero3, PNumero4, PNumero5, PNumero6, PNumero7, PNumero23, PNumero24, PNumero25, "
                        "PNumero26, PNumero27, PNumero43, PNumero44, PNumero45, PNumero46, PNumero47";
    ASSERT_TRUE(prepara(false).riuscito());
    EXPECT_EQ(piede(campi).value(0),
              QStringLiteral("1000|1010|200|-100|50|1000|1010|200|-100|50|2000|2040|200|-100|50"));
    // Class 2 adds up its three rows: 500 + 300 + 200 = 1000 net, and 1030 gross with 10 more on
    // each.
    EXPECT_EQ(piede(campi).value(1), QStringLiteral("500|510|0|0|0|1000|1030|0|0|0|2000|2040|200|-100|50"));
    ASSERT_TRUE(prepara(true).riuscito());
    // Gross makes the two paid-in columns change places, while the other three take their gross
    // values: 210, -110 and 55.
    EXPECT_EQ(piede(campi).value(0),
              QStringLiteral("1010|1000|210|-110|55|1010|1000|210|-110|55|2040|2000|210|-110|55"));
    EXPECT_EQ(piede(campi).value(1), QStringLiteral("510|500|0|0|0|1030|1000|0|0|0|2040|2000|210|-110|55"));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM PrtPiede")), 4) << "the earlier rows emptied";
}

TEST_F(EstrattoCategorieTest, AbsolutePercentageOfACategory)
{
    // Plus/minus is balance less invested. The first case gives 50 / 100 = 50 %. In the second,
    // 120 / 100 exceeds the limit of 95, so the paid-in 200 becomes the base: 120 / 200 = 60 %. An
    // invested amount of 0 gives 0 without trying that base.
    struct Caso {
        const char *nome;
        bool suInvestito;
        Importi importi;
        double atteso;
    } casi[] = {
        {"I, plus/minus 50% of the invested", true, {200, 100, 150}, 50},
        {"I, plus/minus 120%: on the paid-in base", true, {200, 100, 220}, 60},
        {"I, invested 0: no fall-back", true, {200, 0, 50}, 0},
        {"V: on the paid-in base", false, {200, 100, 150}, 25},
        {"nothing paid in: the transfers in alone", false, {0, 100, 150, 0, 400, -100}, 12.5},
        {"transfers adding up above 0 join the base", false, {100, 100, 150, 0, 300, -100}, 16.67},
        {"transfers adding up below 0 stay out", false, {100, 100, 150, 0, 100, -300}, 50},
    };
    // In the transfer cases plus/minus is 50. With nothing paid in the base is the 400 transferred
    // in, without the -100: 12,5 %. With 100 paid in, 300 - 100 = 200 joins it, so 50 / 300 =
    // 16,67 %, but 100 - 300 = -200 does not, so 50 / 100 = 50 %.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        sit.mCategorieSituazione = {voce("CAT", "1", " ", c.importi)};
        // The base of the class can be 0 because only the category's percentage is read here.
        sit.mClassiSituazione = {classe("1", c.importi.saldo, c.importi.investito, 0), ClasseTotale{}};
        regola.suInvestito = c.suInvestito;
        ASSERT_TRUE(prepara().riuscito());
        EXPECT_EQ(piede("PNumero11"),
                  QStringList{QString::number(c.atteso).replace(QLatin1Char('.'), QLatin1Char(','))});
    }
}

TEST_F(EstrattoCategorieTest, OneClassNoCategoryAndTinyClassBalance)
{
    // One class: the shown class is blank, the class kept in PCampo20.
    sit.mClassiSituazione = {classe("2", 1050, 1000, 1000), ClasseTotale{}};
    // Drops OBB, the only row of class 1, so the remaining rows match the single class.
    sit.mCategorieSituazione.erase(sit.mCategorieSituazione.begin());
    ASSERT_TRUE(prepara().riuscito());
    EXPECT_EQ(piede("PCampo2 || PCampo20"),
              (QStringList{QStringLiteral(" 2"), QStringLiteral(" 2"), QStringLiteral(" 2")}));

    // A class balance reading 0 to three decimals gives no share; 0.0006 does.
    for (const auto &[saldoClasse, atteso] :
         {std::pair{0.0004, "0"}, std::pair{-0.0004, "0"}, std::pair{0.0006, "166666,67"}}) {
        // The rounding decides only whether to divide: 1 / 0.0006 gives 166666,67 %, whereas the
        // rounded 0.001 would give 100000.
        sit.mCategorieSituazione = {voce("CAT", "1", " ", {1, 1, 1})};
        sit.mClassiSituazione = {classe("1", saldoClasse, 1, 1), ClasseTotale{}};
        ASSERT_TRUE(prepara().riuscito());
        EXPECT_EQ(piede("PNumero2"), QStringList{QString::fromLatin1(atteso)}) << saldoClasse;
    }

    // No category: no row and no rate asked; the percentages stay as the situation had them.
    servizi.chiamate.clear();
    sit.mCategorieSituazione.clear();
    sit.mPercAssTotale = 7;
    const EsitoCategorie e = prepara();
    ASSERT_TRUE(e.riuscito());
    EXPECT_EQ(e.righe, 0);
    EXPECT_DOUBLE_EQ(e.percAssTotale, 7);
    // The loop above left a row behind, so a count of 0 shows that the table is emptied even when
    // there is nothing to insert.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM PrtPiede")), 0);
    EXPECT_TRUE(servizi.chiamate.isEmpty());
}

TEST_F(EstrattoCategorieTest, WeightOnTheTotalBalance)
{
    // Switches the weight to the balance over the portfolio's balance: 1100 / 2150 = 51,16 for
    // OBB, which had 100 within its class.
    sit.PesoIEoGen = 1;
    ASSERT_TRUE(prepara().riuscito());
    EXPECT_EQ(piede("PNumero1"), (QStringList{QStringLiteral("51,16"), QStringLiteral("27,91"),
                                              QStringLiteral("11,16"), QStringLiteral("9,77")}));
    // A total of 0 gives a weight of 0 on all rows instead of a division by zero.
    sit.mSaldoTotale = 0;
    ASSERT_TRUE(prepara().riuscito());
    EXPECT_EQ(piede("PNumero1"), QStringList(4, QStringLiteral("0")));
}

TEST_F(EstrattoCategorieTest, AFailureLeavesTheTableAsItWas)
{
    // A good run comes first, so the table has rows that a failed one could lose.
    ASSERT_TRUE(prepara().riuscito());
    const QStringList prima = piede("*");
    // The rates of OBB and AZI are given and that of BIL, on the third row, throws, so the run
    // breaks off midway. The return type is written out because an empty braced return offers
    // nothing to deduce it from.
    servizi.tir = [](const QString &codice, const QString &, int) -> TirSubtotaleEsito {
        if (codice == QLatin1String("BIL")) throw vb::RuntimeError(5, QStringLiteral("errore"));
        return {};
    };
    const EsitoCategorie e = prepara();
    EXPECT_EQ(e.passo, 3);
    // The rows of the first run are still there in every column, so neither the emptying nor a
    // partial set of new rows remains after the failure.
    EXPECT_EQ(piede("*"), prima);
}

} // namespace
