/*
 * Works out the preview window's rectangle and its zoom. The preview number picks a layout in
 * twips, the taskbar's side shifts or shrinks it where the two would meet, and the result is
 * turned into pixels last.
 */
#include "reports/engine/Anteprima.h"

#include <cmath>

namespace nivaro
{

namespace
{

// A twips value over the twips per pixel, each rounded first, the remainder dropped.
int pixel(float twips, float perPixel)
{
    const long a = std::lround(twips);
    const long b = std::lround(perPixel);
    // 1000 twips at 15 per pixel give 66; a divisor that rounds to 0 gives 0 instead of a division
    // by zero.
    return b == 0 ? 0 : int(a / b);
}

} // namespace

QRect RettangoloAnteprima(int preview, const SchermoAnteprima &s)
{
    const float SW = s.larghezza, SH = s.altezza, PX = s.twipsPixelX;
    const float TH = s.altezzaBarra, TW = s.larghezzaBarra;
    const bool sotto = s.posizione == 0, destra = s.posizione == 1, sopra = s.posizione == 2,
               sinistra = s.posizione == 3;
    float left = 0, top = 0, width = 0, height = 0;
    switch (preview) {
    case 0:
        width = SW - PX;
        height = SH;
        if (sotto) height -= TH;
        if (destra) width -= TW;
        if (sopra) top = TH, height -= TH;
        if (sinistra) left = TW, width -= TW;
        break;
    case 1:
    case 2:
    case 3:
        // With SH 12000, previews 1, 2 and 3 start at 0, 3000 and 6000, each 6000 high.
        top = preview == 1 ? 0 : preview == 2 ? SH / 4 : SH / 2;
        width = SW - PX;
        height = SH / 2;
        if (destra) width -= TW;
        if (sinistra) left = TW, width -= TW;
        if (preview == 1 && sopra) top = TH;
        if (preview == 3 && sotto) top -= TH;
        break;
    case 4:
    case 5:
    case 6:
        left = SW / 6;
        top = preview == 4 ? 0 : preview == 5 ? SH / 6 : SH / 3;
        width = SW / 3 * 2;
        height = SH / 3 * 2;
        if (preview == 4 && sopra) top = TH;
        if (preview == 6 && sotto) top -= TH;
        break;
    case 7:
        // Width and height stay 0 here, which piazzaAnteprima takes as keeping the window's own
        // size.
        if (sopra) top = TH;
        if (sinistra) left = TW;
        break;
    default:
        break;
    }
    return QRect(pixel(left, PX), pixel(top, s.twipsPixelY), pixel(width, PX), pixel(height, s.twipsPixelY));
}

int LivelloZoom(int zoom)
{
    // Values up to 2 pass unchanged; 3 gives 50, 4 gives 75, 5 gives 100.
    return zoom <= 2 ? zoom : (zoom - 3) * 25 + 50;
}

} // namespace nivaro
