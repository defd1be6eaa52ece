#include "check/CkPersCl.h"

#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/ElencoClienti.h"
#include "check/engine/LavoroControllo.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/ChiudiProgramma.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/Periodi.h"
#include "ui/Posizionamento.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace nivaro
{

const QString CkPersCl::kTitolo = QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO");

CkPersCl::CkPersCl(QWidget *parent) : Schermata(QStringLiteral("CkPersCl"), parent)
{
    // Its own boxes choose the client, the period and the view of his figures: nothing typed
    // there is work to keep (its panels keep theirs).
    SoloRicerca(this);
    impostaPiazzamento(Piazzamento::Libera);
    impostaPrefissoErrore(QStringLiteral("NIVARO - ERRORE N. "));
    impostaDimensioneMinima(9000, 4500);
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    principale->setMenuBar(menu);
    corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("corpo"));
    principale->addWidget(corpo, 1);
    corpo->installEventFilter(this);

    costruisciBarra();
    costruisciArea();
    costruisciPannelli();
    costruisciMenu();
    impostaStili();
    impostaTasti();
    qApp->installEventFilter(this);
    Carica();
}

CkPersCl::~CkPersCl() = default;

void CkPersCl::Carica()
{
    mCaricamento = true;
    try {
        setWindowTitle(kTitolo + QStringLiteral("   | Tipo: ") + gTipoEC[4]);
        gMostraChiusi = 0;
        mImp = check::LeggiImpostazioniControllo(gPathIni, gPathIniSvr);

        mGiorniRecenti = mImp.giorniRecenti;
        txtGgGiovane->setText(QString::number(mGiorniRecenti));
        gMarriage = mImp.marriage;
        chkMarry->setChecked(gMarriage);
        chkVedi->setChecked(mImp.vediAdeg);
        chkValori->setChecked(mImp.vediValori);
        ImpostaColonne();
        mColoreMinSfondo = mImp.coloreMinSfondo;
        mColoreMinTesto = mImp.coloreMinTesto;
        mColoreMaxSfondo = mImp.coloreMaxSfondo;
        mColoreMaxTesto = mImp.coloreMaxTesto;
        mColoreRecentiSfondo = mImp.coloreRecentiSfondo;
        mColoreRecentiTesto = mImp.coloreRecentiTesto;
        optCli[1]->setChecked(true);
        optCli[0]->hide();
        mAnalisiAutomatica = false;
        gCodCliente = 0;
        mMandatiTutti = mImp.mandatiTutti;
        optMand[std::size_t(mMandatiTutti)]->setChecked(true);
        PulisciCampi();
        gDatiModificati = 0;
        gTipoPeriodo = gTipoPeriodoUltimo;
        gAnnoPeriodo = gAnnoRendimento;
        mControllaSu = mImp.controllaSu;
        for (int k = 0; k < 3; ++k)
            chkCheCK[std::size_t(k)]->setChecked(mControllaSu[std::size_t(k)] == QLatin1Char('S'));
        mEsponiAllocation = mImp.esponiAllocation == QLatin1Char('S');
        // The menu item offers the other state: Ctrl+A hides what the setting shows.
        Mcp_Alloc->setText(mEsponiAllocation ? QStringLiteral("Nascondi &Allocation")
                                             : QStringLiteral("Esponi &Allocation"));
        chkCheCK[3]->setChecked(mEsponiAllocation);
        chkCheCK[4]->setChecked(mEsponiAllocation);
        scriviChiave(QStringLiteral("GestAlloc"),
                     mEsponiAllocation ? QStringLiteral("S") : QStringLiteral("N"));
        for (int c = 11; c <= 14; ++c)
            for (int g = 0; g < 2; ++g)
                TDBGrid1[std::size_t(g)]->setColumnVisible(c, mEsponiAllocation);
        mPercAssoluta = mImp.percAssoluta;
        cmbPercAss->setCurrentIndex(mPercAssoluta == QLatin1Char('V') ? 1 : 0);
        Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
        mNettoLordo = mImp.nettoLordo;
        Combo1->setCurrentIndex(mNettoLordo == QLatin1Char('N') ? 0 : 1);
        mScostVarInf = mImp.scostVarInf;
        mScostVarSup = mImp.scostVarSup;
        gDataRendim = mImp.dataRendim;
        if (gPersonalizzazione != 0 && vb::IsDate(gDataRendim)) gTipoPeriodo = kDataPersonalizza;
        gDataScelta = Oggi();
        ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 0, long(Oggi().day()));
        mScostSaldoMin = mImp.scostSaldoMin;
        mScostSaldoMax = mImp.scostSaldoMax;
        optAdeg[1]->setChecked(true);
        applicaSfondoAdeguamento();

        gTabMovTemp = check::kTabMovControllo;
        gDbWork.execute(QStringLiteral("DELETE FROM ChkVarSaldi"), {}, true);
        {
            dao::Recordset rs = gDbWork.openRecordset(
                QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE ") + check::ClienteElencato(),
                dao::RecordsetType::Snapshot);
            const bool vuoto = rs.eof() || rs.field(0).toLong() == 0;
            rs.close();
            if (vuoto) check::RicreaElencoClienti(gDbWork);
        }
        mTestoElenco = check::TestoElencoClienti();

        if (gCodClienteCmd >= 1) {
            bool trovato = false;
            for (const check::VoceElenco &v : check::leggiElenco(gDbWork, mTestoElenco))
                if (v.codice == gCodClienteCmd) trovato = true;
            if (!trovato) {
                mCodiceCmdMancante = gCodClienteCmd;
                gCodClienteCmd = -1;
            }
        }
        mPosizioneElenco = 0;
        LbRec[0]->setText(QStringLiteral("0"));
        ApriGriglie();
        ContaClienti();
        mEsponiValori = mImp.esponiValori == QLatin1Char('S') ? QLatin1Char('S') : QLatin1Char('N');
        scriviChiave(QStringLiteral("ChVediVal"), QString(mEsponiValori), true);
        cmdVediVal->setText(mEsponiValori == QLatin1Char('S') ? QStringLiteral("NASCONDI I VALORI")
                                                              : QStringLiteral("ESPONI I VALORI"));
        TDBGridCli->setColumnVisible(11, mEsponiValori != QLatin1Char('S'));
        for (int c = 12; c <= 17; ++c)
            TDBGridCli->setColumnVisible(c, mEsponiValori == QLatin1Char('S'));
        SvuotaLavoro();
        PosizionaTitoli();

        if (gPersonalizzazione != 0) {
            pctRend->show();
            pctAdeg->hide();
            mModoPerformance = false;
            cmbRend->addItems({QStringLiteral("Medio"), QStringLiteral("Reale")});
            cmbRend->setCurrentIndex(mImp.rendMedReal);
            cmbRend_Click();
            lbAlcPrf->setText(QStringLiteral("Adeg."));
        } else {
            for (QLabel *l : LbTitolo)
                l->setText(QStringLiteral("PERFORMANCE ASSOLUTA"));
            mModoPerformance = true;
            pctRend->hide();
            pctAdeg->show();
        }
        chkVedi->setVisible(mModoPerformance);
        PctGrdCli->hide();

        if (gCodClienteCmd > 0) {
            Txt[1]->setText(QString::number(gCodClienteCmd));
            LeggiTestataCliente(gCodClienteCmd);
            if (gCodCliente > 0) {
                Txt[2]->setText(gCliRagsoc.text());
                gDatiModificati = 1;
            }
        }
        Picture1->hide();
        LbTitolo[2]->hide();
        for (QWidget *w : {static_cast<QWidget *>(MsgAspetta), static_cast<QWidget *>(MsgNCli)})
            w->hide();
        cmdPP[2]->hide();
        MostraMenuCliente(false);
        MostraFrecce();
    } catch (const std::exception &e) {
        mCaricamento = false;
        // Nothing of the screen can work: say why, then the ordered end.
        forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
        mScaricata = true;
        ChiudiProgramma();
        return;
    }
    mCaricamento = false;
}

