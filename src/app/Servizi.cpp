/*
 * Builds the program's own service steps and keeps the one shared, modifiable set that callers go
 * through, so a step replaced there is the one they run next.
 */
#include "app/Servizi.h"

#include "app/Aggiorna.h"
#include "data/DataBase.h"
#include "ui/Avvisi.h"

#include <QLabel>

namespace nivaro
{

ServiziProgramma ServiziProgramma::programma()
{
    ServiziProgramma s;
    s.apriDataBase = [](QLabel *aspetta) {
        return ApriDataBase(MostraAvviso, [aspetta](const QString &testo) {
            if (!aspetta) return;
            aspetta->setText(testo);
            // Painted at once, without waiting for the event loop.
            aspetta->repaint();
        });
    };
    s.verificaAggiornamenti = [](QWidget *da) { VerificaAggiornamenti(da); };
    return s;
}

ServiziProgramma &Servizi()
{
    static ServiziProgramma servizi = ServiziProgramma::programma();
    return servizi;
}

} // namespace nivaro
