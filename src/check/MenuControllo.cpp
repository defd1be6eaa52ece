// The check screen's menus: the tree, which items are offered, and what each one opens or does
// (client list, prints, export, other screens, deletion of the personalisation, allocation).
#include "check/CkPersCl.h"
#include "check/EsportaControllo.h"
#include "check/StampeControllo.h"
#include "check/engine/CancellaPersonalizzazione.h"
#include "check/engine/ElencoClienti.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleLimiti.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/sheet/CsvFile.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "reports/Gstampe.h"
#include "ui/ApriElencoAppuntamenti.h"
#include "ui/CancelloCliente.h"
#include "ui/FileCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace nivaro
{

namespace
{
const QString kTitoloCancella = QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE");

// The limits editor already open, in the main window's area or on its own, brought to the front;
// false when there is none.
bool PortaAvantiEditoreLimiti(QMdiArea *area)
{
    const QString nome = NomeSchermo(Schermo::PersPort);
    if (area) {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (!sub->isVisible() || !sub->widget() || sub->widget()->objectName() != nome) continue;
            if (sub->isMinimized()) sub->showNormal();
            area->setActiveSubWindow(sub);
            return true;
        }
        return false;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != nome || !qobject_cast<Schermata *>(w) || !w->isVisible()) continue;
        w->raise();
        w->activateWindow();
        return true;
    }
    return false;
}
} // namespace

void CkPersCl::costruisciVoce(QMenu *genitore, QAction *&voce, const char *nome, const QString &titolo,
                              const QKeySequence &tasto, void (CkPersCl::*azione)())
{
    voce = genitore ? genitore->addAction(titolo) : menu->addAction(titolo);
    voce->setObjectName(QString::fromLatin1(nome));
    if (!tasto.isEmpty()) {
        voce->setShortcut(tasto);
        // The keys act while the focus is in this screen, whichever other screen is open.
        voce->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(voce);
    }
    if (azione) connect(voce, &QAction::triggered, this, azione);
}

