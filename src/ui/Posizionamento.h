#pragma once
#include <QRect>
#include <cstdint>

class QWidget;

namespace nivaro
{

// Border styles as screens declare them; placement stores a size only for a sizable border.
enum class Bordo { Nessuno = 0, Singolo = 1, Ridimensionabile = 2, Dialogo = 3 };
void ImpostaBordo(QWidget &finestra, Bordo bordo);
Bordo BordoDi(const QWidget &finestra);

// The window that is placed for a screen: the MDI sub-window that frames it, else the screen.
QWidget &FinestraDi(QWidget &schermo);

// The whole display in twips (the screen the window is on, else the primary one).
QRect DisplayTwips(const QWidget *finestra = nullptr);
// The part of that screen windows may use (without the desktop's panels), in twips, at its place
// on the desktop.
QRect AreaDisponibileTwips(const QWidget *finestra = nullptr);

// The window's outer left and top and its inner width and height, in twips; positions are global
// for top-level windows and relative to the MDI area for its children.
struct Geometria {
    long left = 0, top = 0, width = 0, height = 0;
};
Geometria GeometriaTwips(QWidget &finestra);
void ImpostaGeometriaTwips(QWidget &finestra, const Geometria &g);

// Restores state, size and position from the main INI file (section = the screen's object name);
// usaPosizione 0 places the window under its opener's title bar (gFormChiamante, else the main
// window). Clears gFormChiamante.
void RipristinaForm(QWidget &schermo, int usaPosizione);
// True when the screen's size was stored by an earlier closing (or it closed maximised).
bool DimensioneSalvata(QWidget &schermo);
// Writes WSTATE and, for a normal window, the size (sizable border only) and position.
void SalvaForm(QWidget &schermo);
void CentraForm(QWidget &schermo);
// From a resize handler: keeps the window at least this big; a minimum larger than the display is
// lowered in the caller's variable instead (one correction per call).
void DimensioneMinima(QWidget &schermo, long &larghezzaMinima, long &altezzaMinima);
// Measures the desktop's panel (taskbar) into gTaskbarTop/Left, gAltezzaTaskbar, gLarghezzaTaskbar
// and gPosTaskbar: the difference between the display and its available area.
void LeggiTaskbar(const QWidget *finestra = nullptr);

// The main window, the opener of last resort.
void ImpostaFinestraPrincipale(QWidget *principale);
QWidget *FinestraPrincipale();

} // namespace nivaro