check::OpzioniControllo CkPersCl::opzioni() const
{
    check::OpzioniControllo o;
    o.modoRendimento = gPersonalizzazione != 0;
    o.rendimentoReale = cmbRend->currentIndex() == 1;
    o.conAdeguamento = optAdeg[1]->isChecked();
    o.netto = mNettoLordo == QLatin1Char('N');
    o.percSuInvestito = mPercAssoluta != QLatin1Char('V');
    o.marriage = gMarriage;
    o.esponiAllocation = mEsponiAllocation;
    o.soloOltreMandati = optMand[0]->isChecked();
    o.soloOltreClienti = optCli[0]->isChecked();
    for (int k = 0; k < 5; ++k)
        o.controllaSu[std::size_t(k)] = chkCheCK[std::size_t(k)]->isChecked();
    o.scostamentoSaldo = chkScSaldo->isChecked();
    o.scostSaldoMin = mScostSaldoMin;
    o.scostSaldoMax = mScostSaldoMax;
    o.scostVarInf = mScostVarInf;
    o.scostVarSup = mScostVarSup;
    o.giorniRecenti = mGiorniRecenti;
    o.coloreRecentiSfondo = vb::Trim(mColoreRecentiSfondo).toLongLong();
    o.tipoElenco = gTipoEC[4];
    o.tipoElencoSaldo = gTipoEC[5];
    o.tabMovimenti = gTabMovimenti;
    o.saldiIniOggi = gSaldiIniOggi;
    o.parametri = gParametri;
    o.oggi = std::int32_t(Oggi().day());
    return o;
}

