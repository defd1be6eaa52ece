// The check's rate solver and the flows of a group and of the whole portfolio.
#include "check/engine/TirControllo.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::check;

namespace
{

ListaFlussi flussi(std::initializer_list<std::pair<double, double>> f)
{
    ListaFlussi l;
    for (const auto &[importo, giorno] : f)
        l.aggiungi(importo, giorno);
    return l;
}

TEST(CalcolaTir, EsempiDelSolutore)
{
    struct Caso {
        const char *nome;
        ListaFlussi f;
        int segno;
        double tasso;
        int iterazioni;
    } casi[] = {
        {.nome = "composto al giorno 366",
         .f = flussi({{1000, 1}, {-1100, 366}}),
         .segno = 1,
         .tasso = 10.00,
         .iterazioni = 10},
        {.nome = "semplice al giorno 365",
         .f = flussi({{1000, 1}, {-1100, 365}}),
         .segno = 1,
         .tasso = 10.03,
         .iterazioni = -1},
        {.nome = "flussi di un solo segno",
         .f = flussi({{1000, 1}, {500, 200}}),
         .segno = 1,
         .tasso = 0,
         .iterazioni = -1},
        {.nome = "nessun flusso", .f = ListaFlussi{}, .segno = 1, .tasso = 0, .iterazioni = -1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const TassoControllo t = CalcolaTir(c.f, c.segno);
        ASSERT_TRUE(t.tasso.has_value());
        EXPECT_NEAR(*t.tasso, c.tasso, 0.005);
        if (c.iterazioni > 0) {
            EXPECT_EQ(t.soluzione.iterazioni, c.iterazioni);
        }
    }
}

// A large loss over a short period solves through the solver's guard instead of failing.
TEST(CalcolaTir, GrandePerditaRisolta)
{
    const TassoControllo t = CalcolaTir(flussi({{1000, 1}, {-600, 100}}), 1);
    ASSERT_TRUE(t.tasso.has_value());
    EXPECT_EQ(t.soluzione.esito, EsitoTir::Risolto);
    EXPECT_LT(*t.tasso, -100);
}

// A solve without any valid rate (the discounted sum overflows) leaves no rate at all.
TEST(CalcolaTir, SenzaTassoValido)
{
    const TassoControllo t = CalcolaTir(flussi({{1.7e308, 1}, {1.7e308, 2}, {-1, 400}}), 1);
    EXPECT_EQ(t.soluzione.esito, EsitoTir::NessunTassoValido);
    EXPECT_FALSE(t.tasso.has_value());
}

} // namespace
