#include "ui/Applicazione.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "platform/shell/System.h"

#include <exception>

namespace nivaro
{

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception &e) {
        forms::hourglassOff();
        forms::MsgBox(QStringLiteral("ERRORE IMPREVISTO:\n") + QString::fromUtf8(e.what()),
                      forms::vbCritical + forms::vbOKOnly, shell::programName().toUpper() + QStringLiteral(" -ERRORE"));
    }
    return false;
}

} // namespace nivaro
