// The movement list of a mandate without its screen: the order clauses of the headings, the running
// average cost under both rules, the figures and cells of a row, the summary texts and the status
// bar, and the fill over a work table (mandate taken whole, the joins, the 1000-row question).
#include "movements/engine/ElencoMovimenti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "data/TabelleMovimento.h"
#include "platform/dao/Error.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

using C = ColonnaElenco;

// Builds a neutral euro movement: the amount goes into both importo and importoMon, the index into
// both indiceMon and indice, and the date is D. Expenses, commissions, percentages and exchange
// rate are left as MovimentoElenco sets them, so a test changes just the field whose effect it
// wants to see.
MovimentoElenco mov(const char *segno, const char *tipoCausale, double importo, double quote, double indice)
{
    MovimentoElenco m;
    m.segno = QString::fromLatin1(segno);
    m.tipoCausale = QString::fromLatin1(tipoCausale);
    m.importo = importo;
    m.quote = quote;
    m.indiceMon = indice;
    m.indice = indice;
    m.importoMon = importo;
    m.moneta = QStringLiteral("EUR");
    m.data = D;
    return m;
}

// Currency data as if already read, with one index used for both indice and indiceEuro. fuoriEuro
// and cambio are not set here; a test for a product outside the euro has to fill them itself.
ValutaElenco euro(double indice)
{
    ValutaElenco v;
    v.moneta = QStringLiteral("EUR");
    v.indice = indice;
    v.indiceEuro = indice;
    v.letta = true;
    return v;
}

// The defaults stand for the held-units cost rule, the net view and "N", which nets the
// plus/minus. The gross flag and the text go through OpzioniDi, while movPosizione is written
// afterwards, so the argument wins over whatever the default parameters give.
OpzioniElenco opzioni(bool movPosizione = false, bool lordo = false, const char *nettoLordo = "N")
{
    OpzioniElenco o = OpzioniDi(ParametriPredefiniti(), lordo, QString::fromLatin1(nettoLordo));
    o.movPosizione = movPosizione;
    return o;
}

// Reads a cell as text. QString compares null and empty as equal, so an expected "" accepts a cell
// with no value as well as one holding an empty text.
QString cella(const RigaElenco &r, C c)
{
    return r.cella(c).toString();
}

// Pins the sort clause for a heading and mouse button. Codes sort alone; type, date, sign and
// exchange rate add further keys so that equal values keep a stable order; amounts sort on their
// own column and spell out ASC. The clause starts with a space because it is text to be appended
// to a query.
TEST(ElencoMovimenti, OrderClausesOfTheHeadings)
{
    struct Caso {
        C colonna;
        int bottone;
        const char *clausola; // nullptr: the heading does not sort
    };
    const Caso casi[] = {
        {C::Codice, kBottoneSinistro, " ORDER BY MovCodice"},
        {C::Codice, kBottoneDestro, " ORDER BY MovCodice DESC"},
        {C::Codice, kBottoneCentrale, " ORDER BY MovCodice"},
        {C::Tipo, kBottoneDestro, " ORDER BY MovTipo DESC, MovData, MovCodice"},
        {C::Data, kBottoneSinistro, " ORDER BY MovData, MovCodice"},
        {C::Data, kBottoneDestro, " ORDER BY MovData DESC, MovCodice"},
        // The middle button ascends on codes and dates...
        {C::Data, kBottoneCentrale, " ORDER BY MovData, MovCodice"},
        {C::Segno, kBottoneSinistro, " ORDER BY Segno, MovData, MovCodice"},
        {C::Cambio, kBottoneDestro, " ORDER BY MovIndiceCmb DESC, MovData, MovCodice"},
        // ... and descends on amounts.
        {C::Importo, kBottoneSinistro, " ORDER BY MovImporto ASC"},
        {C::Importo, kBottoneCentrale, " ORDER BY MovImporto DESC"},
        {C::Importo, kBottoneDestro, " ORDER BY MovImporto DESC"},
        {C::Indice, kBottoneDestro, " ORDER BY MovIndiceMon DESC"},
        {C::Quote, kBottoneSinistro, " ORDER BY MovQuote ASC"},
        {C::Spese, kBottoneCentrale, " ORDER BY MovSpese DESC"},
        {C::Commissioni, kBottoneSinistro, " ORDER BY MovCommissioni ASC"},
        {C::Prg, kBottoneSinistro, nullptr},
        {C::Causale, kBottoneSinistro, nullptr},
        {C::CostoMedio, kBottoneSinistro, nullptr},
        {C::ValoreAttuale, kBottoneSinistro, nullptr},
        {C::PlusMinus, kBottoneSinistro, nullptr},
        {C::DiffPerc, kBottoneSinistro, nullptr},
        {C::ImportoMoneta, kBottoneSinistro, nullptr},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << "column " << int(c.colonna) << " button " << c.bottone);
        const auto clausola = ClausolaOrdineElenco(int(c.colonna), c.bottone);
        if (c.clausola)
            EXPECT_EQ(clausola.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.clausola));
        else
            EXPECT_FALSE(clausola.has_value());
    }
    // A table name never comes from outside the list.
    EXPECT_THROW(QueryElenco(QStringLiteral("MovCliente; DROP TABLE Mandati"), 3, 1), dao::Error);
}

