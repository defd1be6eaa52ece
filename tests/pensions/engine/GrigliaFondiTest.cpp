/*
 * Builds the pension grid from four sample funds and compares its rows as joined text.
 * CostruisciGrigliaFondi takes the funds already ordered by category, plus options that choose the
 * columns, the bases of the percentages and callbacks for prices and base data. Its rows come in
 * two parts: the funds under their category with a percentage row, then the category totals
 * collected into groups, with a grand total when there are several groups. The tests vary one
 * option at a time and read back the rows of the kind it affects.
 */
#include "pensions/engine/GrigliaFondi.h"

#include <gtest/gtest.h>

#include <map>

using namespace nivaro;

namespace
{

// Four funds in three categories: P1 at index 1, M2 with notes, M3 with only a 1/2 capital.
std::vector<RigaValutazioneFondo> Fondi(const QString &totaleObbligazioni = QStringLiteral("A"),
                                        const QString &totaleMonetari = QStringLiteral("B"))
{
    // P1 is priced at 1, where units show no change in value, so its gain is taken from rNetto.
    // The other funds gain through their price: P2 has 50 units at 5, worth 250 against 200
    // invested, a gain of 50.
    RigaValutazioneFondo f1{.mandato = "M1",
                            .categoria = "AZ",
                            .gruppo = "1",
                            .prodottoCod = "P1",
                            .prodottoDes = "UNO",
                            .totale = "A"};
    f1.rNetto = 10, f1.effettivo = 100, f1.quote = 100, f1.vLordo = 110, f1.vNetto = 100, f1.tLordP = 22,
    f1.tLordN = 20;
    RigaValutazioneFondo f2{.mandato = "M2",
                            .categoria = "AZ",
                            .gruppo = "1",
                            .prodottoCod = "P2",
                            .prodottoDes = "DUE",
                            .totale = "A"};
    f2.effettivo = 200, f2.quote = 50, f2.saldoIniziale = 30, f2.vLordo = 200, f2.vNetto = 200,
    f2.tNettP = 11, f2.tNettN = 10;
    RigaValutazioneFondo f3{.mandato = "M3",
                            .categoria = "OB",
                            .gruppo = "1",
                            .prodottoCod = "P3",
                            .prodottoDes = "TRE",
                            .totale = totaleObbligazioni};
    f3.effettivo = 100, f3.quote = 10, f3.vLordo = 100, f3.vNetto = 100;
    RigaValutazioneFondo f4{.mandato = "M4",
                            .categoria = "MO",
                            .gruppo = "2",
                            .prodottoCod = "P4",
                            .prodottoDes = "QUATTRO",
                            .totale = totaleMonetari};
    f4.effettivo = 50, f4.quote = 10, f4.saldoIniziale = 5, f4.vLordo = 50, f4.vNetto = 50, f4.tLordP = 8,
    f4.tLordN = 7;
    return {f1, f2, f3, f4};
}

OpzioniGrigliaFondi Opzioni(std::vector<int> codici = {0, 1, 2, 3, 4, 5, 7, 8, 9, 14, 20, 23})
{
    OpzioniGrigliaFondi o;
    o.codici = std::move(codici);
    o.valuta = ImpostazioniValuta{QStringLiteral("EUR")};
    o.percMax = 95;
    // The grid divides by these totals as given, so they must agree with the funds: 110 + 250 +
    // 100 + 60 = 520, and 30 + 5 = 35 for the initial balances.
    o.totSaldo = 520;
    o.totSaldoIniziale = 35;
    // at() throws for a product that is not in the map, so a request for an unexpected price fails
    // the test.
    o.indice = [](const QString &prodotto) {
        static const std::map<QString, double> indici{{"P1", 1}, {"P2", 5}, {"P3", 10}, {"P4", 6}};
        return indici.at(prodotto);
    };
    // The notes of M2 put the asterisk after its code in the grid, and the amount at index 6 gives
    // M3 its extra 1/2 row.
    o.datiBase = [](const QString &mandato) {
        DatiBaseFondo d;
        if (mandato == "M2") d.note = QStringLiteral("da rivedere");
        if (mandato == "M3") d.importi[6] = 1000;
        return d;
    };
    return o;
}

// The last cell of a row is the mandate code, added after the requested columns: 12 codes give 13
// cells.
QStringList Testi(const GrigliaFondi &g)
{
    QStringList righe;
    for (const RigaGrigliaFondi &r : g.righe)
        righe << r.celle.join(QLatin1Char('|'));
    return righe;
}

const QString U = QString(40, QLatin1Char('='));

} // namespace

