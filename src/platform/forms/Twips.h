#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace forms
{

// Positions and sizes are given in twips (1/1440 inch): 15 twips per pixel at 96 dpi, scaled by
// the screen's logical dpi so that layouts keep their proportions on larger fonts.
inline constexpr int kTwipsPerInch = 1440;

// The logical dpi of the widget's screen (the primary screen when null or not yet shown).
double logicalDpi(const QWidget *widget = nullptr);

int twipsToPixels(double twips, double dpi);
double pixelsToTwips(int pixels, double dpi);
int twipsToPixels(double twips, const QWidget *widget = nullptr);
double pixelsToTwips(int pixels, const QWidget *widget = nullptr);

// left, top, width, height in twips.
QRect twipsRect(double left, double top, double width, double height, const QWidget *widget = nullptr);
// Places a control at a position given in twips within its parent.
void placeTwips(QWidget &control, double left, double top, double width, double height);

} // namespace forms
