// The work tables' stamps put back at once: the tables as they were, the serials still counting on.
#include "data/TimbriLavoro.h"

#include <gtest/gtest.h>

using namespace nivaro;

TEST(TimbriLavoroTest, PutBackAsTheyWereWithoutRepeatingASerial)
{
    const QHash<QString, TimbroLavoro> prima = TimbriLavoro();
    const TimbroLavoro a = TimbraLavoro(QStringLiteral("TabProvaA"), 200, 1, 2, QStringLiteral("Uno"));
    const QHash<QString, TimbroLavoro> presi = TimbriLavoro();

    const TimbroLavoro b = TimbraLavoro(QStringLiteral("TabProvaB"), 300, 3, 4);
    TimbraLavoro(QStringLiteral("tabprovaa"), 300, 3, 4);
    ImpostaTimbriLavoro(presi);

    const TimbroLavoro rimesso = TimbroLavoroDi(QStringLiteral("TABPROVAA"));
    EXPECT_EQ(rimesso.seriale, a.seriale);
    EXPECT_EQ(rimesso.cliente, 200);
    EXPECT_EQ(rimesso.schermo, QStringLiteral("Uno"));
    EXPECT_EQ(TimbroLavoroDi(QStringLiteral("TabProvaB")).seriale, 0u);
    // A screen that kept b's serial finds no table of its own under a later stamp.
    EXPECT_GT(TimbraLavoro(QStringLiteral("TabProvaB"), 300, 3, 4).seriale, b.seriale + 1);

    ImpostaTimbriLavoro(prima);
    EXPECT_EQ(TimbriLavoro().size(), prima.size());
}
