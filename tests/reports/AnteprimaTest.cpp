/*
 * Checks three helpers of the report preview: where the preview window lands on the screen, which
 * zoom a list index gives, and how a report name is cut and vetted. Screen and panel sizes go in
 * as twips and the rectangles come back in pixels, so the expected values rest on 15 twips per
 * pixel.
 */
#include "reports/engine/Anteprima.h"
#include "reports/engine/FileReport.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(RettangoloAnteprima, PlacementsOverTheScreenAndItsPanel)
{
    struct Caso {
        int preview;
        int barra; // -1 none, else the panel's edge
        QRect atteso;
    };
    // 15360 x 11520 twips at 15 twips per pixel (1024 x 768); a panel 600 twips high or wide.
    const Caso casi[] = {
        {5, -1, {170, 128, 682, 512}}, {0, -1, {0, 0, 1023, 768}},   {0, 0, {0, 0, 1023, 728}},
        {0, 1, {0, 0, 983, 768}},      {0, 2, {0, 40, 1023, 728}},   {0, 3, {40, 0, 983, 768}},
        {1, 2, {0, 40, 1023, 384}},    {2, 2, {0, 192, 1023, 384}},  {3, 0, {0, 344, 1023, 384}},
        {4, 2, {170, 40, 682, 512}},   {6, 0, {170, 216, 682, 512}}, {6, 1, {170, 256, 682, 512}},
        {7, 3, {40, 0, 0, 0}},         {8, 2, {0, 0, 0, 0}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << "preview " << c.preview << " panel " << c.barra);
        SchermoAnteprima s;
        s.larghezza = 15360;
        s.altezza = 11520;
        if (c.barra >= 0) {
            // Edges 0 and 2 are the bottom and the top, so the panel's 600 twips go in as a
            // height; 1 and 3 take them as a width. Either way the free area loses 40 pixels, as
            // in 768 - 40 = 728.
            s.posizione = c.barra;
            (c.barra == 0 || c.barra == 2 ? s.altezzaBarra : s.larghezzaBarra) = 600;
        }
        EXPECT_EQ(RettangoloAnteprima(c.preview, s), c.atteso);
    }
}

TEST(LivelloZoom, ThreeFitsThenPercentages)
{
    EXPECT_EQ(LivelloZoom(0), 0);
    EXPECT_EQ(LivelloZoom(1), 1);
    EXPECT_EQ(LivelloZoom(2), 2);
    EXPECT_EQ(LivelloZoom(3), 50);
    EXPECT_EQ(LivelloZoom(4), 75);
}

TEST(NomeReport, CutAndCheck)
{
    EXPECT_EQ(TagliaNomeReport("PersClCK.rpt"), "PersClCK");
    EXPECT_EQ(TagliaNomeReport("PersClCK.RPT"), "PersClCK");
    EXPECT_EQ(TagliaNomeReport("PersClCK"), "PersClCK");
    EXPECT_EQ(TagliaNomeReport("PersClCK.rpt  "), "PersClCK");
    for (const char *buono : {"PersClCK", "Cliente1", "Elenco mov"})
        EXPECT_TRUE(NomeReportAmmesso(buono)) << buono;
    // Path separators, doubled dots and blank names are refused.
    for (const char *cattivo : {"../x", "a/b", "a\\b", "..", "x..y", "", "   "})
        EXPECT_FALSE(NomeReportAmmesso(cattivo)) << cattivo;
}

} // namespace
