// The print of the list of clients by last visit: the heading and body rows of both lists, read
// from the work table's numbers in the list's order, and the two layouts' pages.
#include "visits/StampaEleVisit.h"
#include "support/CartellaSorgenti.h"

#include "platform/report/Engine.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "visits/engine/UltVisite.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Dates are whole day counts, so the two constants differ by 41: 21 days left in January plus 20
// in February.
constexpr std::int32_t k10Gen = 40188; // 10/01/2010
constexpr std::int32_t k20Feb = 40229; // 20/02/2010

// Each test fills the work table with tabella(), runs the print with stampa(), then reads back the
// heading with testa() and the body with corpo(). GoogleTest builds a new fixture per test, so no
// rows carry over from one test to the next.
class StampaEleVisitTest : public ::testing::Test
{
  protected:
    // Rows written straight into the work table: codes, names, localities, then groups of (date,
    // balance, % ASS, % TIR).
    void tabella(int gruppi, const QStringList &righe)
    {
        // The INSERT names no columns, so a row must match the group count: five client values,
        // four per group, then the number of visits and the current balance. Two groups make 5 + 8
        // + 2 = 15 values.
        visite::CreaUltVisite(libro.db.work(), gruppi);
        for (const QString &r : righe)
            libro.db.work().execute(QStringLiteral("INSERT INTO UltVisite VALUES (") + r +
                                    QStringLiteral(")"));
    }
    // The key check uses EXPECT because an ASSERT cannot return from a function that yields a
    // value; callers assert on riuscito() themselves. Leaving out dal passes 0, which the heading
    // shows as a single space.
    EsitoTemporanei stampa(const visite::OpzioniElenco &o, const QString &ordine, std::int32_t dal = 0)
    {
        DatiStampaEleVisit d{libro.db.work(), o, ordine, dal, k20Feb};
        const RoutineStampa r = RoutineEleVisit(d);
        EXPECT_EQ(r.chiave, o.nonVisitati ? "UltVisiN" : "UltVisit");
        return PreparaTemporanei(libro.db.workspace(), libro.db.work(), r.tabelle, r.riempi);
    }
    QStringList testa() const
    {
        return libro.righe(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo4 FROM PrtTesta"));
    }
    // Reading by rowid gives the order of insertion, so the comparison also proves that the rows
    // were written in the list's order.
    QStringList corpo() const
    {
        return libro.righe(
            QStringLiteral("SELECT CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CNumero1, "
                           "CNumero2, CNumero3, CNumero4, CNumero5 FROM PrtCorpo ORDER BY rowid"));
    }

    testsupport::Libro libro;
};

TEST_F(StampaEleVisitTest, VisitedClientsCarryTheirLastVisitInTheListsOrder)
{
    tabella(2, {QStringLiteral("1, 'ROSSI', 'VIA ROMA', '20100', 'MILANO', 40229, 1500.5, 3.5, -2.25, "
                               "40188, 1000, 1.25, 4, 2, 1600"),
                QStringLiteral("2, 'BIANCHI', '', '', 'TORINO', 40188, 0, 0, 0, 0, 0, 0, 0, 1, -10")});
    ASSERT_TRUE(stampa({.gruppi = 2}, QStringLiteral(" ORDER BY UvNome ASC"), k10Gen).riuscito());
    // The last two fields are flags: not visited, then current balance.
    EXPECT_EQ(testa(), QStringList{"10/01/2010|20/02/2010|0|0"});
    // A negative % TIR prints as it is; a client with one visit has no change of % ASS.
    EXPECT_EQ(corpo(), (QStringList{"2|BIANCHI||TORINO|10/01/10|0|0|0|0|-10",
                                    "1|ROSSI|VIA ROMA|MILANO|20/02/10|1500,5|3,5|-2,25|2,25|1600"}));
    // One client alone prints too.
    libro.db.work().execute(QStringLiteral("DELETE FROM UltVisite WHERE UvCodice = 2"));
    ASSERT_TRUE(stampa({.saldoAttuale = true, .gruppi = 2}, QString()).riuscito());
    EXPECT_EQ(testa(), QStringList{" |20/02/2010|0|1"});
    // The first print left two rows; finding one shows that a new print replaces the body instead
    // of adding to it.
    EXPECT_EQ(corpo().size(), 1);
}

TEST_F(StampaEleVisitTest, OneGroupGivesTheChangeOfTheLastVisitAlone)
{
    tabella(1, {QStringLiteral("7, 'VERDI', '', '', '', 40229, 10, 2.5, 1, 1, 10")});
    ASSERT_TRUE(stampa({.gruppi = 1}, QString()).riuscito());
    // With no earlier group to subtract, the change equals the last visit's own % ASS, 2.5.
    EXPECT_EQ(corpo(), QStringList{"7|VERDI|||20/02/10|10|2,5|1|2,5|10"});
}

TEST_F(StampaEleVisitTest, NotVisitedClientsCarryOnlyTheirNamesAndBalance)
{
    tabella(3, {QStringLiteral("4, 'NERI', 'VIA PO', '10100', 'TORINO', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                               "0, NULL, 250")});
    ASSERT_TRUE(stampa({.nonVisitati = true, .gruppi = 3}, QString()).riuscito());
    EXPECT_EQ(testa(), QStringList{" |20/02/2010|1|0"});
    // The date and four numbers come out empty although the work table holds zeros there; only the
    // balance, 250, remains.
    EXPECT_EQ(corpo(), QStringList{"4|NERI|VIA PO|TORINO||||||250"});
}

TEST_F(StampaEleVisitTest, TheLayoutsPages)
{
    QStringList righe;
    // Sixty clients are enough to push either layout past one page.
    for (int i = 1; i <= 60; ++i)
        righe << QStringLiteral("%1, 'CLIENTE %1', 'VIA %1', '', 'ROMA', 40229, 100, 1, -3, 1, 90").arg(i);
    tabella(1, righe);
    for (const bool nonVisitati : {false, true}) {
        SCOPED_TRACE(nonVisitati ? "UltVisiN" : "UltVisit");
        ASSERT_TRUE(stampa({.nonVisitati = nonVisitati, .saldoAttuale = true},
                           QStringLiteral(" ORDER BY UvCodice DESC"), k10Gen)
                        .riuscito());
        const report::PageModel m = report::renderReport(
            QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") + (nonVisitati ? "UltVisiN.json" : "UltVisit.json"),
            libro.db.work(), {});
        ASSERT_GE(m.pages.size(), 2u);
        QStringList primo;
        for (const auto &t : m.pages[0].texts)
            primo << t.text;
        EXPECT_TRUE(primo.contains(QStringLiteral("SALDO ATTUALE"))) << primo.join(u'|').toStdString();
        EXPECT_FALSE(primo.contains(QStringLiteral("SALDO ULT.VIS.")));
        EXPECT_EQ(primo.contains(QStringLiteral("10/01/2010")), !nonVisitati);
        EXPECT_EQ(primo.contains(QStringLiteral("-3,00")), !nonVisitati);
        // The list's order: the highest code first.
        EXPECT_LT(primo.indexOf(QStringLiteral("CLIENTE 60")), primo.indexOf(QStringLiteral("CLIENTE 59")));
        QStringList ultima;
        for (const auto &t : m.pages.back().texts)
            ultima << t.text;
        // Codes run downwards, so client 60 is on the first page and a lone "60" on the last one
        // is the count of clients.
        EXPECT_TRUE(ultima.contains(QStringLiteral("60"))) << ultima.join(u'|').toStdString();
    }
}

} // namespace
