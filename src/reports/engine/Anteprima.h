#pragma once
// Where the preview window goes and how it is zoomed, from the print settings.
#include <QRect>

namespace nivaro
{

// The screen and its panel (taskbar), in twips; `posizione` as gPosTaskbar: 0 bottom, 1 right,
// 2 top, 3 left.
struct SchermoAnteprima {
    float larghezza = 0, altezza = 0;           // SW, SH
    float twipsPixelX = 15, twipsPixelY = 15;   // PX and its vertical twin
    float altezzaBarra = 0, larghezzaBarra = 0; // TH, TW
    int posizione = 0;
};

// The preview rectangle in pixels for a placement 0 to 7 (any other: all 0).
QRect RettangoloAnteprima(int preview, const SchermoAnteprima &s);

// 0 full size, 1 page width, 2 whole page; 3 and 4 the percentages 50 and 75.
int LivelloZoom(int zoom);

} // namespace nivaro
