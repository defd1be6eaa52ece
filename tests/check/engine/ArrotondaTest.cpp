// The quick rounding gives exactly what formatting and reading back gives.
#include "check/engine/Arrotonda.h"
#include "platform/vb/Format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using nivaro::check::arrotonda;

TEST(Arrotonda, ComeFormattareERileggere)
{
    // Literals such as 1.005 are stored just below the written half, while 0.5, 1.5 and 2.5 are
    // exact ties at 0 decimals.
    const double casi[] = {0,         2.675,  1.005, 0.285,         -0.285,       4.996,     -4.995,
                           0.0049999, -0.004, 1e12,  123456789.125, 9.9999999999, 19.444444, -2.5e-7,
                           0.5,       1.5,    2.5};
    for (const double v : casi)
        for (int d = 0; d <= 3; ++d) {
            const double atteso = vb::FormatRound(v, d);
            const double r = arrotonda(v, d);
            EXPECT_EQ(r, atteso) << v << " a " << d;
            // Equality takes 0.0 and -0.0 as the same, so the sign of a result such as -0.004 at 2
            // decimals needs its own check.
            EXPECT_EQ(std::signbit(r), std::signbit(atteso)) << v << " a " << d;
        }
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> ampio(-1e7, 1e7);
    std::uniform_int_distribution<int> centesimi(-10000000, 10000000);
    for (int i = 0; i < 20000; ++i) {
        // Amounts with a few decimals, halves among them, and arbitrary doubles.
        const double v = i % 2 ? ampio(g) : centesimi(g) / 1000.0 + (i % 4 == 0 ? 0.0005 : 0);
        // Tied to i like the choice of v: thousandths meet 0 and 2 decimals, arbitrary doubles 1
        // and 3.
        const int d = i % 4;
        ASSERT_EQ(arrotonda(v, d), vb::FormatRound(v, d)) << v << " a " << d;
    }
}
