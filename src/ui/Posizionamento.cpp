/*
 * Keeps each screen's window where the user left it, by storing state, size and place in an INI
 * section and putting them back within the display. Stored values and geometry are in twips while
 * Qt's calls take pixels, so px2tw and tw2px stand between the two. SalvaForm writes the keys that
 * RipristinaForm reads, and both act on the window FinestraDi returns, so an MDI screen moves with
 * its frame. RipristinaForm also depends on gFormChiamante for the opener and calls LeggiTaskbar
 * to refresh the panel globals before it fits the window to the display.
 */
#include "ui/Posizionamento.h"

#include "common/Impostazioni.h"
#include "platform/forms/Twips.h"
#include "ui/GlobaliSchermo.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>

namespace nivaro
{

namespace
{

// Name of a dynamic Qt property, so a plain QWidget can carry a border style without a subclass.
constexpr const char *kBordo = "nivaroBordo";
// A QPointer turns null by itself when the main window is destroyed; RipristinaForm tests for
// that.
QPointer<QWidget> g_principale;

long px2tw(int px, const QWidget *w)
{
    return std::lround(forms::pixelsToTwips(px, w));
}
int tw2px(double tw, const QWidget *w)
{
    return forms::twipsToPixels(tw, w);
}

// A missing or unreadable placement value reads 0, as if never stored.
double leggiNumero(const QString &sezione, const QString &chiave)
{
    try {
        return NumeroIni(LeggiIni(gPathIni, sezione, chiave).trimmed());
    } catch (const std::exception &) {
        return 0;
    }
}

void scrivi(const QString &sezione, const QString &chiave, long valore)
{
    ScriviIni(gPathIni, sezione, chiave, QString::number(valore));
}

// Null only when the application has no screen at all, which the callers test for.
const QScreen *schermoDi(const QWidget *w)
{
    const QScreen *s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The client area's size: what the old forms called ScaleWidth/ScaleHeight.
QSize internoDi(QWidget &w)
{
    // Measuring the central widget makes menu bar, toolbars and status bar count as frame in
    // RipristinaForm's offset.
    if (auto *mw = qobject_cast<QMainWindow *>(&w); mw && mw->centralWidget())
        return mw->centralWidget()->size();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(&w); sub && sub->widget()) return sub->widget()->size();
    return w.size();
}

// Two screens with the same object name share one stored placement, and renaming one loses its
// own.
QString sezioneDi(QWidget &schermo)
{
    return schermo.objectName();
}

} // namespace

void ImpostaBordo(QWidget &finestra, Bordo bordo)
{
    finestra.setProperty(kBordo, static_cast<int>(bordo));
}

// The window's own property wins; a sub-window without one asks the screen it frames, so callers
// may pass either. With nothing declared the border counts as sizable, and SalvaForm then stores
// the size.
Bordo BordoDi(const QWidget &finestra)
{
    const QVariant v = finestra.property(kBordo);
    if (v.isValid()) return static_cast<Bordo>(v.toInt());
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(&finestra); sub && sub->widget())
        return BordoDi(*sub->widget());
    return Bordo::Ridimensionabile;
}

QWidget &FinestraDi(QWidget &schermo)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(schermo.parentWidget())) return *sub;
    return schermo;
}

QRect DisplayTwips(const QWidget *finestra)
{
    const QScreen *s = schermoDi(finestra);
    // With no screen a fixed size stands in, so clamping and centring still have a display to work
    // with.
    if (!s) return QRect(0, 0, 12000, 9000);
    const QRect g = s->geometry();
    return QRect(0, 0, px2tw(g.width(), finestra), px2tw(g.height(), finestra));
}

QRect AreaDisponibileTwips(const QWidget *finestra)
{
    const QScreen *s = schermoDi(finestra);
    if (!s) return DisplayTwips(finestra);
    const QRect a = s->availableGeometry();
    return QRect(px2tw(a.x(), finestra), px2tw(a.y(), finestra), px2tw(a.width(), finestra),
                 px2tw(a.height(), finestra));
}

Geometria GeometriaTwips(QWidget &finestra)
{
    const QPoint p = finestra.pos();
    return {px2tw(p.x(), &finestra), px2tw(p.y(), &finestra), px2tw(finestra.width(), &finestra),
            px2tw(finestra.height(), &finestra)};
}

void ImpostaGeometriaTwips(QWidget &finestra, const Geometria &g)
{
    // resize() sets the size without the frame and move() places the frame's corner, the same
    // measures GeometriaTwips reads, so a reading can be written back unchanged in meaning.
    finestra.resize(tw2px(g.width, &finestra), tw2px(g.height, &finestra));
    finestra.move(tw2px(g.left, &finestra), tw2px(g.top, &finestra));
}