void CkPersCl::costruisciMenu()
{
    auto sottomenu = [this](const char *nome, const QString &titolo, QMenu *genitore = nullptr) {
        QMenu *m = genitore ? genitore->addMenu(titolo) : menu->addMenu(titolo);
        m->setObjectName(QString::fromLatin1(nome));
        m->menuAction()->setObjectName(QString::fromLatin1(nome));
        return m;
    };
    auto separatore = [](QMenu *m, const char *nome) {
        QAction *a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    const QKeySequence nessuno;

    costruisciVoce(nullptr, Mu_Fine, "Mu_Fine", QStringLiteral("&Fine"), nessuno, nullptr);
    connect(Mu_Fine, &QAction::triggered, this, [this] { close(); });
    costruisciVoce(nullptr, Mcp_elenco, "Mcp_elenco", QStringLiteral("&Elenco"), nessuno, &CkPersCl::Elenco);
    costruisciVoce(nullptr, Mcp_Foglio, "Mcp_Foglio", QStringLiteral("&Foglio Cli."), nessuno, nullptr);
    connect(Mcp_Foglio, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        ApriFoglioCliente(clienteSchermo(), QStringLiteral("FOGLIO EXCEL INESISTENTE"));
    });
    costruisciVoce(nullptr, Mcp_scheda, "Mcp_scheda", QStringLiteral("&Scheda Cli."), nessuno, nullptr);
    connect(Mcp_scheda, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        ApriSchedaCliente(clienteSchermo());
    });

    Mcp_Stampe = sottomenu("Mcp_Stampe", QStringLiteral("S&tampe..."));
    costruisciVoce(Mcp_Stampe, Mcp_stampa, "Mcp_stampa", QStringLiteral("&Stampa personalizzazione"), nessuno,
                   nullptr);
    connect(Mcp_stampa, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        StampaPersonalizzazione();
    });
    costruisciVoce(Mcp_Stampe, Mcp_VarSaldo, "Mcp_VarSaldo", QStringLiteral("&Stampa Mandati nei limiti"),
                   nessuno, nullptr);
    connect(Mcp_VarSaldo, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        StampaMandatiNeiLimiti();
    });
    costruisciVoce(Mcp_Stampe, Mcp_ExpExcel, "Mcp_ExpExcel", QStringLiteral("&Esporta su Excel"), nessuno,
                   &CkPersCl::EsportaExcel);

    Mcp_Varie = sottomenu("Mcp_Varie", QStringLiteral("&Varie..."));
    costruisciVoce(Mcp_Varie, Mcp_appuntamento, "Mcp_appuntamento", QStringLiteral("Imposta &Appuntamento"),
                   QKeySequence(Qt::Key_F6), nullptr);
    connect(Mcp_appuntamento, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        if (gCodCliente > 0) ApriElencoAppuntamenti(this);
    });
    costruisciVoce(Mcp_Varie, Mcp_Azione, "Mcp_Azione", QStringLiteral("Imposta &Intervento"),
                   QKeySequence(Qt::Key_F8), nullptr);
    connect(Mcp_Azione, &QAction::triggered, this, [this] {
        // For the client the boxes show.
        if (!clienteDelBox() || gCodCliente <= 0) return;
        MostraModale(Schermo::InsAzion, this);
    });
    costruisciVoce(Mcp_Varie, Mcp_GesCli, "Mcp_GesCli", QStringLiteral("&Gestione Anagrafica"),
                   QKeySequence(Qt::Key_F9), nullptr);
    connect(Mcp_GesCli, &QAction::triggered, this, [this] {
        // An empty code box opens the record with no client: the user types a code or creates one.
        if (!clienteDelBox()) return;
        MostraModale(Schermo::GesCliC, this);
    });
    f3 = separatore(Mcp_Varie, "f3");
    costruisciVoce(Mcp_Varie, Mcp_sitxcli, "Mcp_sitxcli", QStringLiteral("Si&tuazione cliente"),
                   QKeySequence(Qt::Key_F11), nullptr);
    connect(Mcp_sitxcli, &QAction::triggered, this, [this] {
        if (!clienteDelBox() || gCodCliente == 0) return;
        // The situation values the check's own extract, lent with its stamp.
        PassaggioSitCliente p = PassaggioDelCliente(clienteSchermo());
        if (!p.tabMovTemp.isEmpty()) {
            p.dataDal = mDataDal;
            p.dataAl = mDataAl;
        }
        ApriSitCliente(p, this);
    });
    separatore(Mcp_Varie, "f4");
    costruisciVoce(Mcp_Varie, Mcp_imposta, "Mcp_imposta", QStringLiteral("Imposta pers. &Cliente"),
                   QKeySequence(Qt::Key_F12), nullptr);
    connect(Mcp_imposta, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        if (gCodCliente == 0) return;
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        QMdiArea *area = sub ? sub->mdiArea() : nullptr;
        // One limits editor at a time, as one screen of the program: its grids live in one work
        // table, which a second editor would empty under the first. The open one comes forward, on
        // its own client and with what was typed in it.
        if (PortaAvantiEditoreLimiti(area)) return;
        gDataDal = mDataDal;
        gDataAl = mDataAl;
        // A second start screen beside the check, not over it.
        Schermata *s = Schermi().crea(Schermo::PersPort);
        s->setAttribute(Qt::WA_DeleteOnClose);
        if (area) area->addSubWindow(s);
        s->show();
    });
    costruisciVoce(Mcp_Varie, Mcp_Cancel, "Mcp_Cancel", QStringLiteral("&Cancella pers. cliente"), nessuno,
                   nullptr);
    connect(Mcp_Cancel, &QAction::triggered, this, [this] {
        if (!clienteDelBox()) return;
        CancellaPersonalizzazione();
    });

    Mcp_utilita = sottomenu("Mcp_utilita", QStringLiteral("&Utilità..."));
    costruisciVoce(Mcp_utilita, Mcp_param, "Mcp_param", QStringLiteral("&Parameti"), QKeySequence(Qt::Key_F5),
                   &CkPersCl::ApriParametri);
    costruisciVoce(Mcp_utilita, Mcp_Autom, "Mcp_Autom", QStringLiteral("&Analizza automaticamente"), nessuno,
                   &CkPersCl::ApriAnalisiAutomatica);
    costruisciVoce(Mcp_utilita, Mcp_Alloc, "Mcp_Alloc", QStringLiteral("Esponi &Allocation"),
                   QKeySequence(Qt::CTRL | Qt::Key_A), &CkPersCl::EsponiAllocation);
    separatore(Mcp_utilita, "ft");
    costruisciVoce(Mcp_utilita, Mcp_ModScVarz, "Mcp_ModScVarz", QStringLiteral("% Scostamento &Varianza"),
                   nessuno, &CkPersCl::ApriScostamentoVarianza);
    costruisciVoce(Mcp_utilita, Mcp_ModScSaldo, "Mcp_ModScSaldo", QStringLiteral("% Scostamento &Saldo"),
                   nessuno, &CkPersCl::ApriScostamentoSaldo);
    fte = separatore(Mcp_utilita, "fte");
    costruisciVoce(Mcp_utilita, Mcp_TipEc, "Mcp_TipEc", QStringLiteral("&Tipo Elenco Controllo"), nessuno,
                   nullptr);
    connect(Mcp_TipEc, &QAction::triggered, this, [this] {
        gParametro = 4;
        MostraModale(Schermo::GesTipEC, this);
        if (gParametro <= 0) return;
        gParametro = 0;
        setWindowTitle(QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: ") + gTipoEC[4]);
        gCodCliente = clienteSchermo().codice;
        if (gCodCliente <= 0) return;
        // The client again under the new list type.
        AnalizzaCliente(QLatin1Char('='));
    });
    costruisciVoce(Mcp_utilita, Mcp_TipEcSS, "Mcp_TipEcSS", QStringLiteral("&Tipo Elenco Sc. Saldo"), nessuno,
                   nullptr);
    connect(Mcp_TipEcSS, &QAction::triggered, this, [this] {
        gParametro = 5;
        MostraModale(Schermo::GesTipEC, this);
    });
    separatore(Mcp_utilita, "fu");
    costruisciVoce(Mcp_utilita, Mcp_color, "Mcp_color", QStringLiteral("&Colori MIN% e MAX%"), nessuno,
                   &CkPersCl::ApriColori);
    separatore(Mcp_utilita, "fcl");
    Mcp_BaseRecenti = sottomenu("Mcp_BaseRecenti", QStringLiteral("&Mandati recenti"), Mcp_utilita);
    costruisciVoce(Mcp_BaseRecenti, Mcp_DefGG, "Mcp_DefGG", QStringLiteral("&Definizione dei giorni"),
                   nessuno, &CkPersCl::ApriGiorni);
    costruisciVoce(Mcp_BaseRecenti, Mcp_Sfondo, "Mcp_Sfondo", QStringLiteral("&Sfondo Mandati recenti"),
                   nessuno, nullptr);
    connect(Mcp_Sfondo, &QAction::triggered, this, [this] {
        const QString colore = ScegliColore(this);
        if (vb::Trim(colore).isEmpty()) return;
        mColoreRecentiSfondo = colore;
        scriviChiave(QStringLiteral("CHKCOLORBACK"), colore);
        gCodCliente = clienteSchermo().codice;
        if (gCodCliente > 0) AnalizzaCliente(QLatin1Char('='));
    });
    costruisciVoce(Mcp_BaseRecenti, Mcp_testo, "Mcp_testo", QStringLiteral("&Testo Mandati recenti"), nessuno,
                   nullptr);
    connect(Mcp_testo, &QAction::triggered, this, [this] {
        const QString colore = ScegliColore(this);
        if (vb::Trim(colore).isEmpty()) return;
        mColoreRecentiTesto = colore;
        scriviChiave(QStringLiteral("CHKCOLORFORE"), colore);
        gCodCliente = clienteSchermo().codice;
        if (gCodCliente <= 0) return;
        PosizioneCliente();
        AnalizzaCliente(QLatin1Char('='));
    });
    costruisciVoce(nullptr, Mu_help, "Mu_help", QStringLiteral("&?"), nessuno, nullptr);
    connect(Mu_help, &QAction::triggered, this, [this] { MostraModale(Schermo::frmNivaro, this); });

    // The client list and the parameters act on no client typed in the box and leave it
    // unchecked: a code typed wrong does not hold them up (the list is where the right client is
    // picked). Nor does it hold up the about box.
    for (QAction *a : {Mcp_elenco, Mcp_param})
        SenzaClienteDigitato(a);
    FuoriDalCancello(Mu_help);
    // The client list is the look-up of the box: a pick there fills it; its print and its value
    // columns are of the whole list.
    FuoriDalCancello(PctGrdCli);

    // The balance-deviation items only serve the balance-deviation analysis.
    for (QAction *a : {Mcp_VarSaldo, Mcp_ModScVarz, Mcp_ModScSaldo, fte})
        a->setVisible(false);
}

