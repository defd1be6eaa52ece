/*
 * Fills the staging tables, then passes the report file and the selection to Gstampe through
 * globals; a failed fill returns before either global is set.
 */
#include "reports/RoutineStampa.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "platform/forms/Dialogs.h"
#include "reports/Gstampe.h"
#include "ui/Avvisi.h"

namespace nivaro
{

bool StampaRoutine(const RoutineStampa &routine, QWidget *parent)
{
    gParametro = 0;
    const EsitoTemporanei esito =
        PreparaTemporanei(*gWsWork, gDbWork, routine.tabelle, routine.riempi, routine.modo, routine.copia);
    if (!esito.riuscito()) {
        // The failed step's number stays in gParametro for the caller. A refused fill shows its
        // own text, and a blank text opens no box.
        gParametro = std::int16_t(esito.passo);
        const QString messaggio = esito.numero == kRiempimentoRifiutato
                                      ? esito.errore
                                      : MessaggioTemporanei(esito.passo, routine.modo);
        if (!messaggio.isEmpty()) forms::MsgBox(messaggio, forms::vbOKOnly);
        return false;
    }
    QString file = routine.fileFisso;
    if (file.isEmpty()) {
        // Only a file taken from the key goes through the variant.
        file = FileModulo(routine.chiave, MostraAvviso);
        if (routine.variante) file = routine.variante(file);
    }
    gFileReport = file;
    gFormulaSelezione = routine.formula;
    Gstampe(parent);
    return true;
}

} // namespace nivaro
