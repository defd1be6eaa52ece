/*
 * Checks that numero turns a dao::Value into a double, with 0 for nulls, empty values and text
 * that is not a number.
 */
#include "data/LettoriCampi.h"

#include <gtest/gtest.h>

#include <limits>

using dao::Value;
using nivaro::campi::numero;

TEST(LettoriCampi, NumeroLeggeNumeriETesti)
{
    const double infinito = std::numeric_limits<double>::infinity();
    const struct {
        const char *nome;
        Value valore;
        double atteso;
    } casi[] = {
        {"intero", Value(7LL), 7},
        {"negativo", Value(-12.25), -12.25},
        {"decimali oltre la stampa", Value(0.1 + 0.2), 0.1 + 0.2},
        {"infinito", Value(infinito), infinito},
        {"data", Value::date(40123.5), 40123.5},
        {"null", Value::null(), 0},
        {"vuoto", Value(), 0},
        {"testo numerico", Value(QStringLiteral("12")), 12},
        {"testo con spazi", Value(QStringLiteral("  ")), 0},
        {"testo non numerico", Value(QStringLiteral("abc")), 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Compared exactly, not nearly: 0.1 + 0.2 has to come back as 0.30000000000000004, so a
        // conversion through rounded text, giving 0.3, would fail.
        EXPECT_EQ(numero(c.valore), c.atteso);
    }
}
