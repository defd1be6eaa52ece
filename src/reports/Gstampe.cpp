#include "reports/Gstampe.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "platform/report/Engine.h"
#include "reports/StampaReport.h"
#include "reports/engine/FileReport.h"

namespace nivaro
{

namespace
{

// The second lookup: the ".rep" file of the report, when there is one. Non-zero when it took the
// report; 0 with `errore` set when it failed, 0 with `errore` blank when there is no such file.
long StampaReportman(QWidget *parent, QString &errore)
{
    const FileTrovato file =
        CercaLayoutReport(gPathReportOper, gPathReport, gFileReport + QStringLiteral(".rep"));
    if (!file.esiste) return 0;
    try {
        const report::PageModel pagine = report::renderReport(
            file.percorso, gDbWork, report::selectionFromFormula(gFormulaSelezione), OpzioniStampa());
        EmettiStampa(pagine, gTipoStampa.text(), 1, gFileReport, parent);
        return 1;
    } catch (const report::Error &e) {
        errore = e.text();
    } catch (const dao::Error &e) {
        errore = e.text();
    }
    return 0;
}

void StampaCrystal(QWidget *parent)
{
    StampaReport stampa;
    stampa.stTipoStampa(gTipoStampa.text());
    stampa.stIntestazioneVideo(QStringLiteral("Modulo:  '") + gFileReport + QStringLiteral("'"));
    stampa.stNomeModuloStampa(gFileReport + QStringLiteral(".rpt"));
    stampa.stCopie(1);
    stampa.stStringaSQL(gFormulaSelezione);
    stampa.lancioStampa(parent);
}

} // namespace

void Gstampe(QWidget *parent)
{
    forms::Hourglass clessidra;
    QString errore;
    gFileReport = TagliaNomeReport(gFileReport);
    if (!NomeReportAmmesso(gFileReport)) {
        forms::MsgBox(QStringLiteral("NOME DEL REPORT NON VALIDO: ") + gFileReport, forms::vbOKOnly);
    } else if (NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("GesStampe"))) == 1) {
        if (StampaReportman(parent, errore) == 0) {
            if (!errore.trimmed().isEmpty()) forms::MsgBox(errore, forms::vbOKOnly);
            StampaCrystal(parent);
        }
    } else {
        StampaCrystal(parent);
    }
    // A selection belongs to the print it was set for, whichever road that print took.
    gFormulaSelezione.clear();
    gParametro = 0;
}

} // namespace nivaro
