// The check screen's floating panels: what each one opens, and the handlers of their boxes and
// buttons (checks, colours, recent days, automatic analysis, deviations, dates, values shown).
#include "check/CkPersCl.h"

#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/ElencoClienti.h"
#include "check/engine/LavoroControllo.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/Datario.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace nivaro
{

using check::kSezioneParametri;

void CkPersCl::scriviChiave(const QString &chiave, const QString &valore, bool secondario)
{
    ScriviIni(secondario ? gPathIniSvr : gPathIni, kSezioneParametri, chiave, valore);
}

void CkPersCl::AggiornaBlocco()
{
    bool aperto = false;
    for (QFrame *p : {pctParam, pctColori, pctGiovane, pctPP, pctScSaldo, pctScVarz})
        if (p && !p->isHidden()) aperto = true;
    // While a panel is open its buttons decide: no menu and no menu key may act meanwhile.
    if (menu) menu->setEnabled(!aperto);
}

void CkPersCl::ApriParametri()
{
    // Leaving the box for the panel checks nothing: its choices check the client as they act.
    mSaltaControllo = casellaConFuoco();
    mParametriAperti = true;
    pctParam->resize(std::min(pctParam->sizeHint().width(), corpo->width()), pctParam->height());
    pctParam->move(0, corpo->height() - pctParam->height());
    pctParam->show();
    pctParam->raise();
}

// A limit as its box shows it: with the decimal comma the box types and the runtime reads.
static QString testoLimite(double valore)
{
    return QString::number(valore).replace(QLatin1Char('.'), QLatin1Char(','));
}

static void inAltoAlCentro(QWidget *pannello, QWidget *esci)
{
    // As large as what it holds, and inside the screen: on a narrow display the exit button lies
    // too far right for the whole panel.
    pannello->resize(pannello->size().expandedTo(pannello->sizeHint()));
    const QWidget *genitore = pannello->parentWidget();
    const int x = esci->mapTo(genitore, QPoint(0, 0)).x();
    pannello->move(std::max(0, std::min(x, genitore->width() - pannello->width())), 0);
    pannello->show();
    pannello->raise();
}

void CkPersCl::ApriColori()
{
    applicaColoriEsempio();
    inAltoAlCentro(pctColori, CmdEsci);
}

void CkPersCl::ApriGiorni()
{
    txtGgGiovane->setText(QString::number(mGiorniRecenti));
    inAltoAlCentro(pctGiovane, CmdEsci);
}

void CkPersCl::ApriAnalisiAutomatica()
{
    if (mNumeroClienti <= 1) return;
    lbTitPP->setText(
        QStringLiteral("ANALISI AUTOMATICA DEI CLIENTI\nCON PERSONALIZZAZIONE (%1)").arg(mNumeroClienti));
    optPP[0]->setChecked(true);
    pctBase->setEnabled(false);
    Picture1->setEnabled(false);
    inAltoAlCentro(pctPP, CmdEsci);
}

void CkPersCl::ApriScostamentoSaldo()
{
    txtScSaldo[1]->setText(testoLimite(double(mScostSaldoMin)));
    txtScSaldo[2]->setText(testoLimite(double(mScostSaldoMax)));
    pctBase->setEnabled(false);
    Picture1->setEnabled(false);
    inAltoAlCentro(pctScSaldo, CmdEsci);
}

void CkPersCl::DisegnaScostamento(std::optional<std::pair<double, double>> coppia)
{
    if (!coppia)
        coppia = {
            check::limitaScostamento(ValoreNumerico(vb::Variant(vb::Trim(txtScVarz[1]->text()))).toDouble()),
            check::limitaScostamento(ValoreNumerico(vb::Variant(vb::Trim(txtScVarz[2]->text()))).toDouble())};
    const check::BandaScostamento b = Picture3->disegnaScostamento(coppia->first, coppia->second);
    if (!b.rifiutata) return;
    txtScVarz[1]->setText(testoLimite(b.coppia[0]));
    txtScVarz[2]->setText(testoLimite(b.coppia[1]));
}

void CkPersCl::ApriScostamentoVarianza()
{
    txtScVarz[1]->setText(testoLimite(double(mScostVarInf)));
    txtScVarz[2]->setText(testoLimite(double(mScostVarSup)));
    DisegnaScostamento(std::pair{double(mScostVarInf), double(mScostVarSup)});
    gDbWork.execute(QStringLiteral("DELETE FROM ChkVarSaldi"), {}, false);
    pctBase->setEnabled(false);
    Picture1->setEnabled(false);
    inAltoAlCentro(pctScVarz, CmdEsci);
}

void CkPersCl::chkCheCK_Click(int k)
{
    if (mCaricamento) return;
    mControllaSu[std::size_t(k)] =
        chkCheCK[std::size_t(k)]->isChecked() ? QLatin1Char('S') : QLatin1Char('N');
    scriviChiave(QStringLiteral("CHKPERS%1").arg(k), QString(mControllaSu[std::size_t(k)]));
    ContaClienti();
}

void CkPersCl::chkScSaldo_Click()
{
    mCaricamento = true;
    const bool spuntato = chkScSaldo->isChecked();
    if (!spuntato) {
        for (int k = 0; k < 3; ++k)
            chkCheCK[std::size_t(k)]->setChecked(mControllaSu[std::size_t(k)] == QLatin1Char('S'));
        optMand[std::size_t(mMandatiTutti)]->setChecked(true);
    } else {
        chkCheCK[2]->setChecked(true);
        chkCheCK[1]->setChecked(false);
        chkCheCK[0]->setChecked(true);
        optMand[1]->setChecked(true);
    }
    // The balance-deviation items come and go with the box.
    for (QAction *a : {Mcp_VarSaldo, Mcp_ModScVarz, Mcp_ModScSaldo, fte})
        a->setVisible(spuntato);
    mCaricamento = false;
    RielaboraCliente();
}

void CkPersCl::chkVedi_Click()
{
    if (mCaricamento) return;
    scriviChiave(QStringLiteral("VediAdeg"),
                 chkVedi->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (grid::DataGrid *g : TDBGrid1) {
        g->setColumnVisible(8, chkVedi->isChecked());
        g->setColumnVisible(10, chkVedi->isChecked());
    }
    CalcolaSomme();
    PosizionaTitoli();
    LarghezzaTotali();
    DisponiGriglie();
}

void CkPersCl::chkValori_Click()
{
    if (mCaricamento) return;
    // The client the screen shows, whatever a look-up left current meanwhile.
    gCodCliente = clienteSchermo().codice;
    if (gCodCliente <= 0) return;
    scriviChiave(QStringLiteral("VediValori"),
                 chkValori->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::cmbRend_Click()
{
    const QString titolo = cmbRend->currentIndex() != 0 ? QStringLiteral("REND. REALE ASSOLUTO")
                                                        : QStringLiteral("RENDIM. MEDIO ANNUO");
    for (QLabel *l : LbTitolo)
        l->setText(titolo);
    if (mCaricamento) return;
    AnalizzaCliente(QLatin1Char('='));
    scriviChiave(QStringLiteral("RendMedReal"), QString::number(cmbRend->currentIndex()));
}

void CkPersCl::applicaColoriEsempio()
{
    mModelloColori->refresh();
    TDBGridColor->update();
}

void CkPersCl::cmdColor_Click(int k)
{
    const QString colore = ScegliColore(this);
    if (colore.isEmpty()) return;
    switch (k) {
    case 0:
        mColoreMinSfondo = colore;
        break;
    case 1:
        mColoreMinTesto = colore;
        break;
    case 2:
        mColoreMaxSfondo = colore;
        break;
    default:
        mColoreMaxTesto = colore;
        break;
    }
    applicaColoriEsempio();
}

void CkPersCl::cmdColorSN_Click(int k)
{
    if (k == 0) {
        scriviChiave(QStringLiteral("CHKCOLORMINFR"), mColoreMinTesto);
        scriviChiave(QStringLiteral("CHKCOLORMAXFR"), mColoreMaxTesto);
        scriviChiave(QStringLiteral("CHKCOLORMINBK"), mColoreMinSfondo);
        scriviChiave(QStringLiteral("CHKCOLORMAXBK"), mColoreMaxSfondo);
        gCodCliente = clienteSchermo().codice;
        if (gCodCliente > 0) AnalizzaCliente(QLatin1Char('='));
    }
    pctColori->hide();
}

void CkPersCl::cmdGiovane_Click(int k)
{
    if (k == 1) {
        mGiorniRecenti = vb::ValOrZero<std::int32_t>(vb::Trim(txtGgGiovane->text()));
        if (mGiorniRecenti == 0) mGiorniRecenti = 30;
        scriviChiave(QStringLiteral("GGGIOVANE"), QString::number(mGiorniRecenti));
        gCodCliente = clienteSchermo().codice;
        AnalizzaCliente(QLatin1Char('P'));
    }
    pctGiovane->hide();
}

void CkPersCl::cmdPP_Click(int k)
{
    if (k == 2) {
        mInterrompi = true;
        return;
    }
    if (k == 0) {
        mInterrompi = false;
        mAnalisiAutomatica = true;
        mModoElenco = false;
        mClienteAnalizzato = clienteSchermo().codice;
        Picture1->hide();
        LbTitolo[2]->hide();
        MostraMenuCliente(false);
        cmdPP[2]->show();
        // Every client from his first movement up to the end date in the boxes: the client and
        // start boxes are emptied, the end read as a single client's analysis reads it.
        mCaricamento = true;
        for (int i = 1; i <= 5; ++i)
            Txt[std::size_t(i)]->clear();
        mCaricamento = false;
        gCodCliente = 0;
        LeggiPeriodo();
        MsgNCli->setVisible(!PctGrdCli->isVisible());
        MsgNCli->raise();
        check::EsitoElenco esito;
        try {
            check::ControlloPersonalizzazione controllo(WorkspacePredefinito(), opzioni());
            esito = controllo.AnalisiAutomatica(
                mDataAl,
                [this](const check::AvanzamentoElenco &a) {
                    MsgNCli->setText(QStringLiteral("%1)  cliente: %2").arg(a.numero).arg(a.cliente));
                    if (a.risultato) MostraMessaggi(*a.risultato);
                    QCoreApplication::processEvents();
                    return !mInterrompi;
                },
                [](std::int32_t, const QString &) { return true; });
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
        }
        mAnalisiAutomatica = false;
        MsgNCli->hide();
        mModelloClienti->refresh();
        gCodCliente = 0;
        mPosizioneElenco = 0;
        LbRec[0]->setText(QStringLiteral("0"));
        ContaClienti();
        if (mModelloClienti->rowCount() > 0) TDBGridCli->setCurrentCell(0, 0);
        MsgAspetta->hide();
        // The run goes on past a client it cannot analyse; the user learns which at its end.
        if (const QString riepilogo = check::RiepilogoNonAnalizzati(esito); !riepilogo.isEmpty())
            forms::MsgBox(riepilogo, forms::vbExclamation, kTitolo);
    }
    pctBase->setEnabled(true);
    Picture1->setEnabled(true);
    pctPP->hide();
    cmdPP[2]->hide();
    if (k != 0) return;
    // The client current before the run is analysed and shown again; with none the client and
    // start boxes stay empty.
    gCodCliente = mClienteAnalizzato;
    gMarriage = chkMarry->isChecked();
    if (gCodCliente > 0)
        AnalizzaCliente(QLatin1Char('='));
    else
        NessunCliente();
}

void CkPersCl::cmdScSld_Click(int k)
{
    if (k == 1) {
        txtScSaldo[1]->setText(testoLimite(double(mScostSaldoMin)));
        txtScSaldo[2]->setText(testoLimite(double(mScostSaldoMax)));
        return;
    }
    pctBase->setEnabled(true);
    Picture1->setEnabled(true);
    pctScSaldo->hide();
    if (k == 2) return;
    mScostSaldoMin =
        vb::CSng(vb::Val(vb::Trim(txtScSaldo[1]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    mScostSaldoMax =
        vb::CSng(vb::Val(vb::Trim(txtScSaldo[2]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    scriviChiave(QStringLiteral("sldmin"), QString::number(double(mScostSaldoMin)));
    scriviChiave(QStringLiteral("sldmax"), QString::number(double(mScostSaldoMax)));
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::cmdScVarz_Click(int k)
{
    if (k == 1) {
        txtScVarz[1]->setText(testoLimite(double(mScostVarInf)));
        txtScVarz[2]->setText(testoLimite(double(mScostVarSup)));
        DisegnaScostamento(std::pair{double(mScostVarInf), double(mScostVarSup)});
        return;
    }
    pctBase->setEnabled(true);
    Picture1->setEnabled(true);
    pctScVarz->hide();
    if (k == 2) return;
    mScostVarInf =
        vb::CSng(vb::Val(vb::Trim(txtScVarz[1]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    mScostVarSup =
        vb::CSng(vb::Val(vb::Trim(txtScVarz[2]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    scriviChiave(QStringLiteral("varmin"), QString::number(double(mScostVarInf)));
    scriviChiave(QStringLiteral("varmax"), QString::number(double(mScostVarSup)));
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::cmdData_Click(int k)
{
    // A new period for the client the boxes show, never for one typed and not yet analysed.
    if (!clienteDelBox()) return;
    const int base = k == 0 ? 3 : 6;
    auto data =
        CampiControllo::DataDiCampi(Txt[std::size_t(base)]->text(), Txt[std::size_t(base + 1)]->text(),
                                    Txt[std::size_t(base + 2)]->text());
    const std::int32_t t = data ? *data : std::int32_t(Oggi().day());
    gDataScelta = vb::Date(t);
    Datario::istanza().mostra();
    if (gDataScelta.serial() < 0) return;
    mCaricamento = true;
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], k, 0);
    mCaricamento = false;
    if (std::int32_t(gDataScelta.day()) != t || gPeriodoCambiato) {
        LeggiPeriodo();
        if (gCodCliente > 0) {
            try {
                check::ControlloPersonalizzazione controllo(WorkspacePredefinito(), opzioni());
                controllo.EstraiMovimenti(gCodCliente, mDataDal, mDataAl);
            } catch (const std::exception &e) {
                forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
            }
            fissaClienteSchermo(gCodCliente, check::kTabMovControllo);
            ElaboraControllo();
        }
    }
}

void CkPersCl::cmdVediVal_Click()
{
    mEsponiValori = mEsponiValori == QLatin1Char('S') ? QLatin1Char('N') : QLatin1Char('S');
    const bool valori = mEsponiValori == QLatin1Char('S');
    cmdVediVal->setText(valori ? QStringLiteral("NASCONDI I VALORI") : QStringLiteral("ESPONI I VALORI"));
    TDBGridCli->setColumnVisible(11, !valori);
    for (int c = 12; c <= 17; ++c)
        TDBGridCli->setColumnVisible(c, valori);
    scriviChiave(QStringLiteral("ChVediVal"), QString(mEsponiValori), true);
}

void CkPersCl::navigazione(QChar direzione)
{
    // The number in the code box says whether a client is current ("+" moves only then); the
    // place in the list is the row the screen stands on, whatever was typed over the box.
    const double numero = vb::Val(vb::Trim(Txt[1]->text()));
    gCodCliente = numero >= 1 && numero <= std::numeric_limits<std::int32_t>::max()
                      ? static_cast<std::int32_t>(numero)
                      : 0;
    AnalizzaCliente(direzione);
}

void CkPersCl::CmdEsci_Click()
{
    if (!PctGrdCli->isVisible()) {
        close();
        return;
    }
    CmdEsci->setText(QStringLiteral("&USCITA"));
    mClienteAnalizzato = gCodCliente;
    PctGrdCli->hide();
    CalcolaLarghezza();
    if (mLarghezzaNecessaria < gLarghezzaSchermo) allargaPrincipale(mLarghezzaNecessaria + 450);
    // The grids take back the width their columns need, though a maximised window does not resize.
    DisponiGriglie();
    if (!vb::Trim(Txt[1]->text()).isEmpty()) {
        const auto elenco = check::leggiElenco(gDbWork, mTestoElenco);
        mPosizioneElenco = check::PosizioneCliente(elenco, gCodCliente, int(elenco.size()));
    }
    // Whichever way the list closed ("&Elenco", "X CHI&UDI", this button, F2), what it hid comes
    // back: the parameter panel left open and the client's menus.
    pctParam->setVisible(mParametriAperti);
    if (clienteSchermo().codice > 0) MostraMenuCliente(true);
}

} // namespace nivaro