// The two rules part only at the sale. On held units the cost is net outlay over units left: 1000
// / 100 = 10, 3000 / 200 = 15, then (3000 - 1500) / 150 = 10. On units bought the sale is ignored,
// so the last row stays at 3000 / 200 = 15.
TEST(ElencoMovimenti, RunningAverageCostUnderBothRules)
{
    // 1,000 at 10 and 2,000 at 20 (100 units each), then 50 units sold for 1,500.
    const std::vector<MovimentoElenco> righe = {mov("+", "V", 1000, 100, 10), mov("+", "V", 2000, 100, 20),
                                                mov("-", "P", 1500, 50, 30)};
    struct Caso {
        const char *nome;
        bool movPosizione;
        bool lordo;
        std::vector<double> costi;
    };
    // The movements carry no expenses or commissions, so the gross and net views must give
    // identical costs. A difference between the paired cases would mean that the view leaks into
    // the cost rule.
    const Caso casi[] = {
        {"held units, net view", false, false, {10, 15, 10}},
        {"held units, gross view", false, true, {10, 15, 10}},
        {"units bought, net view", true, false, {10, 15, 15}},
        {"units bought, gross view", true, true, {10, 15, 15}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto f = FigureElenco(righe, euro(30), opzioni(c.movPosizione, c.lordo));
        ASSERT_EQ(f.righe.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(f.righe[i].costoMedio, c.costi[i]) << "row " << i;
        // The same cost is shown with two decimals in the row's cell and with three in the
        // summary. The units held, 100 + 100 - 50 = 150, do not depend on the rule.
        EXPECT_EQ(cella(f.righe[2], C::CostoMedio), c.movPosizione ? "15,00" : "10,00");
        EXPECT_DOUBLE_EQ(f.totali.quoteDetenute, 150);
        EXPECT_EQ(f.riepilogo.costoMedio, c.movPosizione ? "15,000" : "10,000");
    }
}

// Covers the divisions that could go wrong. A holding of 0.0004 units prints as 0,000 and costs 0
// instead of -200 / 0.0004; a sale with no payment before it has no bought units to divide by and
// also costs 0. In the oversold case both parts are negative, -2000 / -50, and the quotient is 40.
TEST(ElencoMovimenti, AverageCostEdgeCases)
{
    struct Caso {
        const char *nome;
        std::vector<MovimentoElenco> righe;
        bool movPosizione;
        std::vector<double> costi;
        double quoteDetenute;
    };
    // Amount 0 with 100 units: the payments stay at 1000 while the units bought grow to 200, which
    // takes the average from 10 down to 5.
    MovimentoElenco reinvestimento = mov("+", "R", 0, 100, 10);
    const Caso casi[] = {
        {"units that print as 0,000 cost nothing",
         {mov("+", "V", 1000, 100, 10), mov("-", "P", 1200, 99.9996, 12)},
         false,
         {10, 0},
         0.0004},
        {"no payment yet under the units-bought rule", {mov("-", "P", 500, 10, 50)}, true, {0}, -10},
        {"a reinvestment adds units without payments",
         {mov("+", "V", 1000, 100, 10), reinvestimento},
         true,
         {10, 5},
         200},
        {"overselling leaves negative units and a negative cost",
         {mov("+", "V", 1000, 100, 10), mov("-", "P", 3000, 150, 20)},
         false,
         {10, (1000.0 - 3000.0) / -50.0},
         -50},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto f = FigureElenco(c.righe, euro(10), opzioni(c.movPosizione));
        ASSERT_EQ(f.righe.size(), c.costi.size());
        for (std::size_t i = 0; i < c.costi.size(); ++i)
            EXPECT_DOUBLE_EQ(f.righe[i].costoMedio, c.costi[i]) << "row " << i;
        // Compared with a tolerance because 100 - 99.9996 in binary floating point is not exactly
        // 0.0004.
        EXPECT_NEAR(f.totali.quoteDetenute, c.quoteDetenute, 1e-9);
    }
}

// Every figure has a different expected value in the two views, so a mix-up between gross and net
// amounts shows. The first payment is worth 1000 gross and 950 after 20 of expenses and 30 of
// commission; the withdrawal is 600, or 590 after its 10 of expenses.
TEST(ElencoMovimenti, FiguresAndCellsOfARow)
{
    // Gross view with the plus/minus netted: invested capital and column 16 follow the first, the
    // plus/minus the second.
    MovimentoElenco versamento = mov("+", "V", 1000, 100, 10);
    versamento.spese = 20;
    versamento.commissioni = 30;
    // Kept different from importo so that the currency column reveals its source: the gross view
    // shows this 1100, the net view shows index times units, 10 × 100 = 1000.
    versamento.importoMon = 1100;
    versamento.perc1 = 2;
    versamento.perc2 = 50;
    versamento.codice = 42;
    versamento.tipoMovimento = QStringLiteral("I");
    versamento.causale = QStringLiteral("VERSAMENTO");
    MovimentoElenco prelievo = mov("-", "P", 600, 40, 12);
    prelievo.spese = 10;
    // A row with units but no amount: its percentage difference would have a zero divisor, so it
    // must come back as no value instead of zero or infinity.
    MovimentoElenco senzaImporto = mov("+", "X", 0, 5, 12);
    const std::vector<MovimentoElenco> righe = {versamento, prelievo, senzaImporto};

    const auto lordo = FigureElenco(righe, euro(12), opzioni(false, true, "N"));
    const RigaElenco &r = lordo.righe[0];
    // 2 × 50 / 100 = 1 per cent of 1,000.
    EXPECT_FLOAT_EQ(r.commissionePercentuale, 10.0f);
    // Current value is 100 units at the valuation index of 12, not at the movement's own index of
    // 10.
    EXPECT_DOUBLE_EQ(r.valoreAttuale, 1200);
    EXPECT_DOUBLE_EQ(r.plusMinus, 1200 - (1000 - 20 - 30));
    // The gain of 250 is measured against the gross amount: 250 / 1000 = 25 per cent. Against the
    // net 950 it would be about 26.32, so this line tells the two bases apart. The optional is
    // dereferenced directly, which requires that this row has a value.
    EXPECT_DOUBLE_EQ(*r.diffPerc, 25);
    // The progressive number counts from 1 and is padded on the left to three characters.
    EXPECT_EQ(cella(r, C::Prg), "  1");
    EXPECT_EQ(cella(r, C::Codice), "42");
    EXPECT_EQ(cella(r, C::Tipo), "I");
    EXPECT_EQ(cella(r, C::Causale), "VERSAMENTO");
    EXPECT_EQ(cella(r, C::Segno), "+");
    EXPECT_EQ(cella(r, C::Importo), "1.000,00");
    EXPECT_EQ(cella(r, C::Indice), "10,00");
    EXPECT_EQ(cella(r, C::Quote), "100,000");
    // mov sets no exchange rate, and the column stays blank instead of showing a zero.
    EXPECT_EQ(cella(r, C::Cambio), "");
    EXPECT_EQ(cella(r, C::ValoreAttuale), "1.200,00");
    EXPECT_EQ(cella(r, C::PlusMinus), "250,00");
    EXPECT_EQ(cella(r, C::DiffPerc), "25,00");
    EXPECT_EQ(cella(r, C::Spese), "20,00");
    // The cell adds the percentage commission to the fixed one, 10 + 30, while the plus/minus
    // above deducts just the fixed 30.
    EXPECT_EQ(cella(r, C::Commissioni), "40,00");
    EXPECT_EQ(cella(r, C::ImportoMoneta), "1.100,00");
    // A withdrawal's plus/minus has the opposite sign.
    EXPECT_DOUBLE_EQ(lordo.righe[1].plusMinus, -(480 - (600 - 10)));
    // No amount: blank amount and blank difference.
    EXPECT_EQ(cella(lordo.righe[2], C::Importo), "");
    EXPECT_FALSE(lordo.righe[2].diffPerc.has_value());
    EXPECT_EQ(cella(lordo.righe[2], C::DiffPerc), "");
    // Gross payments less net withdrawals; the percentage commission enters the total.
    EXPECT_DOUBLE_EQ(lordo.totali.investito, 1000 - (600 - 10));
    EXPECT_DOUBLE_EQ(lordo.totali.commissioni, 30 + 10);
    EXPECT_DOUBLE_EQ(lordo.totali.spese, 30);

    // With a blank instead of "N" the plus/minus is no longer netted: 1200 - 1000 = 200. The
    // invested capital turns round as well: net payments less gross withdrawals, 950 - 600 = 350,
    // against 1000 - 590 = 410 in the gross view.
    const auto netto = FigureElenco(righe, euro(12), opzioni(false, false, " "));
    EXPECT_DOUBLE_EQ(netto.totali.investito, (1000 - 20 - 30) - 600);
    EXPECT_DOUBLE_EQ(netto.righe[0].plusMinus, 200);
    // Net view: the amount in the currency is index × units.
    EXPECT_EQ(cella(netto.righe[0], C::ImportoMoneta), "1.000,00");
}

// The rows are chosen as transitions: an exact repeat, a change, a return to the earlier amount
// with the date missing, and a return to the first date. Units and index are both 10 in some rows,
// yet must read "10,000" in one column and "10,00" in the other.
TEST(ElencoMovimenti, CellsOfRowsThatRepeatAValue)
{
    // Each row's cells are its own, whether a value repeats the row before's, comes back after a
    // change, or is missing; one value in two columns keeps each column's own format.
    struct Riga {
        std::optional<double> data;
        double importo, quote, indice, spese;
        const char *cData, *cImporto, *cQuote, *cIndice, *cSpese;
    };
    // Zero amounts and expenses print as blank. The last row uses -0.0 because negative zero
    // equals zero in a comparison but carries a sign, and it must not surface as "-0,00".
    const Riga casi[] = {
        {D, 1000, 10, 10, 2, "15/03/23", "1.000,00", "10,000", "10,00", "2,00"},
        {D, 1000, 10, 10, 2, "15/03/23", "1.000,00", "10,000", "10,00", "2,00"},
        {D + 1, 500, 12, 12, 0, "16/03/23", "500,00", "12,000", "12,00", ""},
        {std::nullopt, 1000, 10, 12, 2, "", "1.000,00", "10,000", "12,00", "2,00"},
        {D, -0.0, 10, 10, 0, "15/03/23", "", "10,000", "10,00", ""},
    };
    std::vector<MovimentoElenco> righe;
    for (const Riga &c : casi) {
        MovimentoElenco m = mov("+", "V", c.importo, c.quote, c.indice);
        m.data = c.data;
        m.spese = c.spese;
        righe.push_back(m);
    }
    // One call fills all the rows together, so text carried over wrongly from a previous row would
    // appear as a wrong cell. Separate calls could not show that.
    const auto f = FigureElenco(righe, euro(12), opzioni());
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(i);
        const RigaElenco &r = f.righe[i];
        EXPECT_EQ(cella(r, C::Data), casi[i].cData);
        EXPECT_EQ(cella(r, C::Importo), casi[i].cImporto);
        EXPECT_EQ(cella(r, C::Quote), casi[i].cQuote);
        EXPECT_EQ(cella(r, C::Indice), casi[i].cIndice);
        EXPECT_EQ(cella(r, C::Spese), casi[i].cSpese);
    }
}

// When the index is 1, units and money are the same number, so the unit-based columns show an
// equals sign instead of a figure. The padding before it differs by column and is part of the
// expected text. The amount column still shows its value.
TEST(ElencoMovimenti, RowsOfAProductValuedAtOne)
{
    MovimentoElenco polizza = mov("+", "V", 5000, 5000, 1);
    const auto f = FigureElenco({polizza, mov("+", "V", 1000, 1000, 1)}, euro(1), opzioni());
    const RigaElenco &r = f.righe[0];
    EXPECT_TRUE(r.indiceUno);
    EXPECT_EQ(cella(r, C::CostoMedio), "      =");
    EXPECT_EQ(cella(r, C::Indice), "      =");
    EXPECT_EQ(cella(r, C::Quote), "     =");
    EXPECT_EQ(cella(r, C::ValoreAttuale), "      =");
    EXPECT_EQ(cella(r, C::PlusMinus), "     =");
    EXPECT_EQ(cella(r, C::DiffPerc), "   =");
    EXPECT_EQ(cella(r, C::Importo), "5.000,00");
    // The figures count all the same; the units panel is blank.
    EXPECT_DOUBLE_EQ(f.totali.investito, 6000);
    EXPECT_DOUBLE_EQ(f.totali.quoteDetenute, 6000);
    EXPECT_EQ(f.riepilogo.quote, "");
    EXPECT_EQ(f.riepilogo.saldo, "6.000,00");
    // The wide layout is requested, yet the units panel must still be hidden: its visibility
    // follows the product being valued at one, not the room available.
    const auto barra = TestiBarraStato(f.riepilogo, euro(1), opzioni(), true);
    EXPECT_FALSE(barra.quoteVisibili);
    EXPECT_EQ(barra.pannelli[4], "");
}

// Follows one dollar product from row figures to summary to status bar. Current value is units ×
// index ÷ rate, 100 × 12.5 / 1.25 = 1000 euro, and rounding to cents happens on each row.
TEST(ElencoMovimenti, ForeignProductAndSummaryTexts)
{
    // 1.25 dollars for one euro; the index is in dollars.
    ValutaElenco dollaro;
    dollaro.moneta = QStringLiteral("USD");
    dollaro.fuoriEuro = true;
    dollaro.cambio = 1.25;
    dollaro.indice = 12.5;
    dollaro.letta = true;
    MovimentoElenco a = mov("+", "V", 800, 100, 10);
    a.indiceCmb = 1.25;
    a.moneta = dollaro.moneta;
    // Q × index ÷ rate is 0.125: the half goes away from zero.
    MovimentoElenco b = mov("+", "V", 1, 0.0125, 10);
    b.moneta = dollaro.moneta;
    const auto f = FigureElenco({a, b}, dollaro, opzioni());
    EXPECT_DOUBLE_EQ(f.righe[0].valoreAttuale, 1000);
    EXPECT_DOUBLE_EQ(f.righe[1].valoreAttuale, 0.13);
    EXPECT_EQ(cella(f.righe[0], C::Cambio), "1,250000");
    // The cost per unit is in dollars: 800 euro ÷ (100 units ÷ 1.25).
    EXPECT_DOUBLE_EQ(f.righe[0].costoMedio, 10);
    EXPECT_EQ(f.riepilogo.conteggio, "2");
    // The dollar side is built from the rows' own index and units, 100 × 10 + 0.0125 × 10 =
    // 1000.125, and not by converting the euro total, since 801 × 1.25 would give 1.001,25.
    EXPECT_EQ(f.riepilogo.investito, "801,00 = USD 1.000,13");
    // 100.0125 units at 12.5 dollars: 1,250.15625 dollars, 1,000.125 euro.
    EXPECT_EQ(f.riepilogo.saldo, "1.000,13 = USD 1.250,16");
    EXPECT_EQ(f.riepilogo.quote, "100,013");

    const auto largo = TestiBarraStato(f.riepilogo, dollaro, opzioni(), true);
    EXPECT_EQ(largo.pannelli[0], "Mov. 2");
    EXPECT_EQ(largo.pannelli[1], "Inv.Eff.:  801,00 = USD 1.000,13");
    EXPECT_EQ(largo.pannelli[3], "Costo Medio:  " + f.riepilogo.costoMedio);
    // The narrow bar shortens its labels to make room for the double amounts: "Saldo" loses its
    // colon and "Costo Medio" becomes "Costo M.". The figures themselves are the same texts as in
    // the wide bar.
    const auto stretto = TestiBarraStato(f.riepilogo, dollaro, opzioni(), false);
    EXPECT_EQ(stretto.pannelli[2], "Saldo 1.000,13 = USD 1.250,16");
    EXPECT_EQ(stretto.pannelli[3], "Costo M. " + f.riepilogo.costoMedio);
    EXPECT_EQ(stretto.pannelli[4], "Quote 100,013");

    // "HEU" converts nothing but is not the euro: the invested text still shows its cost.
    ValutaElenco heu = euro(10);
    heu.moneta = QStringLiteral("HEU");
    const auto h = FigureElenco({mov("+", "V", 1000, 100, 10)}, heu, opzioni());
    EXPECT_EQ(h.riepilogo.investito, "1.000,00 = HEU 1.000,00");
    EXPECT_EQ(h.riepilogo.saldo, "1.000,00");
    // Even in the narrow bar the balance keeps its long label here, because the text has no second
    // currency amount and needs no extra room.
    EXPECT_EQ(TestiBarraStato(h.riepilogo, heu, opzioni(), false).pannelli[2], "Saldo:  1.000,00");
}

// A fill over a work table of a small book.
class FillElenco : public ::testing::Test
{
  protected:
    // Runs before each test of the fixture, on a new book. Indices and the dollar rate are dated D
    // - 100, so they are already in force at the valuation date D. M12 and M123456789 both begin
    // with M1 and would be picked up by a match on the start of the code. SENZA has neither a
    // currency nor an index.
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("USAF"), QStringLiteral("USD"));
        libro.prodotto(QStringLiteral("SENZA"), QString());
        libro.indice(QStringLiteral("FONDO"), D - 100, 12);
        libro.indice(QStringLiteral("USAF"), D - 100, 25, QStringLiteral("USD"));
        libro.cambio(QStringLiteral("USD"), D - 100, 1.25);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("M12"), QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("U1"), QStringLiteral("USAF"));
        libro.mandato(QStringLiteral("B1"), QStringLiteral("SENZA"));
        // A copy mandate one character longer than the usual maximum length.
        libro.mandato(QStringLiteral("M123456789"), QStringLiteral("FONDO"));
    }
    // Writes a payment into the work table and then sets its MovIndiceMon by a separate update.
    // The row is found as the one with the highest code, so the update must directly follow the
    // insert, and codes must grow with each movement.
    void versa(const QString &mandato, double data, double importo, double quote, double indice)
    {
        testsupport::DettagliMovimento d;
        d.tabella = QStringLiteral("MovCliente");
        d.indice = indice;
        libro.versamento(mandato, data, importo, quote, d);
        libro.db.esegui(QStringLiteral("UPDATE MovCliente SET MovIndiceMon = ? WHERE MovCodice = "
                                       "(SELECT Max(MovCodice) FROM MovCliente)"),
                        {indice});
    }
    // Runs a fill valued at D with the default options. Column 3 with button 1 is date ascending.
    // Without a callback there is nobody to ask, so tests that reach 1000 rows pass their own.
    ElencoMovimenti riempi(const QString &mandato, int colonna = 3, int bottone = 1,
                           const Chiedi &chiedi = {})
    {
        RichiestaElenco r;
        r.tabella = QStringLiteral("MovCliente");
        r.mandato = mandato;
        r.dataValutazione = D;
        r.colonnaOrdine = colonna;
        r.bottoneOrdine = bottone;
        return RiempiElencoMovimenti(libro.db.dati(), r, opzioni(), chiedi);
    }
    // Returns the codes in row order, so that a single comparison checks both which movements were
    // listed and how they were sorted.
    static std::vector<std::int32_t> codici(const ElencoMovimenti &e)
    {
        std::vector<std::int32_t> c;
        for (const auto &r : e.figure.righe)
            c.push_back(r.movimento.codice);
        return c;
    }

    testsupport::Libro libro;
};

