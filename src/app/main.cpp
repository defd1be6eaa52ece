#include "app/AvvioIniziale.h"
#include "app/SchermiProgramma.h"
#include "app/Startup.h"
#include "ui/Applicazione.h"
#include "ui/Posizionamento.h"

#include <QApplication>
#include <QLocale>

using namespace nivaro;

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NivaroPP"));
    // Numbers are typed and shown the Italian way whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    RegistraSchermiProgramma();

    const QRect schermo = DisplayTwips();
    const EsitoAvvio avvio = InizializzaAvvio(RigaComandoDaArgomenti(QApplication::arguments()),
                                              schermo.width(), schermo.height());
    Startup principale(avvio.schermoIniziale, avvio.avvioFallito, avvio.rigaComando);
    if (!principale.CaricaFinestra()) return 0;
    // The window shows while the files open and are checked; it acts only once they are.
    principale.show();
    // Without a window manager nothing would make it active, and its activation opens the start
    // screen.
    principale.activateWindow();
    // Drawn before the files open, so the wait shows the whole window rather than an empty frame;
    // what the user types meanwhile waits for the files.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!principale.CaricaDati()) return 0;
    return QApplication::exec();
}