void ImpostaFinestraPrincipale(QWidget *principale)
{
    g_principale = principale;
}

QWidget *FinestraPrincipale()
{
    return g_principale.data();
}

// The panel's top and left stay in pixels, while its height and width become twips. The first gap
// found, in the order bottom, right, top, left, is taken as the panel.
void LeggiTaskbar(const QWidget *finestra)
{
    // The panel is whatever part of the display its available area leaves out; with none, all
    // measures are 0 and the position reads "top", which moves nothing.
    QRect barra;
    if (const QScreen *s = schermoDi(finestra)) {
        const QRect g = s->geometry();
        const QRect a = s->availableGeometry();
        if (a.bottom() < g.bottom())
            barra = QRect(g.left(), a.bottom() + 1, g.width(), g.bottom() - a.bottom());
        else if (a.right() < g.right())
            barra = QRect(a.right() + 1, g.top(), g.right() - a.right(), g.height());
        else if (a.top() > g.top())
            barra = QRect(g.left(), g.top(), g.width(), a.top() - g.top());
        else if (a.left() > g.left())
            barra = QRect(g.left(), g.top(), a.left() - g.left(), g.height());
    }
    gTaskbarTop = barra.isNull() ? 0 : barra.top();
    gTaskbarLeft = barra.isNull() ? 0 : barra.left();
    gAltezzaTaskbar = barra.isNull() ? 0 : px2tw(barra.height(), finestra);
    gLarghezzaTaskbar = barra.isNull() ? 0 : px2tw(barra.width(), finestra);
    const long altezzaDisplay = DisplayTwips(finestra).height();
    // 0 is bottom, 1 right, 2 top, 3 left. On a 1920x1080 display at 0,0 with a 40 pixel panel
    // below, the available bottom is 1039, so the panel starts at 1040 and reads 0. Top and left
    // panels both start at 0,0, so the height tells them apart.
    if (gTaskbarTop >= 2)
        gPosTaskbar = 0;
    else if (gTaskbarLeft >= 2)
        gPosTaskbar = 1;
    else if (gAltezzaTaskbar < altezzaDisplay / 2.0)
        gPosTaskbar = 2;
    else
        gPosTaskbar = 3;
}

void RipristinaForm(QWidget &schermo, int usaPosizione)
{
    QWidget &f = FinestraDi(schermo);
    const QString sezione = sezioneDi(schermo);
    const int stato = static_cast<int>(leggiNumero(sezione, QStringLiteral("WSTATE")));
    // A maximised window returns here, so no stored size or place is applied to it.
    if (stato == 2) {
        f.setWindowState(f.windowState() | Qt::WindowMaximized);
        return;
    }
    const QRect display = DisplayTwips(&f);
    const Geometria attuale = GeometriaTwips(f);
    const bool sizable = BordoDi(f) == Bordo::Ridimensionabile;

    // Zero means that no width is stored or that the border is not sizable: the current width
    // stays. Either way it is cut to the display.
    long larghezza = sizable ? static_cast<long>(leggiNumero(sezione, QStringLiteral("DIMX"))) : 0;
    if (larghezza == 0) larghezza = attuale.width;
    if (display.width() < larghezza) larghezza = display.width();
    long altezza = sizable ? static_cast<long>(leggiNumero(sezione, QStringLiteral("DIMY"))) : 0;
    if (altezza == 0) altezza = attuale.height;
    if (display.height() < altezza) altezza = display.height();

    const long posX = static_cast<long>(leggiNumero(sezione, QStringLiteral("POSX")));
    const long posY = static_cast<long>(leggiNumero(sezione, QStringLiteral("POSY")));
    // A negative coordinate centres its own axis: a display 28800 wide and a window 12000 wide
    // give left 8400.
    long left = posX < 0 ? (display.width() - larghezza) / 2 : posX;
    long top = posY < 0 ? (display.height() - altezza) / 2 : posY;

    // Missing keys read 0, so a state and position of all zeros is taken as never stored and the
    // opener decides the place.
    if (usaPosizione == 0 || (stato == 0 && posX == 0 && posY == 0)) {
        QWidget *apritore = gFormChiamante.data();
        if (!apritore) apritore = FinestraPrincipale();
        if (apritore && apritore != &schermo) {
            QWidget &a = FinestraDi(*apritore);
            QPoint origine = a.isWindow() ? a.frameGeometry().topLeft() : a.mapToGlobal(QPoint(0, 0));
            // move() on a child widget is relative to its parent, so the opener's global corner is
            // converted for an MDI child.
            if (!f.isWindow() && f.parentWidget()) origine = f.parentWidget()->mapFromGlobal(origine);
            const QRect esterno = a.frameGeometry();
            const QSize interno = internoDi(a);
            // At 15 twips a pixel, an opener whose frame is 30 pixels taller than its interior
            // puts the window 450 - 90 = 360 twips below the opener's top.
            top = px2tw(origine.y(), &f) + px2tw(std::abs(esterno.height() - interno.height()), &f) - 90;
            left = px2tw(origine.x(), &f) + px2tw(std::abs(esterno.width() - interno.width()), &f) / 2;
        }
    }
    gFormChiamante = nullptr;

    LeggiTaskbar(&f);
    const long riservaSotto = gPosTaskbar == 0 ? gAltezzaTaskbar : 0;
    // With a display 16200 high and a bottom panel of 600, a window 6000 high at top 11000 would
    // end at 17000, past 15600, so its top becomes 9600.
    if (top + altezza > display.height() - riservaSotto)
        top = std::max(0L, display.height() - altezza - riservaSotto);
    const long riservaDestra = gPosTaskbar == 1 ? gLarghezzaTaskbar : 0;
    if (left + larghezza > display.width() - riservaDestra)
        left = display.width() - larghezza - riservaDestra;
    // Comes after the right edge check, so clearing a left panel has the last word.
    if (gPosTaskbar == 3 && left < gLarghezzaTaskbar) left = gLarghezzaTaskbar;

    ImpostaGeometriaTwips(f, {left, top, larghezza, altezza});
}