// ---- Analysis ----

void CkPersCl::AnalizzaCliente(QChar direzione)
{
    const std::vector<check::VoceElenco> elenco = check::leggiElenco(gDbWork, mTestoElenco);
    if (direzione != QLatin1Char('=') || gCodCliente == 0) {
        check::RegoleSalto regole;
        regole.soloOltre = optCli[0]->isChecked();
        // With changed data no client is passed over: the stored flags may be out of date.
        regole.datiModificati = gDatiModificati != 0;
        regole.modoElenco = mModoElenco;
        regole.controllaSu = opzioni().controllaSu;
        const std::size_t da = mPosizioneElenco > 0 ? std::size_t(mPosizioneElenco - 1) : 0;
        const auto riga = check::MuoviElenco(elenco, da, direzione, gCodCliente > 0, regole);
        if (riga) gCodCliente = elenco[*riga].codice;
    }
    if (gCodCliente <= 0) {
        SvuotaLavoro();
        fissaClienteSchermo(0);
        return;
    }
    // This analysis reads the client afresh: a pending request to analyse him at the next activation
    // (the command line's client, data another screen changed) is served by it, and an activation
    // that comes while it runs must not analyse him a second time.
    if (gDatiModificati == 1) gDatiModificati = 0;
    ClessidraOn();
    mCaricamento = true;
    LeggiTestataCliente(gCodCliente);
    if (gCodCliente > 0) {
        mCampi.codCliente = gCodCliente;
        Txt[1]->setText(QString::number(gCodCliente));
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        ImpostaDataIniziale();
        LeggiPeriodo();
        ColoraNomeCliente();
    }
    mCaricamento = false;
    if (gCodCliente > 0) {
        MsgAspetta->show();
        MsgAspetta->raise();
        QCoreApplication::processEvents();
        try {
            check::ControlloPersonalizzazione controllo(WorkspacePredefinito(), opzioni());
            controllo.EstraiMovimenti(gCodCliente, mDataDal, mDataAl);
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
        }
        // The boxes and the extract now name this client together; the analysis reads him.
        fissaClienteSchermo(gCodCliente, check::kTabMovControllo);
        MsgAspetta->hide();
        ElaboraControllo();
    }
    mClienteAnalizzato = gCodCliente;
    // The boxes and the figures now name this client together.
    fissaClienteSchermo(gCodCliente, check::kTabMovControllo);
    PosizioneCliente();
    MostraFrecce();
    ClessidraOff();
    if (!PctGrdCli->isVisible()) MostraMenuCliente(vb::Val(vb::Trim(Txt[1]->text())) > 0);
}

