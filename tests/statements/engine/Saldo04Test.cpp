/*
 * Checks the balance computed from the Distinte04 entries of a client or a group, up to an end
 * date. SetUp defines causals with a plus, a minus, a blank and an unknown sign, and the tests add
 * entries that use them. CalcolaSaldo04 gives one client's amount to the cent and lets database
 * errors through; Saldo04 sums over the group, rounds to whole units and turns an error into 0.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "statements/engine/Saldo04.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

double giorno(int anno, int mese, int g)
{
    return vb::DateSerial(anno, mese, g).serial();
}

class Saldo04Test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.causaleDistinta(QStringLiteral("VER"), QStringLiteral("+"));
        libro.causaleDistinta(QStringLiteral("RIM"), QStringLiteral("-"));
        libro.causaleDistinta(QStringLiteral("VUO"), QString());
        libro.causaleDistinta(QStringLiteral("STR"), QStringLiteral("*"));
        p.dati = libro.db.dati();
        p.dataFine = std::int32_t(giorno(2024, 6, 30));
    }
    testsupport::Libro libro;
    ParametriSaldo04 p;
};

TEST_F(Saldo04Test, LireBefore2002EuroFromItSignsAndTheEndDate)
{
    struct Caso {
        const char *nome;
        std::function<void(testsupport::Libro &)> righe;
        double atteso;
    };
    // An amount dated before 2002 is taken as it stands. From 2002 a LIT amount is divided by
    // 1936.27, so 1936270 becomes 1000. In the last case 10.005 has to go up to 10.01; rounding
    // half to even would give 10.00.
    const Caso casi[] = {
        {"no entry", [](testsupport::Libro &) {}, 0},
        {"euro amount before 2002 counts as lire",
         [](testsupport::Libro &l) { l.distinta04(1, giorno(2001, 12, 15), QStringLiteral("VER"), 1000); },
         1000},
        {"lire amount from 2002 divided by the rate",
         [](testsupport::Libro &l) {
             l.distinta04(1, giorno(2002, 1, 10), QStringLiteral("VER"), 1936270, QStringLiteral("LIT"));
         },
         1000},
        {"a minus causal subtracts, a blank sign adds",
         [](testsupport::Libro &l) {
             l.distinta04(1, giorno(2020, 1, 1), QStringLiteral("VER"), 500);
             l.distinta04(1, giorno(2020, 2, 1), QStringLiteral("RIM"), 120.25);
             l.distinta04(1, giorno(2020, 3, 1), QStringLiteral("VUO"), 20);
         },
         399.75},
        {"another sign counts for nothing",
         [](testsupport::Libro &l) { l.distinta04(1, giorno(2020, 1, 1), QStringLiteral("STR"), 500); }, 0},
        {"on the end date counted, after it not",
         [](testsupport::Libro &l) {
             l.distinta04(1, giorno(2024, 6, 30), QStringLiteral("VER"), 10);
             l.distinta04(1, giorno(2024, 7, 1), QStringLiteral("VER"), 1000);
         },
         10},
        {"another client's entry not counted",
         [](testsupport::Libro &l) { l.distinta04(2, giorno(2020, 1, 1), QStringLiteral("VER"), 10); }, 0},
        {"euro rounded to cents",
         [](testsupport::Libro &l) { l.distinta04(1, giorno(2020, 1, 1), QStringLiteral("VER"), 10.005); },
         10.01},
    };
    for (const Caso &c : casi) {
        // The cases share one database, so the entries of the case before must go first or they
        // would add to this balance.
        libro.db.esegui("DELETE FROM Distinte04", {});
        c.righe(libro);
        EXPECT_DOUBLE_EQ(CalcolaSaldo04(p, 1), c.atteso) << c.nome;
    }
}

TEST_F(Saldo04Test, TheGroupSumRoundedToWholeUnits)
{
    libro.membroSquadra(7, 1);
    libro.membroSquadra(7, 2);
    libro.distinta04(1, giorno(2020, 1, 1), QStringLiteral("VER"), 100.40);
    libro.distinta04(2, giorno(2020, 1, 1), QStringLiteral("VER"), 200.30);
    // The sum is rounded, not its parts: 100.40 + 200.30 = 300.70 gives 301, while rounding each
    // client first would give 300.
    EXPECT_DOUBLE_EQ(Saldo04(p, 1, 7), 301);
    // Group 0 means the client alone. A group that has no members gives 0 and does not fall back
    // on the client.
    EXPECT_DOUBLE_EQ(Saldo04(p, 1, 0), 100);
    EXPECT_DOUBLE_EQ(Saldo04(p, 1, 8), 0) << "a group without members";
}

TEST_F(Saldo04Test, UnreadableTablesGiveZero)
{
    // With a valid entry in place, the zero below can come from nothing but the failed reading.
    libro.distinta04(1, giorno(2020, 1, 1), QStringLiteral("VER"), 100);
    libro.db.esegui("DROP TABLE DistCausali", {});
    EXPECT_THROW(CalcolaSaldo04(p, 1), vb::Error);
    EXPECT_DOUBLE_EQ(Saldo04(p, 1, 0), 0);
}

} // namespace
