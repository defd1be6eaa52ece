/*
 * Runs one code lookup through the process-wide values: they are set first, the picker is created
 * and shown, and the choice is copied back.
 */
#include "ui/PassaggioTabella.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/UsoCodici.h"
#include "platform/forms/Dialogs.h"
#include "ui/GlobaliSchermo.h"

#include <memory>

namespace nivaro
{

void ApriTabellaCodici(PassaggioTabella &passaggio, QWidget *chiamante, Schermo picker)
{
    // The name is checked before anything is assigned, so a refused table leaves the shared values
    // untouched.
    if (!passaggio.tabella.isEmpty()) gNomeTabella = TabellaCodiciAmmessa(passaggio.tabella);
    gCodiceScelto = passaggio.codice;
    gDescrizioneScelta = passaggio.descrizione;
    gFormChiamante = chiamante;
    passaggio.mostrata = false;
    // Cleared early so the return for a failed table reports no choice.
    passaggio.codiceScelto.clear();
    passaggio.descrizioneScelta.clear();
    const std::unique_ptr<Schermata> schermo(Schermi().crea(picker, chiamante));
    if (gModoTabella == 99) {
        // Nothing is open behind the code-table recordset: the next opener starts afresh.
        ChiudiTabella();
        return;
    }
    passaggio.mostrata = true;
    forms::ShowModal(*schermo);
    passaggio.codiceScelto = gCodiceScelto;
    passaggio.descrizioneScelta = gDescrizioneScelta;
}

} // namespace nivaro
