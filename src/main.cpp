#include "app/Aggiorna.h"
#include "app/Applicazione.h"
#include "app/AvvioIniziale.h"
#include "app/Periodi.h"
#include "app/ScegliColore.h"
#include "app/Posizionamento.h"
#include "app/Servizi.h"
#include "app/Startup.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"

#include <QApplication>
#include <QLocale>

using namespace nivaro;

namespace {

// Wires the shell to the subsystems built on it; the report engine, the client list pop-up and the
// update check plug in here as they are built.
void collegaServizi()
{
    ServiziProgramma &s = Servizi();
    s.apriDataBase = [](QLabel *aspetta) { return ApriDataBase(aspetta); };
    s.chiudiDataBase = [] { ChiudiDataBase(); };
    s.codiceCliente = []() -> std::int32_t & { return gCodCliente; };
    s.principaleAttivata = [] { gApertoColoriGrp = false; };
    s.verificaAggiornamenti = [](QWidget *da) { VerificaAggiornamenti(da); };

    // The date picker's "Apertura rapporto" and the colour dialog's table come from the databases.
    ImpostaFontePrimoMovimento([](int tipoEstratto) -> std::optional<vb::Date> {
        if (gCodCliente == 0) return std::nullopt;
        return DataMovimentiCliente(tipoEstratto, false);
    });
    ImpostaAperturaColori({[]() -> dao::Recordset * {
                               ApriColori();
                               return gApertoColori ? &gRsColori : nullptr;
                           },
                           [] {
                               gRsColori.close();
                               gApertoColori = false;
                           },
                           [](const std::function<void()> &salva) {
                               dao::Transaction transazione(WorkspacePredefinito());
                               salva();
                               transazione.commit();
                           }});
}

}  // namespace

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NivaroPP"));
    // Numbers are typed and shown the Italian way whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    collegaServizi();

    const QRect schermo = DisplayTwips();
    const EsitoAvvio avvio =
        InizializzaAvvio(RigaComandoDaArgomenti(QApplication::arguments()), schermo.width(), schermo.height());
    Startup principale(avvio.schermoIniziale, avvio.avvioFallito, avvio.rigaComando);
    if (!principale.Carica()) return 0;
    principale.show();
    // Without a window manager nothing would make it active, and its activation opens the start
    // screen.
    principale.activateWindow();
    return QApplication::exec();
}