void CkPersCl::ElaboraControllo()
{
    // Always the screen's own client, whose extract the work table holds, under his name.
    const std::int32_t cliente = clienteSchermo().codice;
    if (cliente <= 0 || mCaricamento) return;
    gCodCliente = cliente;
    ++mAnalisiFatte;
    if (Mcp_stampa) Mcp_stampa->setEnabled(false);
    check::RisultatoAnalisi r;
    try {
        check::ControlloPersonalizzazione controllo(WorkspacePredefinito(), opzioni());
        r = controllo.ElaboraControllo(cliente, clienteSchermo().nome, mDataDal, mDataAl, mAnalisiAutomatica);
        mRigheGruppi = r.righeGruppi;
        mLimitiLetti = r.limitiLetti;
        mClienteLimitiLetti = cliente;
        MostraMessaggi(r);
    } catch (const std::exception &e) {
        forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
        Picture1->show();
        AggiornaGriglie();
        ContaClienti();
        if (Mcp_stampa) Mcp_stampa->setEnabled(true);
        return;
    }
    FineAnalisi(r);
}

void CkPersCl::ColoraNomeCliente()
{
    // Pink: the client is analysed although he is not among the personalised clients.
    bool inElenco = true;
    try {
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = ? AND ") +
                check::ClienteElencato(),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(gCodCliente))});
        inElenco = !rs.eof() && rs.field(0).toLong() > 0;
    } catch (const std::exception &) {
        // Unreadable list: the box stays as a listed client's.
    }
    QPalette p = Txt[2]->palette();
    p.setColor(QPalette::Base, inElenco ? QColor(Qt::white) : QColor(0xFF, 0xC0, 0xFF));
    Txt[2]->setPalette(p);
}

void CkPersCl::MostraMessaggi(const check::RisultatoAnalisi &r)
{
    // What the analysis could not do (a return it could not find, a group row it could not make)
    // is said, one message at a time; the analysis itself goes on.
    for (const QString &m : r.messaggi)
        gRisposta = std::int16_t(forms::MsgBox(m, forms::vbExclamation, QStringLiteral("NIVARO - ERRORE")));
}

// ---- Activation, keys, the end ----

void CkPersCl::Attivazione()
{
    if (mScaricata) return;
    if (gCodClienteCmd < 0) {
        // Said once: an activation that comes while the box is up, or after it, says nothing.
        if (mCodiceCmdMancante == 0) return;
        const std::int32_t mancante = std::exchange(mCodiceCmdMancante, 0);
        // Ending without a word left the adviser guessing which client was wrong.
        forms::MsgBox(
            QStringLiteral("IL CLIENTE %1 NON E' NELL'ELENCO DEI CLIENTI PERSONALIZZATI").arg(mancante),
            forms::vbCritical, kTitolo);
        done(QDialog::Rejected);
        return;
    }
    if (gDatiModificati == 0) return;
    ClessidraOn();
    if (gDatiModificati == 1) {
        gDatiModificati = 0;
        // The row analysed, not whoever holds the code now: a client another operator deleted
        // (his code perhaps given to another) is said once, and the screen holds no client.
        if (clienteSchermo().codice > 0 && !rigaClienteIntatta()) {
            const ClienteSchermo andato = clienteSchermo();
            clienteCancellato();
            ClessidraOff();
            forms::MsgBox(MessaggioClienteCancellato(gDbDati, andato.codice, andato.identita),
                          forms::vbExclamation, kTitolo);
            return;
        }
        // The screen's own client again, whoever the screens opened from here left current; at
        // the first activation, the client the command line wrote into the box.
        gCodCliente = clienteSchermo().codice > 0 ? clienteSchermo().codice
                                                  : vb::ValOrZero<std::int32_t>(vb::Trim(Txt[1]->text()));
        mClienteAnalizzato = gCodCliente;
        if (gCodCliente > 0) AnalizzaCliente(QLatin1Char('='));
    } else {
        gDatiModificati = 0;
        try {
            check::RicreaElencoClienti(gDbWork);
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
        }
        // The rebuilt list holds no flag yet: it is shown whole, as "Tutti".
        mCaricamento = true;
        optCli[1]->setChecked(true);
        mCaricamento = false;
        FiltraElencoClienti();
        gCodCliente = 0;
        mPosizioneElenco = 0;
        LbRec[0]->setText(QStringLiteral("0"));
        ContaClienti();
        if (mModelloClienti->rowCount() > 0) TDBGridCli->setCurrentCell(0, 0);
        // No client in the boxes: nor his figures in the grids.
        clienteCancellato();
    }
    ClessidraOff();
}

