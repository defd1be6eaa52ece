/*
 * Checks the risk panel from its figures to its place on the screen. CalcolaRipartizioneRischio
 * turns three weights, three group letters and the amounts into texts, colours and bar segments.
 * LeggiRipartizioneRischio does the same from the BuoniCattivi table and tells an empty panel from
 * a failed read. The last test covers the geometry that places the pies and the risk panel,
 * together or with the panel alone.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "statements/engine/RipartizioneRischio.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Makes the euro the base currency, so that amounts are shown without conversion.
ImpostazioniValuta euro()
{
    ImpostazioniValuta v;
    v.codBase = v.codEuro;
    return v;
}

// The amounts in valori come in the order O, A, P, whatever the slots hold, while the expected
// arrays run slot by slot.
struct CasoPannello {
    const char *nome;
    ValoriRischio valori;
    std::array<const char *, 3> titoli;
    std::array<const char *, 3> importi;
    std::array<const char *, 3> pesi;
    std::array<bool, 3> colora;
    std::array<double, 3> sinistre, larghezze;
};

TEST(RipartizioneRischioTest, ThePanelShowsEachSlotAndTheBarSmallestFirst)
{
    // The bar starts at 70 and gives 50 units to each percent, every slice starting where the
    // previous one ends: 15 is 750 wide, so the next starts at 820, and 30 adds 1500 to reach
    // 2320. A zero amount is shown as empty, but its weight as 0. A blank letter removes title,
    // amount and colour and still keeps the weight and the slice's width.
    const std::vector<CasoPannello> casi{
        {"three groups",
         {{15, 30, 55}, {"P", "O", "A"}, 3000, 5500, 1500},
         {"Previdenziale", "Obbligazionario", "Azionario"},
         {"1.500,00", "3.000,00", "5.500,00"},
         {"15", "30", "55"},
         {true, true, true},
         {70, 820, 2320},
         {750, 1500, 2750}},
        {"equity alone",
         {{0, 0, 100}, {"P", "O", "A"}, 0, 1234.5, 0},
         {"Previdenziale", "Obbligazionario", "Azionario"},
         {"", "", "1.234,50"},
         {"0", "0", "100"},
         {true, true, true},
         {70, 70, 70},
         {0, 0, 5000}},
        {"nothing held",
         {{0, 0, 0}, {" ", " ", " "}, 0, 0, 0},
         {"", "", ""},
         {"", "", ""},
         {"0", "0", "0"},
         {false, false, false},
         {70, 70, 70},
         {0, 0, 0}},
        {"weights with decimals",
         {{33.33, 33.33, 33.34}, {"O", " ", "A"}, 10, 20, 30},
         {"Obbligazionario", "", "Azionario"},
         {"10,00", "", "20,00"},
         {"33,33", "33,33", "33,34"},
         {true, false, true},
         {70, 70 + 1666.5, 70 + 3333},
         {1666.5, 1666.5, 1667}},
    };
    for (const CasoPannello &c : casi) {
        SCOPED_TRACE(c.nome);
        const RipartizioneRischio r = CalcolaRipartizioneRischio(c.valori, euro());
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(r.righe[i].titolo, QString::fromUtf8(c.titoli[i])) << i;
            EXPECT_EQ(r.righe[i].importo, QString::fromUtf8(c.importi[i])) << i;
            EXPECT_EQ(r.righe[i].peso, QString::fromUtf8(c.pesi[i])) << i;
            EXPECT_EQ(r.righe[i].colora, c.colora[i]) << i;
            EXPECT_NEAR(r.segmenti[i].left, c.sinistre[i], 1e-9) << i;
            EXPECT_NEAR(r.segmenti[i].width, c.larghezze[i], 1e-9) << i;
            EXPECT_EQ(r.segmenti[i].top, 1530);
            EXPECT_EQ(r.segmenti[i].height, 240);
        }
    }
}

TEST(RipartizioneRischioTest, EachGroupHasItsColourAndTheLireDisplayNoDecimals)
{
    const ValoriRischio v{{10, 20, 70}, {"A", "O", "P"}, 1, 2.5, 1000};
    const RipartizioneRischio r = CalcolaRipartizioneRischio(v, euro());
    // The colour follows the letter and not the slot: here A comes first and P last.
    EXPECT_EQ(r.righe[0].colore, 192u);
    EXPECT_EQ(r.righe[1].colore, 32768u);
    EXPECT_EQ(r.righe[2].colore, 12582912u);

    ImpostazioniValuta lire;
    lire.codBase = lire.codLire;
    const RipartizioneRischio l = CalcolaRipartizioneRischio(v, lire);
    EXPECT_EQ(l.righe[0].importo, QStringLiteral("4.841")); // 2.5 x 1936.27, rounded
    EXPECT_EQ(l.righe[2].importo, QStringLiteral("1.936.270"));
}

TEST(RipartizioneRischioTest, TheFirstStagingRowIsReadAndAMissingOrIncompleteOneGivesAnEmptyPanel)
{
    testsupport::Libro libro;
    dao::Database work = libro.db.work();

    // With no row the call still succeeds, and the weights are blank rather than 0 as they are
    // when nothing is held.
    const auto vuoto = LeggiRipartizioneRischio(work, euro());
    ASSERT_TRUE(vuoto.has_value());
    for (const RigaRischio &riga : vuoto->righe) {
        EXPECT_TRUE(riga.titolo.isEmpty() && riga.importo.isEmpty() && riga.peso.isEmpty());
        EXPECT_FALSE(riga.colora);
    }
    EXPECT_EQ(vuoto->segmenti[2].width, 0);

    work.execute(QStringLiteral("INSERT INTO BuoniCattivi (ClaPeso1, ClaPeso2, ClaPeso3, ClaFlg1, ClaFlg2, "
                                "ClaFlg3, ClaSaldoFisso, ClaSaldoVaria, ClaSaldo7) VALUES "
                                "(20, 30, 50, 'P', 'O', 'A', 300, 500, 200)"));
    const auto letto = LeggiRipartizioneRischio(work, euro());
    ASSERT_TRUE(letto.has_value());
    EXPECT_EQ(letto->righe[0].titolo, QStringLiteral("Previdenziale"));
    EXPECT_EQ(letto->righe[0].importo, QStringLiteral("200,00"));
    EXPECT_EQ(letto->righe[1].importo, QStringLiteral("300,00"));
    EXPECT_EQ(letto->righe[2].importo, QStringLiteral("500,00"));
    // The weights 20 and 30 take 1000 and 1500 units ahead of the third slice.
    EXPECT_EQ(letto->segmenti[2].left, 70 + 1000 + 1500);

    // One NULL weight blanks the whole panel, even the first slot, whose own weight is still 20.
    work.execute(QStringLiteral("UPDATE BuoniCattivi SET ClaPeso2 = NULL"));
    const auto nullo = LeggiRipartizioneRischio(work, euro());
    ASSERT_TRUE(nullo.has_value());
    EXPECT_TRUE(nullo->righe[0].titolo.isEmpty());
    EXPECT_TRUE(nullo->righe[0].peso.isEmpty());

    // A table that cannot be read leaves the panel as it was.
    work.execute(QStringLiteral("DROP TABLE BuoniCattivi"));
    EXPECT_FALSE(LeggiRipartizioneRischio(work, euro()).has_value());
}

TEST(RipartizioneRischioTest, ThePanelsArePlacedInsideTheScreen)
{
    struct Caso {
        const char *nome;
        Dimensioni esterno, interno, torte;
        double torteLeft, torteTop, rischioLeft, rischioTop;
    };
    const Dimensioni rischio{5190, 2175};
    // Pies and risk panel are stacked and centred in the outer height: (12000 - 5340 - 2175) / 2 =
    // 2242.5, with the risk panel 5340 lower. The pies are centred in the inner width, (15800 -
    // 15150) / 2 = 325, but the risk panel in the outer one, (16000 - 5190) / 2 = 5405. A negative
    // pie position becomes 0. The risk panel must end within the inner height, so 242.5 + 5340 =
    // 5582.5 is pulled up to 7000 - 2175 = 4825.
    const std::vector<Caso> casi{
        {"room for both", {16000, 12000}, {15800, 11000}, {15150, 5340}, 325, 2242.5, 5405, 7582.5},
        {"pies wider than the screen",
         {12000, 12000},
         {11800, 11000},
         {15150, 5340},
         0,
         2242.5,
         3405,
         7582.5},
        {"pies taller than the screen", {16000, 6000}, {15800, 5500}, {5050, 5340}, 5375, 0, 5405, 3325},
        {"risk panel pulled up", {16000, 8000}, {15800, 7000}, {5050, 5340}, 5375, 242.5, 5405, 4825},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const PosizioniTorte p = PosizioneTorteERischio(c.esterno, c.interno, c.torte, rischio);
        EXPECT_EQ(p.torte.left, c.torteLeft);
        EXPECT_EQ(p.torte.top, c.torteTop);
        EXPECT_EQ(p.rischio.left, c.rischioLeft);
        EXPECT_EQ(p.rischio.top, c.rischioTop);
        EXPECT_LE(p.rischio.top + rischio.height, c.interno.height);
        EXPECT_GE(p.torte.left, 0);
        EXPECT_GE(p.torte.top, 0);
    }
    // Alone, the risk panel is centred both ways in the size given: (12000 - 2175) / 2 = 4912.5.
    const Posizione solo = PosizioneRischioSolo({16000, 12000}, rischio);
    EXPECT_EQ(solo.left, 5405);
    EXPECT_EQ(solo.top, 4912.5);
}

} // namespace