// Codes follow insertion: the 2000 payment is 1, the earlier 1000 payment is 2, M12 has 3 and the
// long code has 4. Date order therefore gives 2, 1, the reverse of insertion, and an unsorted
// result would fail.
TEST_F(FillElenco, ListsTheMandateWholeInTheChosenOrder)
{
    versa(QStringLiteral("M1"), D - 10, 2000, 100, 20);
    versa(QStringLiteral("M1"), D - 30, 1000, 100, 10);
    versa(QStringLiteral("M12"), D - 20, 500, 50, 10);
    versa(QStringLiteral("M123456789"), D - 5, 700, 70, 10);
    // A movement whose causal is missing is not listed.
    libro.movimento(QStringLiteral("M1"), QStringLiteral("ZZZ"), D - 1, 5, 1,
                    {0, 0, 1, NAN, NAN, QStringLiteral("MovCliente")});

    // The blanks around the code must be ignored, and M12 must stay out although it starts with
    // the same characters.
    const auto e = riempi(QStringLiteral(" M1 "));
    EXPECT_EQ(codici(e), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(e.testata.prodotto, "FONDO");
    EXPECT_DOUBLE_EQ(e.valuta.indice, 12);
    EXPECT_FALSE(e.valuta.fuoriEuro);
    // A euro product leaves the rate at 0, which means that no conversion applies; fuoriEuro is
    // what tells the cases apart.
    EXPECT_DOUBLE_EQ(e.valuta.cambio, 0);
    // The running cost follows the listed order: the 1000 payment comes first, and the second row
    // reaches (1000 + 2000) / 200 = 15.
    EXPECT_DOUBLE_EQ(e.figure.righe[1].costoMedio, 15);
    // Amounts descend on the middle button, so the 2000 payment, code 1, comes first. The next
    // check sorts by code descending.
    EXPECT_EQ(codici(riempi(QStringLiteral("M1"), 6, kBottoneCentrale)), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(codici(riempi(QStringLiteral("M1"), 1, kBottoneDestro)), (std::vector<std::int32_t>{2, 1}));
    // The long copy code lists its own movement, not the shorter codes it begins with.
    EXPECT_EQ(codici(riempi(QStringLiteral("M123456789"))), (std::vector<std::int32_t>{4}));
    // A mandate not in the work table: no row, header still read, the last fill's currency kept.
    const auto vuoto = riempi(QStringLiteral("U1"));
    EXPECT_TRUE(vuoto.figure.righe.empty());
    EXPECT_EQ(vuoto.testata.prodotto, "USAF");
    EXPECT_EQ(vuoto.figure.riepilogo.conteggio, "0");
}

// The valuation currency comes with the rows. For U1 the rate and index are those of the book, and
// 100 × 25 / 1.25 gives 2000 euro. For B1 the missing currency is reported as a single blank, not
// as an empty text.
TEST_F(FillElenco, CurrencyOfTheFirstRow)
{
    versa(QStringLiteral("U1"), D - 10, 800, 100, 10);
    const auto u = riempi(QStringLiteral("U1"));
    EXPECT_TRUE(u.valuta.fuoriEuro);
    EXPECT_EQ(u.valuta.moneta, "USD");
    EXPECT_DOUBLE_EQ(u.valuta.cambio, 1.25);
    EXPECT_DOUBLE_EQ(u.valuta.indice, 25);
    EXPECT_DOUBLE_EQ(u.figure.righe[0].valoreAttuale, 2000);
    // A blank currency is outside the euro at rate 1.
    versa(QStringLiteral("B1"), D - 10, 100, 10, 10);
    const auto b = riempi(QStringLiteral("B1"));
    EXPECT_TRUE(b.valuta.fuoriEuro);
    EXPECT_EQ(b.valuta.moneta, " ");
    EXPECT_DOUBLE_EQ(b.valuta.cambio, 1);
}

TEST_F(FillElenco, TheThousandRowQuestion)
{
    // Inserts 2100 rows in one statement: enough to pass 2000 and too few to reach a third
    // question at 3000. The dates run from D - 2999 to D - 900, rising with the code, so all lie
    // before the valuation date.
    libro.db.esegui(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2100) "
                       "INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                       "MovImporto, MovIndiceMon, MovIndice) SELECT i, 'M1', '001', ? + i, 1, 10, 10, "
                       "10 FROM n"),
        {D - 3000});
    std::vector<Avviso> domande;
    int si = 1;
    auto chiedi = [&](const Avviso &a) {
        domande.push_back(a);
        // The counter is tested before it is lowered: the first question finds 1 and gets yes, the
        // second finds 0 and gets no.
        return si-- > 0 ? vb::vbYes : vb::vbNo;
    };
    const auto e = riempi(QStringLiteral("M1"), 3, 1, chiedi);
    ASSERT_EQ(domande.size(), 2u);
    EXPECT_EQ(domande[0].testo, "ESTRATTI 1000 MovCliente: CONTINUO");
    EXPECT_EQ(domande[1].testo, "ESTRATTI 2000 MovCliente: CONTINUO");
    // The second button is the default, so pressing Enter without reading answers No and stops the
    // fill.
    EXPECT_EQ(domande[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2);
    EXPECT_TRUE(domande[0].titolo.endsWith(" -MovCliente"));
    // No at the 2000th row keeps the 1,999 read, with totals over exactly those.
    EXPECT_TRUE(e.interrotto);
    // The question comes before the row that triggers it is kept, which is why a No at row 2000
    // leaves 1999. Each row holds one unit, so the total of units repeats the row count.
    EXPECT_EQ(e.figure.righe.size(), 1999u);
    EXPECT_EQ(e.figure.riepilogo.conteggio, "1999");
    EXPECT_DOUBLE_EQ(e.figure.totali.quoteDetenute, 1999);
}

// A missing table must raise an error instead of giving an empty list, since an empty list is the
// valid result for a mandate without movements. The table is dropped first, so the read has
// nothing to open.
TEST_F(FillElenco, AWorkTableThatCannotBeReadIsAnError)
{
    libro.db.esegui(QStringLiteral("DROP TABLE MovCkPersCli"));
    RichiestaElenco r;
    r.tabella = QStringLiteral("MovCkPersCli");
    r.mandato = QStringLiteral("M1");
    r.dataValutazione = D;
    EXPECT_THROW(RiempiElencoMovimenti(libro.db.dati(), r, opzioni(), {}), vb::Error);
}

} // namespace
