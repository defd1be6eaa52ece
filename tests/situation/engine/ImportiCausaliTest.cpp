/*
 * Checks how a causal is matched against a list separated by bars, and how the payments of a
 * mandate are gathered into one total per exported product. The fixture starts the collector with
 * three lists, a window of 40 days and an end date. Movements are then fed in, and versa adds what
 * the current mandate has gathered to the totals; before that call they don't show it.
 * nuovoMandato begins the next mandate and leaves the totals standing.
 */
#include "situation/engine/ImportiCausali.h"

#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

struct CasoElenco {
    const char *elenco;
    const char *causale;
    bool contenuta;
};

class ElencoCausali : public ::testing::TestWithParam<CasoElenco>
{
};

TEST_P(ElencoCausali, MatchesWholeItemsOnly)
{
    const CasoElenco &c = GetParam();
    EXPECT_EQ(CausaleInElenco(QString::fromLatin1(c.elenco), QString::fromLatin1(c.causale)), c.contenuta)
        << "list '" << c.elenco << "', causal '" << c.causale << "'";
}

// Blanks around the causal are ignored, but case counts. Partial matches are tried both ways: 01
// is only the tail of the item 001, while 0011 only begins with it. An empty causal is not found
// even where the list has an empty item, as in "|001|".
INSTANTIATE_TEST_SUITE_P(Casi, ElencoCausali,
                         ::testing::Values(CasoElenco{"001|002|", "002", true},
                                           CasoElenco{"001|", "01", false}, CasoElenco{"001|", "0011", false},
                                           CasoElenco{"001|", "", false}, CasoElenco{"|001|", "", false},
                                           CasoElenco{"", "", false}, CasoElenco{" 004 |006", "006", true},
                                           CasoElenco{"004|006", " 004", true},
                                           CasoElenco{"abc|", "ABC", false}));

class Raccolta : public ::testing::Test
{
  protected:
    static constexpr std::int32_t kFine = 50000;

    Raccolta()
    {
        // Totals come back in this order, so P1 is read at index 1 and P2 at index 2; the empty
        // entry at 0 stays zero in these tests.
        imp.prodotti = {QString(), QStringLiteral("P1"), QStringLiteral("P2")};
        imp.giorni = 40;
        imp.causali1 = QStringLiteral("002|006|");
        imp.causali2 = QStringLiteral("003|");
        imp.causali3 = QStringLiteral("004|");
        imp.dataFine = kFine;
        r.inizia(imp);
    }

    // Payments of one amount every `passo` days, the last one on the end date.
    void serie(const char *causale, double importo, int passo, int quante, const char *prodotto = "P1")
    {
        // Counts down so that the dates rise: passo 30 and quante 3 give the days 49940, 49970 and
        // 50000.
        for (int i = quante - 1; i >= 0; --i)
            r.movimento(QString::fromLatin1(causale), kFine - i * passo, importo,
                        QString::fromLatin1(prodotto));
    }

    ImportiCausali::Impostazioni imp;
    ImportiCausali r;
};

TEST_F(Raccolta, MonthlyPaymentsBecomeRecurringFromTheThird)
{
    serie("006", 150, 30, 3);
    r.versa();
    // The series counts once, with its single amount: 150, not the 450 of the three payments.
    EXPECT_EQ(r.importiRicorrenti(), (std::vector<double>{0, 150, 0}));
    EXPECT_EQ(r.importiCausali3(), (std::vector<double>{0, 0, 0}));
}

// 002 sits in the first list beside 006, yet its series is added to the third list's totals.
TEST_F(Raccolta, RecurringCausal002GoesToTheThirdList)
{
    serie("002", 150, 30, 3);
    r.versa();
    EXPECT_EQ(r.importiCausali3(), (std::vector<double>{0, 150, 0}));
    EXPECT_EQ(r.importiRicorrenti(), (std::vector<double>{0, 0, 0}));
}

TEST_F(Raccolta, PaymentsFurtherApartThanTheWindowNeverMakeASeries)
{
    // 45 days is more than the 40 of giorni, so even six equal payments don't link up.
    serie("006", 150, 45, 6);
    r.versa();
    EXPECT_EQ(r.importiRicorrenti(), (std::vector<double>{0, 0, 0}));
}

// The two payments of 150 are 60 days apart, so they could only be joined if the 150.01 between
// them passed for the same amount.
TEST_F(Raccolta, ACentMoreStartsAnotherSeries)
{
    r.movimento(QStringLiteral("006"), kFine - 60, 150, QStringLiteral("P1"));
    r.movimento(QStringLiteral("006"), kFine - 30, 150.01, QStringLiteral("P1"));
    r.movimento(QStringLiteral("006"), kFine, 150, QStringLiteral("P1"));
    r.versa();
    EXPECT_EQ(r.importiRicorrenti(), (std::vector<double>{0, 0, 0}));
}

TEST_F(Raccolta, RecentPaymentsOverwriteAndFoldOnlyWhenTheRowIsWritten)
{
    r.movimento(QStringLiteral("003"), kFine - 20, 100, QStringLiteral("P2"));
    r.movimento(QStringLiteral("003"), kFine - 10, 70, QStringLiteral("P2"));  // replaces 100
    r.movimento(QStringLiteral("003"), kFine - 41, 999, QStringLiteral("P1")); // outside the window
    r.movimento(QStringLiteral("004"), kFine, 30, QStringLiteral("ALTRO"));    // not exported
    EXPECT_EQ(r.importiCausali2(), (std::vector<double>{0, 0, 0}));
    r.versa();
    EXPECT_EQ(r.importiCausali2(), (std::vector<double>{0, 0, 70}));
    // The 70 already written stays, and the 5 of the next mandate brings it to 75.
    r.nuovoMandato();
    r.movimento(QStringLiteral("003"), kFine, 5, QStringLiteral("P2"));
    r.versa();
    EXPECT_EQ(r.importiCausali2(), (std::vector<double>{0, 0, 75}));
    EXPECT_EQ(r.importiCausali3(), (std::vector<double>{0, 0, 0}));
}

TEST_F(Raccolta, SimilarCodesAreNotContained)
{
    imp.causali1 = QStringLiteral("0066|");
    imp.causali2 = QStringLiteral("03|");
    // The constructor has already started r with the other lists, so it is started again before
    // any movement.
    r.inizia(imp);
    serie("006", 150, 30, 3);
    r.movimento(QStringLiteral("003"), kFine, 70, QStringLiteral("P1"));
    r.versa();
    EXPECT_EQ(r.importiRicorrenti(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(r.importiCausali2(), (std::vector<double>{0, 0, 0}));
}

TEST_F(Raccolta, AMandateHoldsAtMost255Series)
{
    // Each amount differs from the others, so each opens a series of its own; 1000 is not among
    // them and needs one more.
    for (int i = 0; i < ImportiCausali::kMaxSerie; ++i)
        r.movimento(QStringLiteral("006"), kFine - 500, 1 + i, QStringLiteral("P1"));
    try {
        r.movimento(QStringLiteral("006"), kFine - 500, 1000, QStringLiteral("P1"));
        FAIL() << "the 256th series was taken";
    } catch (const vb::RuntimeError &e) {
        // Error 9 is Visual Basic's "Subscript out of range".
        EXPECT_EQ(e.number(), 9);
    }
    r.nuovoMandato();
    EXPECT_NO_THROW(r.movimento(QStringLiteral("006"), kFine, 1000, QStringLiteral("P1")));
}

} // namespace