void CkPersCl::MostraMenuCliente(bool mostra)
{
    for (QAction *a : {Mcp_Stampe->menuAction(), Mcp_Foglio, Mcp_scheda})
        a->setVisible(mostra);
    // The keys of a hidden menu's items must not act either.
    for (QAction *a : Mcp_Stampe->actions())
        a->setEnabled(mostra);
    // The client record also opens with no client, to create the book's first one: "Varie..."
    // keeps it when the items that need a client go.
    for (QAction *a : Mcp_Varie->actions()) {
        const bool senzaCliente = a == Mcp_GesCli;
        a->setVisible(mostra || senzaCliente);
        a->setEnabled(mostra || senzaCliente);
    }
    if (gCodClienteCmd > 0) {
        Mcp_sitxcli->setVisible(false);
        f3->setVisible(false);
    }
    if (!chkScSaldo->isChecked()) Mcp_VarSaldo->setVisible(false);
    QCoreApplication::processEvents();
}

void CkPersCl::Elenco()
{
    if (PctGrdCli->isVisible()) {
        CmdEsci_Click();
        return;
    }
    // The boxes go under the list unchecked: the client is picked there.
    mSaltaControllo = casellaConFuoco();
    MostraMenuCliente(false);
    mModelloClienti->refresh();
    mLarghezzaNecessaria = 12250;
    allargaPrincipale(12250);
    lbAllloc->setVisible(mEsponiAllocation);
    PctGrdCli->setGeometry(0, 0, corpo->width(), corpo->height());
    TDBGridCli->resize(std::max(0, PctGrdCli->width() - forms::twipsToPixels(60.0, this)),
                       std::max(0, PctGrdCli->height() - forms::twipsToPixels(460.0, this)));
    PctGrdCli->show();
    PctGrdCli->raise();
    posizionaEtichetteElenco();
    pctParam->hide();
    CmdEsci->setText(QStringLiteral("X"));
    if (mSaltaControllo) TDBGridCli->setFocus(Qt::OtherFocusReason);
}

