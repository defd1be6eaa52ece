#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

namespace nivaro {

// What the shell calls in the subsystems built on it (databases, report engine, client list,
// update check). The program's entry point fills them in; a missing one is skipped.
struct ServiziProgramma {
    // Opens the four databases, showing its step captions in `aspetta`; true when the operational
    // database is open.
    std::function<bool(QLabel *aspetta)> apriDataBase;
    std::function<void()> chiudiDataBase;
    // Opens the report engine; its result goes to gRisultatoStampa. May throw.
    std::function<std::int16_t()> apriMotoreStampa;
    std::function<void()> chiudiMotoreStampa;
    // Creates the client list pop-up hidden.
    std::function<void()> caricaListaClienti;
    // The current client's code (the current-client record lives with the databases).
    std::function<std::int32_t &()> codiceCliente;
    // The main window became active: the shared group-colour recordset counts as closed.
    std::function<void()> principaleAttivata;
    // The update check of the program box and of the main window's menu.
    std::function<void(QWidget *da)> verificaAggiornamenti;
    // Ends the process; tests put a recorder here so that nothing exits.
    std::function<void(int codice)> terminaProcesso;
};

ServiziProgramma &Servizi();

// Ends the process at once through the hook (by default: flush and exit without unwinding, as the
// end of the old program did; nothing runs after it).
void TerminaProcesso(int codice = 0);

}  // namespace nivaro
