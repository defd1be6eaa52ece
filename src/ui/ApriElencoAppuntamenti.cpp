/*
 * Runs the appointment list as one modal step and hands the focus back once it has closed.
 */
#include "ui/ApriElencoAppuntamenti.h"

#include "common/Globali.h"
#include "platform/forms/Dialogs.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QPointer>
#include <memory>

namespace nivaro
{

void ApriElencoAppuntamenti(QWidget *chiamante)
{
    const QPointer<QWidget> fuoco = QApplication::focusWidget();
    gFormChiamante = chiamante;
    {
        // The inner block destroys the screen before the focus goes back to the caller.
        const std::unique_ptr<Schermata> schermo(Schermi().crea(Schermo::EleAppun, chiamante));
        if (gParametro != 0) {
            gParametro = 0;
            return;
        }
        forms::ShowModal(*schermo);
    }
    RestituisciFuoco(fuoco, chiamante);
}

} // namespace nivaro
