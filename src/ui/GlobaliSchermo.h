#pragma once
// Process-wide values of the screens: the calling screen, the shared key handler's state, the
// lookup colour and the taskbar. Only the user-interface thread touches them.
#include "common/Globali.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace nivaro
{

// The screen that opened the one being shown (hand-over between screens).
inline QPointer<QWidget> gFormChiamante;

// A colour number as the tables keep it (0x00BBGGRR: red in the low byte).
inline QColor ColoreVb(qint64 n)
{
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// Back colour of the text boxes that offer a lookup (F4 or double click).
inline QColor gColoreFocus(255, 255, 192);

// ---- Shared key handler and screen helpers ----
inline bool gShift = false;
inline bool gAlt = false;
inline bool gCtrl = false;
inline QString gCaptionSalvata;
inline QPointer<QWidget> gFormAttiva;
inline std::int32_t gTaskbarTop = 0;
inline std::int32_t gTaskbarLeft = 0;
inline std::int32_t gAltezzaTaskbar = 0;
inline std::int32_t gLarghezzaTaskbar = 0;
inline std::uint8_t gPosTaskbar = 0;

} // namespace nivaro
