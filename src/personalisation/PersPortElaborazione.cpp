// The personalised portfolio's period and computation: the dates read and defaulted, the work tables
// emptied, the client's movements extracted and the portfolio computed into the grids.
#include "personalisation/PersPort.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "personalisation/ColonnePersPort.h"
#include "personalisation/engine/PortafoglioLimiti.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace nivaro
{

using namespace personalizzazione;

OpzioniPortafoglio PersPort::opzioni() const
{
    OpzioniPortafoglio o;
    o.modoRendimento = modoRendimento();
    o.netto = mNettoLordo == QLatin1Char('N');
    o.percSuInvestito = mPercAss != QLatin1Char('V');
    o.marriage = gMarriage;
    o.tipoElenco = vb::Trim(gTipoEC[kTipoEC]);
    o.tabMovimenti = gTabMovimenti;
    o.saldiIniOggi = gSaldiIniOggi;
    o.parametri = gParametri;
    o.oggi = std::int32_t(Oggi().day());
    return o;
}

std::int32_t PersPort::codiceBox() const
{
    return vb::ValOrZero<std::int32_t>(vb::Trim(Txt[1]->text()));
}

void PersPort::LeggiPeriodo()
{
    mAggiornando = true;
    for (int i = 1; i <= 8; ++i)
        mCampi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    const PeriodoLetto p = mCampi.LeggiPeriodo(std::int32_t(Oggi().day()));
    for (int i = 3; i <= 8; ++i)
        if (Txt[std::size_t(i)]->text() != mCampi.txt[std::size_t(i)])
            Txt[std::size_t(i)]->setText(mCampi.txt[std::size_t(i)]);
    mDataIniziale = p.dal;
    mDataFinale = p.al;
    mAggiornando = false;
}

void PersPort::ImpostaDataIniziale()
{
    if (gCodCliente == 0 || gTipoPeriodo > 0) return;
    gMarriage = chkMarry->isChecked();
    const vb::Date primo = DataMovimentiCliente(kTipoEC, false);
    mAggiornando = true;
    ScriviTripla(Txt[3], Txt[4], Txt[5], primo);
    mAggiornando = false;
}

void PersPort::SvuotaLavoro()
{
    try {
        personalizzazione::SvuotaLavoro(gDbWork);
    } catch (const std::exception &e) {
        forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitoloErrore);
    }
    mClienteCalcolato = 0;
    mMovimentiEstratti = false;
    clienteSenzaFigure();
    aggiornaGriglie();
}

void PersPort::clienteSenzaFigure()
{
    // A client handed over is the screen's own from its opening: no press of the user is spent on
    // taking him, whether his figures are shown yet or not. A client typed is taken when checked.
    fissaClienteSchermo(mSceltaLibera ? 0 : codiceBox());
}

void PersPort::clienteCancellato()
{
    // Nothing of the analysed client stays to act on: his boxes and his figures.
    const bool prima = mAggiornando;
    mAggiornando = true;
    Txt[1]->clear();
    Txt[2]->clear();
    mAggiornando = prima;
    SvuotaLavoro();
    gCodCliente = 0;
}

void PersPort::aggiornaGriglie()
{
    // Filled again from the work table: what the grids show is the record loaded.
    mLimitiScritti.clear();
    for (grid::DataGridModel *m : DataDB) {
        try {
            m->refresh();
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitoloErrore);
        }
    }
}

void PersPort::AzzeraCampi()
{
    gParametro = 0;
    mCodiceEntrata.fill(0);
    mSaltaControllo = false;
    mCampoAttivo = 1;
    const bool prima = mAggiornando;
    mAggiornando = true;
    for (int i = 1; i <= 8; ++i)
        Txt[std::size_t(i)]->clear();
    mAggiornando = prima;
    gCodMandato.clear();
}

bool PersPort::lasciaLimiti()
{
    if (mLimitiTenuti) return false;
    if (abbandonaDigitato()) return true;
    mLimitiTenuti = true;
    QTimer::singleShot(0, this, [this] { mLimitiTenuti = false; });
    return false;
}