// A stored maximised state is enough alone, because SalvaForm writes no size with it.
bool DimensioneSalvata(QWidget &schermo)
{
    const QString sezione = sezioneDi(schermo);
    return leggiNumero(sezione, QStringLiteral("WSTATE")) == 2 ||
           leggiNumero(sezione, QStringLiteral("DIMX")) > 0 ||
           leggiNumero(sezione, QStringLiteral("DIMY")) > 0;
}

void SalvaForm(QWidget &schermo)
{
    // State, size and place: one rewrite of the file.
    const ScritturaIniUnica unaScrittura;
    QWidget &f = FinestraDi(schermo);
    const QString sezione = sezioneDi(schermo);
    const bool normale =
        !(f.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // In other states the geometry is not the one to come back to, so the size and position
    // already in the file stay as they are.
    if (normale) {
        const Geometria g = GeometriaTwips(f);
        if (BordoDi(f) == Bordo::Ridimensionabile) {
            scrivi(sezione, QStringLiteral("DIMX"), g.width);
            scrivi(sezione, QStringLiteral("DIMY"), g.height);
        }
        scrivi(sezione, QStringLiteral("POSX"), g.left);
        scrivi(sezione, QStringLiteral("POSY"), g.top);
    }
    scrivi(sezione, QStringLiteral("WSTATE"), normale ? 0 : 2);
}

void CentraForm(QWidget &schermo)
{
    QWidget &f = FinestraDi(schermo);
    const QRect display = DisplayTwips(&f);
    Geometria g = GeometriaTwips(f);
    // The cast gives std::min two arguments of one type, as its template needs.
    g.width = std::min(g.width, static_cast<long>(display.width()));
    g.height = std::min(g.height, static_cast<long>(display.height()));
    // A screen value held at its 16-bit ceiling stands for a larger display: measure that one.
    constexpr long kTetto = std::numeric_limits<std::int16_t>::max();
    const long larghezzaSchermo =
        gLarghezzaSchermo && gLarghezzaSchermo < kTetto ? gLarghezzaSchermo : display.width() + 120;
    const long altezzaSchermo =
        gAltezzaSchermo && gAltezzaSchermo < kTetto ? gAltezzaSchermo : display.height() + 120;
    // With both screen globals at 0, a display 28800 wide and a window 12000 wide, left is (28920
    // - 12000) / 2 = 8460.
    g.top = (altezzaSchermo - g.height) / 2;
    g.left = (larghezzaSchermo - g.width) / 2;
    ImpostaGeometriaTwips(f, g);
}

void DimensioneMinima(QWidget &schermo, long &larghezzaMinima, long &altezzaMinima)
{
    QWidget &f = FinestraDi(schermo);
    const QRect display = DisplayTwips(&f);
    if (larghezzaMinima > display.width()) {
        larghezzaMinima = display.width();
        return;
    }
    if (altezzaMinima > display.height()) {
        altezzaMinima = display.height();
        return;
    }
    // Width goes first; a height that is also too small waits for the next call, which the resize
    // event of this correction can bring.
    const Geometria g = GeometriaTwips(f);
    if (g.width < larghezzaMinima)
        f.resize(tw2px(larghezzaMinima, &f), f.height());
    else if (g.height < altezzaMinima)
        f.resize(f.width(), tw2px(altezzaMinima, &f));
}

} // namespace nivaro
