/*
 * Checks the conversion between twips and pixels, the placing of a widget by twips, and the
 * hourglass cursor. The cursor tests share Qt's application-wide stack of override cursors, so
 * each one has to leave it empty. Scoped hourglasses are nested, unwound by an exception and mixed
 * with explicit on and off calls.
 */
#include "platform/forms/Hourglass.h"
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

TEST(TwipsTest, FifteenTwipsPerPixelAtNinetySixDpi)
{
    // Pixels are twips * dpi / 1440, rounded to nearest: at 96 dpi, 7 twips give 0.47 and so 0,
    // while 8 give 0.53 and so 1.
    struct Case {
        double twips;
        double dpi;
        int pixels;
    } cases[] = {{1440, 96, 96},   {15, 96, 1}, {3000, 96, 200}, {1500, 120, 125},
                 {1440, 144, 144}, {7, 96, 0},  {8, 96, 1},      {0, 96, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(forms::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
    EXPECT_DOUBLE_EQ(forms::pixelsToTwips(96, 96.0), 1440);
    EXPECT_DOUBLE_EQ(forms::pixelsToTwips(125, 120.0), 1500);
}

TEST(TwipsTest, PlacesControlsByTheScreenDpi)
{
    QWidget parent;
    QWidget child(&parent);
    forms::placeTwips(child, 150, 300, 1500, 450);
    // Expected values use the widget's own dpi, so the test holds on any screen; at 96 dpi the
    // rectangle is 10, 20, 100, 30.
    const double dpi = forms::logicalDpi(&child);
    EXPECT_EQ(child.geometry(), QRect(forms::twipsToPixels(150, dpi), forms::twipsToPixels(300, dpi),
                                      forms::twipsToPixels(1500, dpi), forms::twipsToPixels(450, dpi)));
}

TEST(HourglassTest, RestoresWhatWasThereWhenItEnds)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        forms::Hourglass outer;
        EXPECT_TRUE(forms::hourglassShown());
        {
            forms::Hourglass inner;
            EXPECT_TRUE(forms::hourglassShown());
        }
        // The inner object's end must not clear the wait cursor while the outer one lives.
        EXPECT_TRUE(forms::hourglassShown());
    }
    EXPECT_FALSE(forms::hourglassShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // An exception leaving the operation still takes the hourglass away.
    try {
        forms::Hourglass h;
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(HourglassTest, OffClearsEveryWaitCursorButKeepsOthers)
{
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    forms::hourglassOn();
    forms::hourglassOn();
    {
        forms::Hourglass h;
        forms::hourglassOff();
        EXPECT_FALSE(forms::hourglassShown());
    } // its end must not remove the cursor below it
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Removes the test's own cursor; null afterwards proves no wait cursor was left beneath it.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
