#pragma once
// How a box that loses the focus is left, as its leave-check (CampoTesto) takes it: for a control
// marked with SegnaSenzaControllo, by anything but Tab, its check does not run.
#include "ui/CampoTesto.h"

#include <QApplication>
#include <QFocusEvent>
#include <optional>

namespace nivaro
{

// True: left unchecked, for a no-check control; false: checked as it was left; none: the focus
// only went to another window (a message box, a lookup), which is not leaving the box.
inline std::optional<bool> LasciataSenzaControllo(const QFocusEvent &evento)
{
    const Qt::FocusReason motivo = evento.reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return std::nullopt;
    return motivo != Qt::TabFocusReason && motivo != Qt::BacktabFocusReason &&
           SenzaControllo(QApplication::focusWidget());
}

} // namespace nivaro
