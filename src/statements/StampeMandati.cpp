/*
 * Runs two prints from the situation's menu in the same order: gather the input, fill the
 * temporary tables, then hand over to the print routines. The mandates print fills its tables
 * itself before Gstampe, while the average-interest print passes the filling step to StampaRoutine
 * as a callback. A cancelled file choice or a missing capital ends the print with no message, and
 * a vb::Error raised while printing is shown in a box so that the screen goes on.
 */
#include "statements/StampeMandati.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "reports/Gstampe.h"
#include "reports/RoutineStampa.h"
#include "situation/SitCliente.h"
#include "statements/engine/InteressiMedi.h"
#include "statements/engine/Liquidazioni.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace nivaro
{

// The screen is the QObject parent and destroys this object with itself, which is why the bare
// `new` in RegistraStampeMandati has no matching delete.
StampeMandati::StampeMandati(SitCliente &schermo) : QObject(&schermo), m_schermo(schermo)
{
    setObjectName(QStringLiteral("StampeMandati"));
    schermo.connettiVoce(schermo.Msc_Stampa[7], [this] { Msc_PrtManProd_Click(); });
    schermo.connettiVoce(schermo.Msc_Stampa[9], [this] { Msc_IntMedi_Click(); });
}

void StampeMandati::Msc_PrtManProd_Click()
{
    QFileDialog dialogo(&m_schermo, QStringLiteral("REPORT PER STAMPA MANDATI"), gPathReport);
    dialogo.setObjectName(QStringLiteral("CmmDlg"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters({QStringLiteral("Tutti i file (*)"), QStringLiteral("File di stampa (*.rpt)")});
    dialogo.selectFile(gFinanziaria == QLatin1String("VOZ") ? QStringLiteral("Liquidaz*.rpt")
                                                            : QStringLiteral("Mandati*.rpt"));
    if (forms::ShowModal(dialogo) != QDialog::Accepted) return;
    const QString scelto = dialogo.selectedFiles().value(0);
    if (scelto.isEmpty()) return;
    // From here on just the file name is used; the folder the user browsed to is dropped.
    const QString nome = QFileInfo(scelto).fileName();
    QString conto;
    // The account is asked for when the chosen name is a liquidation report; otherwise `conto`
    // stays empty and is passed on that way.
    if (ReportLiquidazione(nome))
        conto = ContoLiquidazione(
            forms::InputBox(QStringLiteral("Conto Corrente?"), QStringLiteral("STAMPA MANDATI E PRODOTTI")));
    // Printing what the table held before could show another client's mandates.
    if (const std::optional<QString> errore =
            RiempiLiquidazioni(gDbWork, m_schermo.Txt[2]->text(), conto, gCodCliente)) {
        forms::MsgBox(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA\n") + *errore,
                      forms::vbOKOnly);
        return;
    }
    try {
        gFileReport = nome;
        m_schermo.stato().campoCorrente = 0;
        Gstampe(&m_schermo);
    } catch (const vb::Error &err) {
        forms::MsgBox(err.text(), forms::vbCritical);
    }
}

void StampeMandati::Msc_IntMedi_Click()
{
    const StatoSituazione &sit = m_schermo.situazione();
    // Without a capital there is nothing to relate the interest to, so the method leaves before
    // any table is touched.
    const std::optional<CapitaleSituazione> capitale = CapitaleClassi(sit);
    if (!capitale) return;
    DatiInteressiMedi d;
    // The situation's own table: a screen opened over it may have switched gTabMovTemp.
    d.tabMovimenti = m_schermo.motore().opzioni().tabMovTemp;
    d.valuta = ValutaCorrente();
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo")};
    // Captures locals by reference, so the callback must run before this method returns; don't
    // keep `r` beyond the StampaRoutine call.
    r.riempi = [&](TemporaneiStampa &t) { ScriviInteressiMedi(t, sit, *capitale, d); };
    r.chiave = QStringLiteral("InterMed");
    m_schermo.stato().campoCorrente = 0;
    try {
        StampaRoutine(r, &m_schermo);
    } catch (const vb::Error &err) {
        forms::MsgBox(err.text(), forms::vbCritical);
    }
}

void RegistraStampeMandati()
{
    SitCliente::ImpostaEstensione(QStringLiteral("StampeMandati"),
                                  [](SitCliente &s) { new StampeMandati(s); });
}

} // namespace nivaro