void CkPersCl::EsponiAllocation()
{
    if (Mcp_Alloc->text() == QStringLiteral("Nascondi &Allocation")) {
        Mcp_Alloc->setText(QStringLiteral("Esponi &Allocation"));
        chkCheCK[3]->setChecked(false);
        chkCheCK[4]->setChecked(false);
        mEsponiAllocation = false;
    } else {
        Mcp_Alloc->setText(QStringLiteral("Nascondi &Allocation"));
        chkCheCK[3]->setChecked(true);
        chkCheCK[4]->setChecked(true);
        mEsponiAllocation = true;
    }
    CalcolaSomme();
    if (!PctGrdCli->isVisible()) {
        if (mLarghezzaNecessaria < gLarghezzaSchermo) allargaPrincipale(mLarghezzaNecessaria + 450);
    } else {
        lbAllloc->setVisible(mEsponiAllocation);
        TDBGridCli->update();
    }
    for (int c = 11; c <= 14; ++c)
        for (int g = 0; g < 2; ++g)
            TDBGrid1[std::size_t(g)]->setColumnVisible(c, mEsponiAllocation);
    PosizionaTitoli();
    DisponiGriglie();
    RielaboraCliente();
    scriviChiave(QStringLiteral("GestAlloc"), mEsponiAllocation ? QStringLiteral("S") : QStringLiteral("N"));
}

