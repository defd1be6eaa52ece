// The appointment panel's arithmetic: the date of the boxes with its today fallback, the slot's
// moment, the alarm units both ways, the title, the warning moment and the week's column widths.
#include "agenda/engine/PannelloAppuntamento.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <set>

using namespace nivaro;

namespace
{

constexpr long kMartedi = 46154; // 12/05/2026, a Tuesday

// Day and month are padded, so " 1" and "2" become 01/02. A day that does not exist (31 April), a
// zero or an empty box gives the date passed as today, here 12/05/2026.
TEST(PannelloAppuntamento, TestoDataConOggiSeNonEData)
{
    const struct {
        const char *g, *m, *a, *atteso;
    } casi[] = {{"12", "05", "2026", "12/05/2026"}, {" 1", "2", "2024", "01/02/2024"},
                {"31", "04", "2026", "12/05/2026"}, {"", "05", "2026", "12/05/2026"},
                {"00", "05", "2026", "12/05/2026"}, {"31", "05", "2026", "31/05/2026"}};
    for (const auto &c : casi)
        EXPECT_EQ(TestoData(c.g, c.m, c.a, kMartedi), c.atteso) << c.g << "/" << c.m << "/" << c.a;
    EXPECT_EQ(DataOraSlot("12/05/2026", "09:30"), DataOraAppuntamento(kMartedi, 9, 30));
    // 24:00 is accepted and means midnight at the start of the next day, serial 46155.
    EXPECT_EQ(DataOraSlot("12/05/2026", "24:00"), DataOraAppuntamento(kMartedi + 1, 0, 0));
}

TEST(PannelloAppuntamento, AllarmeNelleSueUnita)
{
    // Below 60 minutes the unit is minutes, from 60 to 1439 hours, from 1440 days. 90 minutes give
    // 1.5, shown with a decimal comma. 1439 gives 23.98333..., which has no short text, so only
    // its number is checked.
    const struct {
        double minuti;
        double quantita;
        int unita;
        const char *testo;
    } casi[] = {{0, 0, AllarmeMinuti, "0"},
                {59, 59, AllarmeMinuti, "59"},
                {60, 1, AllarmeOre, "1"},
                {90, 1.5, AllarmeOre, "1,5"},
                {1439, 1439 / 60.0, AllarmeOre, nullptr},
                {1440, 1, AllarmeGiorni, "1"},
                {2880, 2, AllarmeGiorni, "2"}};
    for (const auto &c : casi) {
        const AllarmeMostrato a = AllarmeInUnita(c.minuti);
        EXPECT_DOUBLE_EQ(a.quantita, c.quantita) << c.minuti;
        EXPECT_EQ(a.unita, c.unita) << c.minuti;
        if (c.testo) {
            EXPECT_EQ(TestoQuantita(a.quantita), c.testo) << c.minuti;
        }
        // Confirming turns the amount back into minutes.
        EXPECT_DOUBLE_EQ(MinutiAllarme(a.quantita, a.unita), c.minuti) << c.minuti;
    }
    EXPECT_EQ(MinutiAllarme(2, AllarmeOre), 120);
    EXPECT_EQ(MinutiAllarme(1, AllarmeGiorni), 1440);
}

TEST(PannelloAppuntamento, TitoloSvegliaEColonne)
{
    // The warning moment is the appointment less the minutes: 15 give 09:00 on the same Tuesday,
    // 1440 give 09:15 on Monday 11/05, so day name and date must move together.
    const double alle915 = DataOraAppuntamento(kMartedi, 9, 15);
    EXPECT_EQ(TitoloGestione(alle915),
              QString::fromUtf8("GESTIONE APPUNTAMENTO DI  MARTEDÌ  12/05/26  ore  09:15"));
    EXPECT_EQ(TestoSveglia(alle915, 15), QString::fromUtf8("MARTEDÌ\n12/05/26  09:00"));
    EXPECT_EQ(TestoSveglia(alle915, 1440), QString::fromUtf8("LUNEDÌ\n11/05/26  09:15"));

    // The results fit 8400 twips split over five columns (1680) or, with true, seven (1200). Three
    // twips more give 8403 / 5 = 1680.6, hence 1681.
    EXPECT_EQ(LarghezzaGiornoSettimana(9080, 600, false), 1680);
    EXPECT_EQ(LarghezzaGiornoSettimana(9080, 600, true), 1200);
    EXPECT_EQ(LarghezzaGiornoSettimana(9083, 600, false), 1681); // rounded to a whole twip
}

// The search skips the boxes that are not available and wraps at both ends: with 6 to 10 open,
// going on from 10 skips 11 and 1 to 5 and returns to 6.
TEST(PannelloAppuntamento, GiroDelleCaselleSuEGiu)
{
    // The planner's boxes: 1-3 the date, 4 and 5 never usable, 6-10 the panel, 11 the alarm amount.
    const struct {
        const char *come;
        std::set<int> disponibili;
        int da, avanti, indietro;
    } casi[] = {
        {"date alone", {1, 2, 3}, 1, 2, 3},
        {"date alone", {1, 2, 3}, 3, 1, 2},
        {"panel open", {6, 7, 8, 9, 10}, 6, 7, 10},
        {"panel open", {6, 7, 8, 9, 10}, 10, 6, 9},
        {"panel with the alarm", {6, 7, 8, 9, 10, 11}, 10, 11, 9},
        {"panel with the alarm", {6, 7, 8, 9, 10, 11}, 11, 6, 10},
    };
    for (const auto &k : casi) {
        const auto c = [&](int n) { return k.disponibili.contains(n); };
        EXPECT_EQ(CampoSuccessivo(k.da, 11, c), k.avanti) << k.come << " " << k.da;
        EXPECT_EQ(CampoPrecedente(k.da, 11, c), k.indietro) << k.come << " " << k.da;
    }
    // With no box available the search must still end, and gives back the box it started from.
    EXPECT_EQ(CampoPrecedente(7, 11, [](int) { return false; }), 7);
}

} // namespace
