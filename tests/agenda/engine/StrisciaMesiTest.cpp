/*
 * Checks a strip of twelve month labels built around a given day, with that day's month at
 * position 6, five months before it and six after. Clicks change which labels are selected; the
 * selection is then read back as label texts, as a first and last day, and as flags per calendar
 * month. A strip keeps its selection from click to click, so each case starts from a new one.
 */
#include "agenda/engine/StrisciaMesi.h"
#include "data/AmbienteDati.h"

#include <QStringList>
#include <vector>

using namespace nivaro;
using testdati::giorno;

namespace
{

// Positions run from 1 to 12. With soloScelte the list holds the selected labels alone, still in
// strip order.
QStringList testi(const StrisciaMesi &s, bool soloScelte = false)
{
    QStringList t;
    for (int p = 1; p <= 12; ++p)
        if (!soloScelte || s.etichetta(p).scelta) t << s.etichetta(p).testo;
    return t;
}

TEST(StrisciaMesi, EtichetteIntornoAlMeseCorrente)
{
    const struct {
        long oggi;
        QString prima, sesta, ultima;
    } casi[] = {
        {giorno(11, 12, 2026), "LUG 26", "DIC 26", "GIU 27"},
        {giorno(15, 1, 2027), "AGO 26", "GEN 27", "LUG 27"},
        {giorno(30, 6, 2026), "GEN 26", "GIU 26", "DIC 26"},
    };
    for (const auto &c : casi) {
        const StrisciaMesi s(c.oggi);
        EXPECT_EQ(s.etichetta(1).testo, c.prima) << c.sesta.toStdString();
        EXPECT_EQ(s.etichetta(6).testo, c.sesta) << c.sesta.toStdString();
        EXPECT_EQ(s.etichetta(12).testo, c.ultima) << c.sesta.toStdString();
        // A new strip has nothing selected, not even the current month.
        EXPECT_TRUE(testi(s, true).isEmpty());
    }
}

TEST(StrisciaMesi, SceltePeriodoEMesi)
{
    // One flag, estendi, covers both Shift and Ctrl.
    struct Clic {
        int p;
        bool estendi;
    };
    // A plain click replaces the selection, and on the only selected label clears it. An extending
    // click fills the run in either direction: 9 then 7 selects 7, 8 and 9. The period covers
    // whole months, so GEN 27 to MAR 27 ends on 31/03.
    const struct {
        const char *caso;
        std::vector<Clic> clic;
        QStringList scelte;
        long dal, al; // 0: nothing selected
    } casi[] = {
        {"one client: 1 then Shift on 12",
         {{1, false}, {12, true}},
         testi(StrisciaMesi(giorno(11, 12, 2026))),
         giorno(1, 7, 2026),
         giorno(30, 6, 2027)},
        {"all clients: 6 then Shift on 7",
         {{6, false}, {7, true}},
         {"DIC 26", "GEN 27"},
         giorno(1, 12, 2026),
         giorno(31, 1, 2027)},
        {"MAR 27 alone",
         {{6, false}, {7, true}, {9, false}},
         {"MAR 27"},
         giorno(1, 3, 2027),
         giorno(31, 3, 2027)},
        {"then Shift on MAG 27",
         {{9, false}, {11, true}},
         {"MAR 27", "APR 27", "MAG 27"},
         giorno(1, 3, 2027),
         giorno(31, 5, 2027)},
        {"Ctrl on an earlier label fills the run",
         {{9, false}, {7, true}},
         {"GEN 27", "FEB 27", "MAR 27"},
         giorno(1, 1, 2027),
         giorno(31, 3, 2027)},
        {"a click on the only selected label", {{9, false}, {9, false}}, {}, 0, 0},
        {"February and March",
         {{8, false}, {9, true}},
         {"FEB 27", "MAR 27"},
         giorno(1, 2, 2027),
         giorno(31, 3, 2027)},
    };
    for (const auto &c : casi) {
        StrisciaMesi s(giorno(11, 12, 2026));
        for (const Clic &k : c.clic)
            s.clic(k.p, k.estendi);
        EXPECT_EQ(testi(s, true), c.scelte) << c.caso;
        const auto periodo = s.periodo();
        // A zero dal stands for a case that must give no period at all.
        EXPECT_EQ(periodo.has_value(), c.dal != 0) << c.caso;
        if (periodo) {
            EXPECT_EQ(periodo->first, c.dal) << c.caso;
            EXPECT_EQ(periodo->second, c.al) << c.caso;
        }
    }
    // The flags follow the calendar, not the labels.
    StrisciaMesi s(giorno(11, 12, 2026));
    s.clic(6, false);
    s.clic(7, true);
    // Labels 6 and 7 are DIC 26 and GEN 27, so the flags set are 11 and 0. Index 6 is July; it
    // would be set if the flags counted positions on the strip.
    const std::array<bool, 12> m = s.mesi();
    EXPECT_TRUE(m[0]);
    EXPECT_TRUE(m[11]);
    EXPECT_FALSE(m[6]);
}

} // namespace