void CkPersCl::CancellaPersonalizzazione()
{
    if (gCodCliente == 0) return;
    const auto errore = [](const vb::Error &e) {
        forms::MsgBox(
            QStringLiteral("ERRORE NELLA CANCELLAZIONE DELLA PERSONALIZZAZIONE DEL CLIENTE %1\n%2: %3")
                .arg(gCodCliente)
                .arg(e.number())
                .arg(e.text()),
            forms::vbOKOnly + forms::vbCritical, kTitoloCancella);
    };
    // The limits the figures were analysed with, else those there as the user is asked; another
    // operator's change meanwhile is asked about.
    RecordLetto letti;
    try {
        letti = mClienteLimitiLetti == gCodCliente
                    ? mLimitiLetti
                    : personalizzazione::LimitiLettiCliente(gDbDati, gCodCliente);
    } catch (const vb::Error &e) {
        errore(e);
        return;
    }
    gMessaggio = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE ") +
                 QString::number(gCodCliente) + QStringLiteral(" - ") + clienteSchermo().nome;
    gRisposta = std::int16_t(forms::MsgBox(
        gMessaggio, forms::vbYesNo + forms::vbDefaultButton2 + forms::vbQuestion, kTitoloCancella));
    if (gRisposta != forms::vbYes) return;
    for (;;) {
        RecordLetto::Controllo c;
        try {
            c = check::CancellaPersonalizzazione(gDbWork, gDbDati, gCodCliente, letti);
        } catch (const vb::Error &e) {
            // Nothing was deleted: the client keeps his row and his limits.
            errore(e);
            return;
        }
        if (c.sostituito) {
            forms::MsgBox(personalizzazione::AvvisoLimitiSostituiti(gCodCliente, c.proprio),
                          forms::vbOKOnly + forms::vbCritical, kTitoloCancella);
            return;
        }
        if (c.stato != RecordLetto::Stato::Cambiato) break;
        if (c.proprio) {
            // The user's own limits, stored since the analysis by a screen of this program: they are
            // the client's personalisation he has just agreed to delete.
            letti = std::move(c.attuale);
            continue;
        }
        if (forms::MsgBox(personalizzazione::DomandaLimitiCambiati(
                              gCodCliente, letti, QStringLiteral("CANCELLO COMUNQUE?"), false),
                          forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                          kTitoloCancella) != forms::vbYes)
            return;
        letti = std::move(c.attuale);
    }
    mLimitiLetti = RecordLetto();
    mClienteLimitiLetti = 0;
    mCaricamento = true;
    Txt[1]->clear();
    Txt[2]->clear();
    mCaricamento = false;
    mModelloClienti->refresh();
    gCodCliente = 0;
    mClienteAnalizzato = 0;
    mPosizioneElenco = 0;
    LbRec[0]->setText(QStringLiteral("0"));
    ContaClienti();
    if (mModelloClienti->rowCount() > 0) TDBGridCli->setCurrentCell(0, 0);
    Picture1->hide();
    LbTitolo[2]->hide();
    MostraMenuCliente(false);
    fissaClienteSchermo(0);
}

void CkPersCl::EsportaExcel()
{
    if (!clienteDelBox() || gCodCliente <= 0) return;
    QList<QStringList> righe;
    try {
        righe = check::RigheEsportazioneControllo(gDbWork);
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA LETTURA DEI DATI DA ESPORTARE\n%1: %2")
                          .arg(e.number())
                          .arg(e.text()),
                      forms::vbOKOnly + forms::vbCritical);
        return;
    }
    if (righe.isEmpty()) return;
    const QString temp = CartellaPronta(CartellaLavoro::Temp);
    if (temp.isEmpty()) return;
    // The screen's client as read: the gate passed him, the write looks at his row again.
    check::ScriviEsportazioneControllo(gDbDati, clienteSchermo(), temp, righe);
    QCoreApplication::processEvents();
}

void CkPersCl::StampaPersonalizzazione()
{
    check::TestataControllo t;
    t.codice = Txt[1]->text();
    t.nome = Txt[2]->text();
    t.dal = check::TestoPeriodo(Txt[3]->text(), Txt[4]->text(), Txt[5]->text());
    t.al = check::TestoPeriodo(Txt[6]->text(), Txt[7]->text(), Txt[8]->text());
    t.nettoLordo = QString(mNettoLordo);
    for (std::size_t i = 0; i < t.totali.size(); ++i)
        t.totali[i] = mTCampo[i + 6];
    t.soloOltre = optMand[0]->isChecked();
    StampaRoutine(check::RoutinePersonalizzazione(t), this);
}

void CkPersCl::StampaMandatiNeiLimiti()
{
    // ChkVarSaldi as the analyses by balance deviation left it: nothing to stage.
    gFileReport = check::kFileMandatiNeiLimiti;
    gFormulaSelezione.clear();
    Gstampe(this);
}

void CkPersCl::StampaElencoClienti()
{
    StampaRoutine(check::RoutineElencoClienti(optCli[0]->isChecked(), opzioni().controllaSu, mCampoOrdine,
                                              mOrdineAscendente),
                  this);
}

} // namespace nivaro
