/*
 * Converts between twips and pixels at the logical dpi of a widget's screen, falling back to the
 * primary screen and then to 96.
 */
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace forms
{

double logicalDpi(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

int twipsToPixels(double twips, double dpi)
{
    // Rounds to the nearest pixel, halves away from zero: 100 twips at 96 dpi is 6.67, so 7.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double pixelsToTwips(int pixels, double dpi)
{
    return pixels * kTwipsPerInch / dpi;
}

int twipsToPixels(double twips, const QWidget *widget)
{
    return twipsToPixels(twips, logicalDpi(widget));
}

double pixelsToTwips(int pixels, const QWidget *widget)
{
    return pixelsToTwips(pixels, logicalDpi(widget));
}

QRect twipsRect(double left, double top, double width, double height, const QWidget *widget)
{
    const double dpi = logicalDpi(widget);
    // Each value is rounded alone: at 96 dpi, left 8 and width 8 both give 1, although 16 twips
    // also give 1.
    return QRect(twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
                 twipsToPixels(height, dpi));
}

void placeTwips(QWidget &control, double left, double top, double width, double height)
{
    control.setGeometry(twipsRect(left, top, width, height, &control));
}

} // namespace forms