void CkPersCl::clienteCancellato()
{
    // Nothing of the analysed client stays to act on: his boxes, his figures, his extract.
    mCaricamento = true;
    Txt[1]->clear();
    Txt[2]->clear();
    mCaricamento = false;
    SvuotaLavoro();
    gCodCliente = 0;
    mClienteAnalizzato = 0;
    fissaClienteSchermo(0);
    MostraFrecce();
}

bool CkPersCl::event(QEvent *evento)
{
    const bool r = Schermata::event(evento);
    if (evento->type() == QEvent::WindowActivate) Attivazione();
    return r;
}

bool CkPersCl::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    Q_UNUSED(evento);
    const bool alt = (shift & 4) != 0;
    if (!PctGrdCli->isVisible() && alt) {
        switch (codiceTasto) {
        case kTastoDestra:
            navigazione(QLatin1Char('U'));
            return true;
        case kTastoSinistra:
            navigazione(QLatin1Char('P'));
            return true;
        case kTastoSu:
            navigazione(QLatin1Char('-'));
            return true;
        case kTastoGiu:
            navigazione(QLatin1Char('+'));
            return true;
        default:
            break;
        }
    }
    return false;
}

void CkPersCl::impostaTasti()
{
    // While a box is the current one (only a grid clears it), whatever has the focus: a button,
    // the date's ">", a panel's control.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto inCasella = [this] { return mCampoCorrente != 0; };
    const QString stato = QStringLiteral("una casella corrente");
    t.aggiungi(kTastoF4, stato, inCasella, [this] { RicercaCampo(); });
    t.aggiungi(kTastoInvio, stato, inCasella, [this] { SpostaCampo(1); });
    t.aggiungi(kTastoGiu, stato, inCasella, [this] { SpostaCampo(1); });
    t.aggiungi(kTastoSu, stato, inCasella, [this] { SpostaCampo(-1); });
}

bool CkPersCl::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2 &&
        pctParam && !pctParam->isHidden()) {
        // Seen before the shared key handler: F2 closes the open parameter panel, not the screen.
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (w && (w == this || isAncestorOf(w))) {
            pctParam->hide();
            return true;
        }
    }
    if (oggetto == corpo && evento->type() == QEvent::Resize) {
        if (!mCaricamento) {
            pctParam->move(0, corpo->height() - pctParam->height());
            DisponiGriglie();
        }
    } else if ((evento->type() == QEvent::Show || evento->type() == QEvent::Hide) &&
               qobject_cast<QFrame *>(oggetto) && oggetto->parent() == corpo) {
        AggiornaBlocco();
    } else if (evento->type() == QEvent::MouseButtonPress) {
        for (grid::DataGrid *g : TDBGrid1)
            if (oggetto == g->splitView(0)->viewport()) g->splitView(0)->setFocus();
    } else if (evento->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        for (int i = 1; i <= 8; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                // Coming back with the window (a message, a screen closed) is not a new entry:
                // what was typed before stays to be checked.
                if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
                    Txt[std::size_t(i)]->setModified(false);
                    // Back in a box: leaving it again is a new leave, checked.
                    mSaltaControllo = false;
                }
                campoEntrato(i);
            }
        for (grid::DataGrid *g : TDBGrid1)
            if (oggetto == g || oggetto == g->splitView(0)) mCampoCorrente = 0;
        for (int v = 0; v < TDBGridCli->splitCount(); ++v)
            if (oggetto == TDBGridCli->splitView(v)) mCampoCorrente = 0;
    } else if (oggetto == cmbPercAss && evento->type() == QEvent::FocusOut) {
        mPercAssoluta = cmbPercAss->currentText().at(0);
        scriviChiave(QStringLiteral("PercAssC"), QString(mPercAssoluta), true);
    }
    return Schermata::eventFilter(oggetto, evento);
}