TEST(GrigliaFondi, DueGruppiConTotaleGenerale)
{
    const GrigliaFondi g = CostruisciGrigliaFondi(Fondi(), Opzioni());
    // The percentages under a category are its invested capital and its balance over the total
    // balance: for AZ 300 / 520 = 57,69% and 360 / 520 = 69,23%. The category totals work
    // differently. Their invested capital is rebuilt from the payments, 300 + 20 + 10 = 330, so
    // the gain is 360 - 330 = 30 and not the 10 + 50 of the fund rows, and the weights are taken
    // within the group: 330 / 430 = 76,74%.
    const QStringList atteso{
        "||AZ||||||||||",
        " 1|M1|P1-UNO|100,00|20,00||100,00|10,00|110,00|  10,00|||M1",
        " 2|M2*|P2-DUE|200,00||10,00|200,00|50,00|250,00|  25,00|30,00||M2",
        "|| 57,69%                 69,23%||||||||||",
        "||OB||||||||||",
        " 3|M3|P3-TRE|100,00|||100,00||100,00|   0,00|||M3",
        "||             1/2|||||||||1.000,00|M3",
        "|| 19,23%                 19,23%||||||||||",
        "||MO||||||||||",
        " 4|M4|P4-QUATTRO|50,00|7,00||50,00|10,00|60,00|  20,00|5,00||M4",
        "||  9,62%                 11,54%||||||||||",
        U + "|===%inv." + U + "|" + QStringList(11, U).join('|'),
        "|   76,74%|AZ                      78,26%|300,00|20,00|10,00|330,00|30,00|360,00|   9,09|30,00||",
        "|   23,26%|OB                      21,74%|100,00|||100,00||100,00|   0,00|||",
        "||      Totali generali (A)|400,00|20,00|10,00|430,00|30,00|460,00|   6,98|30,00||",
        " ||||||||||||",
        "|  100,00%|MO                        100%|50,00|7,00||57,00|3,00|60,00|   5,26|5,00||",
        "||      Totali generali (B)|50,00|7,00||57,00|3,00|60,00|   5,26|5,00||",
        QStringList(13, U).join('|'),
        "||                 T O T A L I||||487,00|33,00|520,00|   6,78|35,00||",
    };
    EXPECT_EQ(Testi(g), atteso);
    EXPECT_EQ(g.gruppi, 2);
    // Subsequent payments are summed over both groups, 20 + 7, unlike the first payments below.
    EXPECT_DOUBLE_EQ(g.totVersSuccNetto, 27);
    EXPECT_DOUBLE_EQ(g.totVersAggNetto, 10);
    EXPECT_DOUBLE_EQ(g.totPrimoVersNetto, 50); // of the last group
}

namespace
{

// The rows of one kind, as texts.
QStringList DiTipo(const GrigliaFondi &g, TipoRigaFondi tipo)
{
    QStringList righe;
    for (const RigaGrigliaFondi &r : g.righe)
        if (r.tipo == tipo) righe << r.celle.join(QLatin1Char('|'));
    return righe;
}

} // namespace

