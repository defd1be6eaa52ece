// The check's rate solver and the flows of a group and of the whole portfolio.
#include "check/engine/TirControllo.h"
#include "support/Installazione.h"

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

// One mandate of group "A" bought for 1,500.00 (100.0004 units) and half sold for 600.00 with
// 150.00 of commissions; 50.0004 units left at an index of 20: 1,000.008 at the end of the period.
class FlussiDelControllo : public ::testing::Test
{
  protected:
    static constexpr std::int32_t kInizio = 45000;
    static constexpr std::int32_t kFine = kInizio + 364;

    FlussiDelControllo()
    {
        db.esegui(
            QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                           "VALUES ('P1', ?, 20, 'EUR', 20)"),
            {double(kInizio)});
        movimento("+", "V", kInizio, 1500, 0, 100.0004);
        movimento("-", "P", kInizio + 200, 600, 150, 50);
    }
    void movimento(const char *segno, const char *tipo, std::int32_t data, double importo, double commissioni,
                   double quote)
    {
        MovimentoControllo m;
        m.mandato = QStringLiteral("M1");
        m.prodotto = QStringLiteral("P1");
        m.gruppo = QStringLiteral("A");
        m.moneta = QStringLiteral("EUR");
        m.segno = QString::fromLatin1(segno);
        m.tipo = QString::fromLatin1(tipo);
        m.data = data;
        m.importo = importo;
        m.commissioni = commissioni;
        m.quote = quote;
        movimenti.push_back(m);
    }

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    RicercheControllo ricerche{db.dati(), 2, {QStringLiteral("EUR"), QStringLiteral("LIT"), 1936.27}};
    std::vector<MovimentoControllo> movimenti;
};

// The check's group and portfolio rates: the withdrawal enters the invested capital that seeds
// the solver with the amount of the flows, so the seed is the sign of the gain on that basis; the
// group values the units left as they stand, the portfolio rounded to three decimals.
TEST_F(FlussiDelControllo, GruppoEPortafoglio)
{
    const struct {
        const char *nome;
        bool netto;
        double prelievo;
        int segno; // of the closing value less 1,500.00 and the withdrawal
    } casi[] = {
        {.nome = "lordo", .netto = false, .prelievo = 600, .segno = 1},
        {.nome = "netto", .netto = true, .prelievo = 450, .segno = -1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto tasso = [&](double chiusura, int segno) {
            return *CalcolaTir(flussi({{1500, 1}, {-c.prelievo, 201}, {-chiusura, 365}}), segno).tasso;
        };
        // The seed is seen in the result.
        ASSERT_NE(tasso(1000, 1), tasso(1000, -1));
        EXPECT_DOUBLE_EQ(TirGruppo(movimenti, QStringLiteral("A"), c.netto, kFine, ricerche),
                         tasso(1000.01, c.segno));
        EXPECT_DOUBLE_EQ(TirCliente(movimenti, c.netto, kInizio, kFine, ricerche), tasso(1000, c.segno));
    }
    EXPECT_DOUBLE_EQ(TirGruppo(movimenti, QStringLiteral("B"), false, kFine, ricerche), 0);
}

// A movement whose sign is neither "+" nor "-" lowers the invested capital as a withdrawal; it is
// a flow out of the portfolio, but none of the group.
TEST_F(FlussiDelControllo, SegnoNeDiEntrataNeDiUscita)
{
    movimento("", "P", kInizio + 100, 100, 0, 0);
    std::swap(movimenti[1], movimenti[2]);
    EXPECT_DOUBLE_EQ(TirGruppo(movimenti, QStringLiteral("A"), false, kFine, ricerche),
                     *CalcolaTir(flussi({{1500, 1}, {-600, 201}, {-1000.01, 365}}), 1).tasso);
    EXPECT_DOUBLE_EQ(TirCliente(movimenti, false, kInizio, kFine, ricerche),
                     *CalcolaTir(flussi({{1500, 1}, {-100, 101}, {-600, 201}, {-1000, 365}}), 1).tasso);
}

} // namespace
