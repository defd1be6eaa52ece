#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

namespace nivaro
{

// The steps of the start-up and of the program box that reach the databases, the report engine
// and the update check. They hold the program's own steps; tests put recorders in their place
// (an empty one is skipped).
struct ServiziProgramma {
    // Opens the four databases, showing its step captions in `aspetta`; true when the operational
    // database is open.
    std::function<bool(QLabel *aspetta)> apriDataBase;
    // Opens the report engine; its result goes to gRisultatoStampa. May throw. None yet.
    std::function<std::int16_t()> apriMotoreStampa;
    // The update check of the program box and of the main window's menu.
    std::function<void(QWidget *da)> verificaAggiornamenti;

    // The program's own steps.
    static ServiziProgramma programma();
};

ServiziProgramma &Servizi();

} // namespace nivaro