TEST(GrigliaFondi, GruppiTotale)
{
    struct Caso {
        const char *nome;
        QString totaleOb, totaleMo;
        QStringList gruppi; // the total-group rows' labels
        bool totaleGenerale;
    };
    // With one group the label carries no code and there is no grand total. An empty string and a
    // space count as the same blank code. In the third case the groups follow the order of the
    // categories, so the blank one stands between A and B.
    const Caso casi[] = {
        {"un solo gruppo", "A", "A", {"         Totali generali"}, false},
        {"tutti in bianco", "", " ", {"         Totali generali"}, false},
        // Blank categories make a group of their own beside the coded ones.
        {"bianchi accanto ai codici",
         "",
         "B",
         {"      Totali generali (A)", "      Totali generali ( )", "      Totali generali (B)"},
         true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<RigaValutazioneFondo> fondi = Fondi(c.totaleOb, c.totaleMo);
        // The parameters of Fondi reach only the last two funds; the first two are fixed at "A"
        // and have to be blanked here.
        if (QString(c.nome) == "tutti in bianco") fondi[0].totale = fondi[1].totale = QString();
        const GrigliaFondi g = CostruisciGrigliaFondi(fondi, Opzioni({2, 9}));
        QStringList etichette;
        double saldi = 0;
        for (const RigaGrigliaFondi &r : g.righe)
            if (r.tipo == TipoRigaFondi::Gruppo) {
                etichette << r.celle[0];
                saldi += QLocale(QLocale::Italian).toDouble(r.celle[1]);
            }
        EXPECT_EQ(etichette, c.gruppi);
        // The balances are 360 for AZ, 100 for OB and 60 for MO. A category left out or counted
        // twice would change the sum.
        EXPECT_DOUBLE_EQ(saldi, 520); // every category in exactly one group
        EXPECT_EQ(DiTipo(g, TipoRigaFondi::Totale).size(), c.totaleGenerale ? 1 : 0);
        EXPECT_EQ(DiTipo(g, TipoRigaFondi::Vuota).size(), std::size_t(c.gruppi.size() - 1));
    }
}

TEST(GrigliaFondi, SaldoTotaleZeroDaPercentualiNulle)
{
    OpzioniGrigliaFondi o = Opzioni({1, 2});
    // The funds keep their balances and only the divisor becomes 0. The percentages must then
    // print as 0% instead of coming from a division by zero, and pesoSuSaldo changes the heading
    // to %saldo.
    o.totSaldo = 0;
    o.pesoSuSaldo = true;
    const GrigliaFondi g = CostruisciGrigliaFondi(Fondi(), o);
    for (const QString &r : DiTipo(g, TipoRigaFondi::Percentuale))
        EXPECT_EQ(r, "|     0%                     0%|");
    for (const RigaGrigliaFondi &r : g.righe)
        if (r.tipo == TipoRigaFondi::CategoriaTotale) {
            EXPECT_EQ(r.celle[0], "      0%");
        }
    EXPECT_TRUE(DiTipo(g, TipoRigaFondi::Separatore).first().startsWith("==%saldo===="));
}

TEST(GrigliaFondi, LaBaseCambiaVersamentiEInvestito)
{
    OpzioniGrigliaFondi o = Opzioni({3, 4, 5, 6, 7});
    o.lordo = true;
    const GrigliaFondi g = CostruisciGrigliaFondi(Fondi(), o);
    // On the gross basis the payments come from vLordo, tLordP and tNettP instead of vNetto,
    // tLordN and tNettN. The invested capital of a fund row remains effettivo, 100.
    EXPECT_EQ(g.righe[1].celle.join('|'), "110,00|22,00|||100,00|M1");
    EXPECT_EQ(g.righe[2].celle.join('|'), "200,00||11,00||200,00|M2");
    // Gross: first + subsequent + additional payments, gross, less the net withdrawals.
    const QStringList gruppi = DiTipo(g, TipoRigaFondi::Gruppo);
    EXPECT_EQ(gruppi, (QStringList{"410,00|22,00|11,00||443,00|", "50,00|8,00|||58,00|"}));
    // Both bases are computed whichever one is shown, and hold the last group's figures: 50 + 8
    // gross and 50 + 7 net.
    EXPECT_DOUBLE_EQ(g.totInvestitoLordo, 58);
    EXPECT_DOUBLE_EQ(g.totInvestitoNetto, 57);
}

TEST(GrigliaFondi, PercentualeAssoluta)
{
    struct Caso {
        char percAss;
        double plusMinus, investito, versato;
        QString atteso, gruppo; // fund and category rows; the group row as a plain number
    };
    // With 'I', a gain of 150 on 100 invested is 150%, above the limit of 95, so it is recomputed
    // on the payments: 150 / 200 = 75. With 'V' a gain of 5 gives 5 / 200 = 2,5 at once, and
    // payments of 0 leave the cell empty.
    const Caso casi[] = {
        {'I', 5, 100, 200, "   5,00", "      5"},   // below the threshold: on the invested capital
        {'I', 150, 100, 200, "  75,00", "     75"}, // above gPercMax: on the payments
        {'V', 5, 100, 200, "   2,50", "    2,5"},   // always on the payments
        {'V', 5, 100, 0, "", ""},                   // nothing on a base of 0
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.plusMinus);
        RigaValutazioneFondo f{.mandato = "M1",
                               .categoria = "AZ",
                               .gruppo = "1",
                               .prodottoCod = "P1",
                               .prodottoDes = "UNO",
                               .totale = "A"};
        // The categories' invested capital is their payments less the withdrawals.
        f.rNetto = c.plusMinus, f.effettivo = c.investito, f.vNetto = c.versato,
        f.pLordo = c.versato - c.investito;
        OpzioniGrigliaFondi o = Opzioni({14});
        o.percAss = QLatin1Char(c.percAss);
        const GrigliaFondi g = CostruisciGrigliaFondi({f}, o);
        EXPECT_EQ(g.righe[1].celle[0], c.atteso);
        EXPECT_EQ(DiTipo(g, TipoRigaFondi::CategoriaTotale).first(), c.atteso + "|");
        EXPECT_EQ(DiTipo(g, TipoRigaFondi::Gruppo).first(), c.gruppo + "|");
    }
}