void CkPersCl::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
}

void CkPersCl::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (m_mostrata) return;
    m_mostrata = true;
    // The check works maximised, inside the main window's area when it has one.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->showMaximized();
        // Inside the area the main window stays active while the screens in it take turns: the
        // check coming back in front, after a screen beside it saved, is its activation too.
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates prima, Qt::WindowStates dopo) {
                    if ((prima & Qt::WindowActive) || !(dopo & Qt::WindowActive)) return;
                    QTimer::singleShot(0, this, [this] { Attivazione(); });
                });
        // Shown in front, it became the active one before it could hear of it: that is its first
        // activation. A command-line client is analysed there, and the request used up before any
        // lookup returns (the activation as the lookup closes would bring him back over the pick).
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
            QTimer::singleShot(0, this, [this] { Attivazione(); });
    } else
        setWindowState(windowState() | Qt::WindowMaximized);
    // A command-line client not in the list is said as the check first shows: opened from the
    // main window's own activation, it has none of its own until the user leaves and comes back.
    if (gCodClienteCmd < 0) QTimer::singleShot(0, this, [this] { Attivazione(); });
    AdattaFinestraPrincipale();
    DisponiGriglie();
}

void CkPersCl::AdattaFinestraPrincipale()
{
    // The main window in its normal state takes the width the grids need, as after the client
    // list closes, so that the check opens with its columns in view.
    auto *principale = qobject_cast<QMainWindow *>(window());
    if (!principale) return;
    const long schermo = long(AreaDisponibileTwips(principale).width());
    if (mLarghezzaNecessaria >= schermo) return;
    allargaPrincipale(mLarghezzaNecessaria + 450);
}

void CkPersCl::allargaPrincipale(long larghezza)
{
    // The size the user or the window manager gave the main window stays: it only grows.
    auto *principale = qobject_cast<QMainWindow *>(window());
    if (!principale || principale->isMaximized() || principale->isMinimized()) return;
    const QRect area = principale->screen() ? principale->screen()->availableGeometry() : QRect();
    int px = forms::twipsToPixels(double(larghezza), this);
    if (area.isValid())
        px = std::min(px, area.width() - (principale->frameGeometry().width() - principale->width()));
    if (px > principale->width()) principale->resize(px, principale->height());
    if (area.isValid() && principale->frameGeometry().right() > area.right())
        principale->move(std::max(area.left(), area.right() - principale->frameGeometry().width()),
                         principale->y());
}

void CkPersCl::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Closing the check ends the program: the typed work of every other open screen is asked
    // about first, and kept, the check stays.
    if (!mScaricata && !Schermata::lasciaModificheAperte()) return;
    Schermata::done(risultato);
    if (mScaricata) return;
    mScaricata = true;
    // Closing the check ends the program, however it was opened.
    ChiudiProgramma();
}

void RegistraSchermiControllo()
{
    Schermi().registra(Schermo::CkPersCl,
                       [](QWidget *genitore) -> Schermata * { return new CkPersCl(genitore); });
}

} // namespace nivaro