void PersPort::EstraiMovimenti()
{
    if (!lasciaLimiti()) return;
    if (codiceBox() == 0) {
        fissaClienteSchermo(0);
        return;
    }
    ClessidraOn();
    MsgAspetta->show();
    Picture1->hide();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LeggiPeriodo();
    gCodCliente = codiceBox();
    gMarriage = chkMarry->isChecked();
    try {
        personalizzazione::EstraiMovimenti(WorkspacePredefinito(), opzioni(), gCodCliente, mDataIniziale,
                                           mDataFinale);
    } catch (const std::exception &e) {
        ClessidraOff();
        mMovimentiEstratti = false;
        clienteSenzaFigure();
        forms::MsgBox(QStringLiteral("ERRORE NELL'ESTRAZIONE DEI MOVIMENTI\n") + QString::fromUtf8(e.what()),
                      forms::vbCritical, kTitoloErrore);
        return;
    }
    // The boxes and the extract name this client together.
    mMovimentiEstratti = true;
    fissaClienteSchermo(gCodCliente, kTabMovEditore);
    ClessidraOff();
}

void PersPort::ElaboraPortafoglio()
{
    // The grids are filled again from what is stored: limits typed and not saved are asked about
    // first, and stay on No.
    if (!lasciaLimiti()) return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ListCli->hide();
    Picture1->hide();
    // Always the client whose extract the screen holds under the boxes, whoever is current.
    const std::int32_t cliente = clienteSchermo().codice;
    if (cliente == 0) {
        // Nothing is shown, so nothing of an earlier client may be stored.
        mClienteCalcolato = 0;
        return;
    }
    // The row analysed, not whoever holds his code now (the screen computes again on its return
    // from another): gone, it is said once and the screen holds no client.
    if (!rigaClienteRimasta(kTitoloErrore)) return;
    gCodCliente = cliente;
    ClessidraOn();
    MsgAspetta->show();
    lbUltData->setText(QString());
    try {
        const RisultatoPortafoglio r = personalizzazione::ElaboraPortafoglio(
            WorkspacePredefinito(), opzioni(), cliente, mDataIniziale, mDataFinale);
        mClienteCalcolato = cliente;
        mLimitiLetti = r.limitiLetti;
        mGenitoriLetti = r.genitori;
        if (r.conMovimenti) {
            mNumGruppi = r.numGruppi;
            mNonPersonalizzato = r.nonPersonalizzato;
        }
        if (r.ultimaImpostazione > 0)
            lbUltData->setText(
                QStringLiteral("Ultima impostazione:  ") +
                vb::Format(vb::Date(double(r.ultimaImpostazione)), QStringLiteral("dd/mm/yy")));
        // Where the date of the last setting stands, what else explains the grids.
        else if (!r.conMovimenti)
            lbUltData->setText(kNessunMovimento);
        else if (r.nonPersonalizzato)
            lbUltData->setText(kSenzaPersonalizzazione);
        if (!r.messaggi.isEmpty())
            forms::MsgBox(r.messaggi.join(QLatin1Char('\n')), forms::vbExclamation, kTitoloErrore);
    } catch (const std::exception &e) {
        // The work table is as it was: it may hold another client's rows, which must not be stored.
        ClessidraOff();
        MsgAspetta->hide();
        forms::MsgBox(QStringLiteral("ERRORE NEL CALCOLO DEL PORTAFOGLIO\n") + QString::fromUtf8(e.what()),
                      forms::vbCritical, kTitoloErrore);
        SvuotaLavoro();
        return;
    }
    aggiornaGriglie();
    MsgAspetta->hide();
    Picture1->show();
    Layout();
    Command1[2]->show();
    ClessidraOff();
    if (mNumGruppi >= 1) TDBGrid1[GrigliaMandati]->splitView(0)->setFocus();
}

bool PersPort::analizzaClienteCasella()
{
    // The box that changed is checked, as leaving it would: the name when only the name differs.
    const int indice = CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo());
    mSaltaControllo = false;
    gInRicerca = false;
    const bool ok = ControllaCampo(indice);
    mAggiornando = false;
    if (!ok) {
        SegnalaErrore();
        return false;
    }
    gParametro = 0;
    if (mCampi.nomeSenzaScelta) return false;
    mCodiceEntrata.fill(gCodCliente);
    if (gCodCliente > 0) {
        ricalcola(true);
    } else {
        SvuotaLavoro();
        ElaboraPortafoglio();
    }
    // The press that led here only loads: it does not also act on what it loaded, unseen.
    mCaricatoDalCancello = true;
    QTimer::singleShot(0, this, [this] { mCaricatoDalCancello = false; });
    return true;
}

void PersPort::ricalcola(bool conEstratto)
{
    if (conEstratto) {
        ImpostaDataIniziale();
        EstraiMovimenti();
    }
    ElaboraPortafoglio();
}

} // namespace nivaro