TEST(GrigliaFondi, CelleSottoIlLoroCodice)
{
    // Annuity and capital before the fund name, no position column, and a code the grid does not know.
    OpzioniGrigliaFondi o = Opzioni({23, 22, 30, 2, 17, 21});
    o.datiBase = [](const QString &mandato) {
        DatiBaseFondo d;
        d.password = mandato == "M1" ? QStringLiteral("segreta") : QStringLiteral(" ");
        // Index 4 fills column 23 and index 0 column 22 in the fund's own row, while index 6 goes
        // to column 23 of the 1/2 row. Code 30 leaves an empty column, so the cells after it stay
        // in place.
        if (mandato == "M3") d.importi = {10, 0, 0, 0, 20, 0, 1000, 0};
        return d;
    };
    o.dataInizio = [](const QString &mandato) {
        return mandato == "M1" ? QStringLiteral("02/01/20") : QStringLiteral(" ");
    };
    const GrigliaFondi g = CostruisciGrigliaFondi(Fondi(), o);
    EXPECT_EQ(g.righe[1].celle.join('|'), "|||P1-UNO|" + kMascheraPassword + "|02/01/20|M1");
    EXPECT_EQ(g.righe[2].celle.join('|'), "|||P2-DUE|| |M2");
    EXPECT_EQ(g.righe[5].celle.join('|'), "20,00|10,00||P3-TRE|| |M3");
    EXPECT_EQ(g.righe[6].celle.join('|'), "1.000,00|||             1/2|||M3");
    EXPECT_EQ(g.righe[6].mandato, "M3");
    EXPECT_EQ(DiTipo(g, TipoRigaFondi::Separatore).first(), QStringList(7, U).join('|'));
}
