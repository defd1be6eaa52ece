/*
 * Builds the list half of a product screen, where products are searched by code or by description,
 * filtered, then handed back or opened in the detail panel. Focus drives it: eventFilter sees a
 * search box entered and runs the query through FiltraElenco, and sees it left and either loads
 * the current row's product or swaps the two boxes. Buttons, Enter and double paths through the
 * list meet in prendiRiga and premiRt, which leave the choice in the gCodiceScelto and
 * gDescrizioneScelta globals. The flags m_caricamento, m_uscita, m_griglia and m_dallaGriglia are
 * shared by these handlers and tell real user moves from focus and text changes the screen causes
 * itself. The product table must open in carica before the screen can show, and done closes it.
 */
#include "products/GesProd.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "products/ModelloProdotti.h"
#include "products/ModelloRipartizione.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/PassaggioProdotti.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

// Windows virtual-key codes, not Qt::Key values: tastiSchermo compares its codiceTasto with them.
constexpr int kTastoF9 = 120, kTastoCanc = 46;
// carica loads the column layout under this key and done saves it under the same one; if the two
// differed, the user's layout would not come back.
const QString kChiaveLayout = QStringLiteral("GesProd");

// The style hint lets Qt fall back on another typewriter face where Courier New is not installed.
QFont fisso()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

// Both panels are built before carica runs, because it also sets boxes of the detail (Cod2, Des2,
// TxtNC, chkVovovu). The key conditions read the widget pointers only when a key is pressed.
GesProd::GesProd(QWidget *parent) : Schermata(QStringLiteral("GesProd"), parent)
{
    setWindowTitle(QStringLiteral("GESTIONE PRODOTTI"));
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    costruisciElenco();
    costruisciDettaglio();
    impostaTasti();
    colonna->addWidget(Picture1);
    colonna->addWidget(Picture2);
    carica();
}

// Covers a screen destroyed without passing through done; after done the table is already closed
// and this does nothing.
GesProd::~GesProd()
{
    ChiudiMerci();
}

// Runs while m_caricamento still has its initial true, so nothing done to the search boxes here
// can start a query.
void GesProd::costruisciElenco()
{
    Picture1 = new QFrame(this);
    // The list's part: its boxes and checks find and filter the products, nothing to keep.
    SoloRicerca(Picture1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *colonna = new QVBoxLayout(Picture1);
    auto *alto = new QHBoxLayout;
    Lcod = new QLabel(QStringLiteral("Codice"), Picture1);
    Ldesc = new QLabel(QStringLiteral("Descriz."), Picture1);
    CodTab = new QLineEdit(Picture1);
    CodTab->setObjectName(QStringLiteral("CodTab"));
    DescTab = new QLineEdit(Picture1);
    DescTab->setObjectName(QStringLiteral("DescTab"));
    for (QLineEdit *box : {CodTab, DescTab}) {
        box->setFont(fisso());
        box->installEventFilter(this);
        // Each change of the text runs a new query. A hidden box is ignored, so clearing the one
        // not in use does not replace the list.
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (m_caricamento || box->isHidden()) return;
            FiltraElenco(box->text(), box == CodTab ? RicercaProdotti::Codice : RicercaProdotti::Descrizione);
        });
    }
    alto->addWidget(Lcod);
    alto->addWidget(Ldesc);
    alto->addWidget(CodTab);
    alto->addWidget(DescTab, 3);
    const QString testi[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&X SELEZIONA"),
                              QStringLiteral("&USCITA")};
    // The index is what premiRt receives: 0 confirms, 1 selects or opens the detail, 2 leaves.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(testi[i], Picture1);
        b->setObjectName(QStringLiteral("cmdRt%1").arg(i));
        // In a dialog Qt would otherwise let Enter press the button; here Enter belongs to the key
        // table.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { premiRt(i); });
        alto->addWidget(b);
        cmdRt[std::size_t(i)] = b;
    }
    impostaBottoneUscita(cmdRt[2]);
    alto->addStretch(1);
    chkClose = new QCheckBox(QStringLiteral("Chiusi"), Picture1);
    chkClose->setObjectName(QStringLiteral("chkClose"));
    Check1 = new QCheckBox(QStringLiteral("Gestione"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    alto->addWidget(chkClose);
    alto->addWidget(Check1);
    // Qt emits clicked for the user's click but not for setChecked, so ticks set by the code do
    // not run the query.
    connect(chkClose, &QCheckBox::clicked, this, [this] { interrogaFiltri(); });
    connect(Check1, &QCheckBox::clicked, this, [this](bool spunta) {
        if (m_caricamento) return;
        // Mode 1 is management, mode 0 is picking. The rows do not depend on it, so only the
        // buttons are worked out again.
        m_modo = spunta ? 1 : 0;
        AggiornaPulsanti();
    });

    frmDitta = new QGroupBox(QStringLiteral("Società"), Picture1);
    frmDitta->setObjectName(QStringLiteral("frmDitta"));
    auto *ditte = new QHBoxLayout(frmDitta);
    const QString nomi[2] = {QStringLiteral("Alliianz"), QStringLiteral("Vovovu")};
    for (int i = 0; i < 2; ++i) {
        auto *c = new QCheckBox(nomi[i], frmDitta);
        c->setObjectName(QStringLiteral("chkDitta%1").arg(i));
        c->installEventFilter(this);
        connect(c, &QCheckBox::clicked, this, [this, i] { cliccaDitta(i); });
        ditte->addWidget(c);
        chkDitta[std::size_t(i)] = c;
    }
    cmdDitta = new QPushButton(QStringLiteral("&Cambia"), frmDitta);
    cmdDitta->setObjectName(QStringLiteral("cmdDitta"));
    cmdDitta->setAutoDefault(false);
    cmdDitta->installEventFilter(this);
    connect(cmdDitta, &QPushButton::clicked, this, &GesProd::cambiaDitta);
    ditte->addWidget(cmdDitta);
    alto->addWidget(frmDitta);

    cmdExcel = new QPushButton(QStringLiteral("XLS"), Picture1);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco in Excel"));
    cmdExcel->setAutoDefault(false);
    cmdExcel->installEventFilter(this);
    connect(cmdExcel, &QPushButton::clicked, this,
            [this] { EsportaExcel(*TDBGrid2, QStringLiteral("Prodotti")); });
    alto->addWidget(cmdExcel);
    for (QCheckBox *c : {chkClose, Check1})
        c->installEventFilter(this);
    colonna->addLayout(alto);

    TDBGrid2 = new grid::DataGrid(Picture1);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    // Two names for one model: the public dataProd and the private m_modello.
    m_modello = dataProd = new ModelloProdotti(this);
    TDBGrid2->setModel(m_modello);
    // The focus is held by the inner view, not by the DataGrid around it, so the filter and every
    // focus comparison use splitView(0).
    TDBGrid2->splitView(0)->installEventFilter(this);
    connect(TDBGrid2, &grid::DataGrid::activated, this, [this](int riga, int colonna) {
        if (riga >= 0) TDBGrid2->setCurrentCell(riga, std::max(0, colonna));
        prendiRiga();
    });
    connect(TDBGrid2, &grid::DataGrid::headerClicked, this, &GesProd::intestazione);
    colonna->addWidget(TDBGrid2, 1);
}

// Puts the screen in its starting state from the settings of StatoGesProd. It runs no query: the
// first one comes when showEvent gives a search box the focus.
void GesProd::carica()
{
    const ImpostazioniProdotti &stato = StatoGesProd();
    // The action number carries two choices: odd means management, and 2 or 3 means going straight
    // to the product. So 3 gives mode 1 and direct, 2 gives mode 0 and direct, 1 gives mode 1 with
    // the plain list.
    m_modo = stato.azione % 2;
    m_diretto = stato.azione == 2 || stato.azione == 3;
    m_direttoFatto = false;
    // Cleared before the table is opened, so a failed opening cannot leave an earlier choice for
    // the caller to read.
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    gParametro = 0;
    // On this early return m_caricamento stays true, which keeps the box handlers quiet, and
    // showEvent then closes the screen.
    if (!ApriMerci()) return;

    m_caricamento = true;
    impostaDimensioneMinima(kMinLarghezza, kMinAltezza);
    StatoGesProd().cambiato = true;
    m_ordine = {};
    m_uscita = false;
    m_griglia = false;
    Check1->setChecked(m_modo == 1);
    chkClose->setChecked(stato.ancheClose == 1);
    TxtNC->hide();
    gRispostaConferma = 0;

    Picture1->show();
    Picture2->hide();
    cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
    cmdRt[0]->hide();
    cmdRt[1]->hide();
    cmdRt[2]->show();

    // The company filter appears under this profile alone. Elsewhere the group is hidden with the
    // first company ticked and the second not.
    const bool rud = gFinanziaria == QStringLiteral("RUD");
    chkDitta[0]->setChecked(true);
    chkDitta[1]->setChecked(rud);
    cmdDitta->hide();
    frmDitta->setVisible(rud);
    chkVovovu->setVisible(rud);

    CaricaLayoutTdb(*TDBGrid2, kChiaveLayout, 0);
    caricaListeDettaglio();
    m_percSpesePredefinita = vb::SingleOrZero(
        NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("PercCommissioni"))));

    // Used when the table cannot tell its field sizes. The description is also capped: a field of
    // 100 gives 70, one of 50 gives 50. If only the second read fails, the code keeps the size
    // already read.
    int lenCodice = 15, lenDescrizione = 70;
    try {
        lenCodice = m_merci.fieldInfo(QStringLiteral("Codice")).size;
        lenDescrizione = std::min(70, m_merci.fieldInfo(QStringLiteral("Descrizione")).size);
    } catch (const dao::Error &) {
        // The designed sizes stand.
    }
    CodTab->setMaxLength(lenCodice);
    Cod2->setMaxLength(lenCodice);
    TxtNC->setMaxLength(lenCodice);
    DescTab->setMaxLength(lenDescrizione);
    Des2->setMaxLength(lenDescrizione);
    // 120 twips for each character plus 120 of margin: a code of 15 characters takes 1920 twips.
    CodTab->setFixedWidth(forms::twipsToPixels(120.0 * lenCodice + 120, this));
    Cod2->setFixedWidth(CodTab->width());
    // As wide as the longest description where the screen has room, narrower on a small one.
    const int descrizione = forms::twipsToPixels(120.0 * lenDescrizione + 140, this);
    DescTab->setMaximumWidth(descrizione);
    DescTab->setMinimumWidth(std::min(descrizione, CodTab->width()));
    PulisciDettaglio();

    // A description left in the settings opens the description search; otherwise the code search
    // is shown.
    Lcod->setVisible(stato.desProd.trimmed().isEmpty());
    CodTab->setVisible(stato.desProd.trimmed().isEmpty());
    // isVisibleTo answers for the box within its panel. Plain isVisible would be false here, as
    // the window is not on screen yet.
    Ldesc->setVisible(!CodTab->isVisibleTo(Picture1));
    DescTab->setVisible(!CodTab->isVisibleTo(Picture1));
    // Set while m_caricamento is still true, so filling the box starts no query.
    CodTab->setText(CodTab->isVisibleTo(Picture1) ? stato.codProd : QString());
    DescTab->setText(CodTab->isVisibleTo(Picture1) ? QString() : stato.desProd);
    m_caricamento = false;
}

int GesProd::azione() const
{
    return StatoGesProd().azione;
}

// Repeats for a screen already built what carica derives from the action number. The loading flag
// goes back to its earlier value rather than to false, since after a failed opening it must stay
// true.
void GesProd::impostaAzione(int azione)
{
    StatoGesProd().azione = azione;
    m_modo = azione % 2;
    m_diretto = azione == 2 || azione == 3;
    const bool prima = m_caricamento;
    m_caricamento = true;
    Check1->setChecked(m_modo == 1);
    m_caricamento = prima;
}

// Tries until the table opens or the user declines to retry. A failure in setIndex closes the
// table again, so it is left open only when this returns true, which is what caricata relies on.
bool GesProd::ApriMerci()
{
    for (;;) {
        try {
            m_merci = gDbDati.openRecordset(QStringLiteral("TabProdotti"), dao::RecordsetType::Table);
            m_merci.setIndex(QStringLiteral("primaria"));
            return true;
        } catch (const dao::Error &e) {
            m_merci.close();
            const int r = MostraAvviso({e.text(), vb::vbExclamation + vb::vbRetryCancel,
                                        QStringLiteral("ERRORE IN APERTURA ARCHIVIO PRODOTTI")});
            if (r != vb::vbRetry) return false;
        }
    }
}

void GesProd::ChiudiMerci()
{
    if (m_merci.isOpen()) m_merci.close();
}

// Relative to this window, so the answer stays the same while the window itself is hidden.
bool GesProd::inDettaglio() const
{
    return Picture2->isVisibleTo(this);
}

// Only the first show does the work below: it records the list's size and gives the focus to the
// search box, which sets off the first query through eventFilter.
void GesProd::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    if (!caricata()) {
        // Deferred to the event loop, so the dialog is not closed in the middle of its own show
        // event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (m_dimensioneElenco.isEmpty()) m_dimensioneElenco = size();
    if (Picture1->isVisible()) casellaVisibile()->setFocus(Qt::OtherFocusReason);
}

void GesProd::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    if (m_caricamento || !isVisible()) return;
    // Sizes taken while the detail is open are left out, so this member keeps describing the list
    // view.
    if (!inDettaglio()) m_dimensioneElenco = size();
}

// Accepting and rejecting both arrive here. If the closing is refused, nothing has been touched
// yet and the screen goes on with its table open. A layout that cannot be saved gives a message
// but does not stop the closing.
void GesProd::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    ChiudiMerci();
    try {
        SalvaLayoutTdb(*TDBGrid2, kChiaveLayout, 0);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, windowTitle()});
    }
    StatoGesProd().modo = m_modo;
    Schermata::done(risultato);
}

// Tests the box's own hidden state, so it gives the right box even when the window or the list
// panel is not on screen.
QLineEdit *GesProd::casellaVisibile() const
{
    return CodTab->isHidden() ? DescTab : CodTab;
}

// Runs the search and refreshes the buttons. Text and kind are kept for rieseguiElenco, which
// repeats the search after a change of order, while the filters are read from the tick boxes each
// time.
void GesProd::FiltraElenco(const QString &testo, RicercaProdotti ricerca)
{
    m_testo = testo;
    m_ricerca = ricerca;
    FiltriProdotti f;
    f.testo = testo;
    f.ricerca = ricerca;
    f.chiusi = chkClose->isChecked();
    f.profiloRud = gFinanziaria == QStringLiteral("RUD");
    f.alliianz = chkDitta[0]->isChecked();
    f.vovovu = chkDitta[1]->isChecked();
    try {
        m_modello->apri(gDbDati, ComponiElencoProdotti(f, m_ordine));
        // premiRt and casellaLasciata act on the current row, so the first one is made current.
        // The column is kept, and a negative one becomes 0.
        if (m_modello->rowCount() > 0) TDBGrid2->setCurrentCell(0, std::max(0, TDBGrid2->col()));
    } catch (const dao::Error &e) {
        // The list is empty now: no row may look like an answer to this search.
        MostraAvviso({QStringLiteral("ERRORE NELLA RICERCA DEI PRODOTTI") + QChar(10) + e.text(),
                      vb::vbExclamation, windowTitle()});
    }
    AggiornaPulsanti();
}

void GesProd::rieseguiElenco()
{
    FiltraElenco(m_testo, m_ricerca);
}

void GesProd::interrogaFiltri()
{
    if (m_caricamento) return;
    FiltraElenco(CodTab->text(), RicercaProdotti::Codice);
}

// The choice is made by the free function of the same name, which needs the nivaro:: prefix
// because this method hides it. It works from the row count, the kind of search, the typed text
// and the mode. m_diretto can only be switched off here, never on.
void GesProd::AggiornaPulsanti()
{
    const RicercaProdotti ricerca =
        CodTab->isHidden() ? RicercaProdotti::Descrizione : RicercaProdotti::Codice;
    const PulsantiProdotti p = nivaro::AggiornaPulsanti(m_modello->rowCount(), ricerca,
                                                        vb::RTrim(casellaVisibile()->text()), m_modo);
    m_nuovo = p.nuovo;
    if (!p.tieniDiretto) m_diretto = false;
    cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[0]->setVisible(p.conferma);
    // With no caption the button is hidden and keeps its old text, which does not matter until it
    // is shown again.
    if (!p.secondo.isEmpty()) cmdRt[1]->setText(p.secondo);
    cmdRt[1]->setVisible(!p.secondo.isEmpty());
    cmdRt[2]->show();
    Check1->setVisible(p.gestione);
}

// Called when a search box takes the focus: it makes that box the only one shown, clears the leave
// flags and runs its search.
void GesProd::casellaEntrata(QLineEdit *box)
{
    const bool codice = box == CodTab;
    (codice ? Lcod : Ldesc)->show();
    (codice ? Ldesc : Lcod)->hide();
    (codice ? DescTab : CodTab)->hide();
    m_griglia = false;
    m_uscita = false;
    m_caricamento = false;
    SelezionaTesto(box);
    FiltraElenco(box->text(), codice ? RicercaProdotti::Codice : RicercaProdotti::Descrizione);
    // Tested after the search, because AggiornaPulsanti may just have cleared m_diretto according
    // to what was found. m_direttoFatto is set before going on, so returning to the box later does
    // not open the detail again.
    if (!codice || !m_diretto || m_direttoFatto) return;
    m_direttoFatto = true;
    if (vb::Trim(CodTab->text()).isEmpty()) {
        m_diretto = false;
        return;
    }
    // Exactly one product begins with the code asked for: its detail opens at once.
    premiRt(1);
}

// Leaving a box has three outcomes. Going to the list or to one of the list's controls by mouse
// does nothing more; a box with text loads the current row's product without opening the detail;
// an empty box gives way to the other search.
void GesProd::casellaLasciata(QLineEdit *box, QWidget *verso, Qt::FocusReason motivo)
{
    // Qt moves the focus before it delivers the mouse press, so the m_uscita that eventFilter sets
    // on the press would come too late for this leave.
    if (motivo == Qt::MouseFocusReason && verso) {
        if (verso == TDBGrid2->splitView(0)) return;
        for (QWidget *w : {static_cast<QWidget *>(cmdRt[0]), static_cast<QWidget *>(cmdRt[1]),
                           static_cast<QWidget *>(cmdRt[2]), static_cast<QWidget *>(cmdExcel),
                           static_cast<QWidget *>(chkClose), static_cast<QWidget *>(Check1),
                           static_cast<QWidget *>(chkDitta[0]), static_cast<QWidget *>(chkDitta[1]),
                           static_cast<QWidget *>(cmdDitta)})
            if (verso == w) m_uscita = true;
    }
    if (m_uscita || m_griglia || !Picture1->isVisible() || box->isHidden()) return;
    if (verso == TDBGrid2->splitView(0)) return;
    if (!vb::Trim(box->text()).isEmpty()) {
        CaricaProdotto(m_modello->codice(TDBGrid2->row()));
        return;
    }
    // Leaving an empty box switches between the code and the description search.
    const bool codice = box == CodTab;
    QLineEdit *altra = codice ? DescTab : CodTab;
    m_caricamento = true;
    altra->clear();
    m_caricamento = false;
    // One box at a time: the two side by side would widen the window past the screen.
    box->hide();
    (codice ? Lcod : Ldesc)->hide();
    (codice ? Ldesc : Lcod)->show();
    altra->show();
    // Deferred because a focus change is still under way. When the focus arrives, casellaEntrata
    // runs the search of the other box.
    QTimer::singleShot(0, altra, [altra] { altra->setFocus(Qt::OtherFocusReason); });
}

// Leaves the result in the two globals and then closes or opens the detail. They are emptied
// first, so leaving with index 2 returns just the typed code, if the code box is the one shown,
// and no description.
void GesProd::premiRt(int indice)
{
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    if (!CodTab->isHidden()) gCodiceScelto = vb::RTrim(CodTab->text());
    if (indice == 2) {
        accept();
        return;
    }
    // A mouse click has already taken the focus from the list, which m_dallaGriglia remembers; a
    // press that moves no focus finds it still there. The flag is used once and reset.
    const bool dallaGriglia = m_dallaGriglia || TDBGrid2->splitView(0)->hasFocus();
    m_dallaGriglia = false;
    // The caption is the button's state: grigliaEntrata, prendiRiga, AggiornaPulsanti and
    // eventFilter change it, and this comparison decides on it. A change of wording, the ampersand
    // included, must be made in all of them.
    if (indice == 1 && cmdRt[1]->text() == QStringLiteral("&X SELEZIONA")) {
        // Picking, the press that comes from the list chooses its row; from the boxes it goes
        // into the list.
        if (m_modo == 0 && dallaGriglia && !m_modello->codice(TDBGrid2->row()).isEmpty()) {
            prendiRiga();
            return;
        }
        TDBGrid2->splitView(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The current row wins over the typed text, which serves only when no row gives a code. Typing
    // AB with AB12 on the current row loads AB12.
    QString codice = m_modello->codice(TDBGrid2->row());
    if (codice.isEmpty()) codice = vb::Trim(CodTab->text());
    CaricaProdotto(codice);
    const QString trovato = m_prodotto ? m_prodotto->codice : QString();
    // The code of the loaded product, or the typed one when no product is loaded.
    gCodiceScelto = !vb::Trim(trovato).isEmpty() ? trovato : vb::Trim(CodTab->text());
    gDescrizioneScelta = m_prodotto ? m_prodotto->descrizione : QString();
    if (indice == 0) {
        accept();
        return;
    }
    entraDettaglio();
}

// An empty list cannot hold the focus: it goes back to the search box before m_griglia is set.
void GesProd::grigliaEntrata()
{
    if (m_modello->rowCount() == 0) {
        casellaVisibile()->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_griglia = true;
    // Picking, the button keeps choosing: from the list it takes the row.
    if (m_modo != 0) cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
}

// Takes the current row: picking confirms it and closes the screen, management opens its detail.
// Without a code on the row nothing happens.
void GesProd::prendiRiga()
{
    const QString codice = m_modello->codice(TDBGrid2->row());
    if (codice.isEmpty()) return;
    // Without the flag, writing the code into a visible CodTab would run a new search and make row
    // 0 current before premiRt reads the chosen row.
    m_caricamento = true;
    CodTab->setText(codice);
    gCodiceScelto = codice;
    m_caricamento = false;
    if (m_modo == 0) {
        premiRt(0);
        return;
    }
    // With the other caption premiRt(1) would only put the focus back in the list instead of
    // opening the detail.
    cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
    premiRt(1);
}

// m_griglia is set first so that a search box left meanwhile neither loads a product nor swaps.
// The query is repeated only if CambiaOrdine reports a new order.
void GesProd::intestazione(int colonna, Qt::MouseButton bottone)
{
    m_griglia = true;
    if (!CambiaOrdine(m_ordine, colonna, bottone == Qt::LeftButton)) return;
    rieseguiElenco();
}

// Keeps at least one company ticked. From both ticked, clearing one leaves a count of 1, shows the
// swap button and searches again; clearing the last gives 0, so it is ticked back and the list
// stays as it is.
void GesProd::cliccaDitta(int indice)
{
    if (m_caricamento) return;
    const int spuntate = int(chkDitta[0]->isChecked()) + int(chkDitta[1]->isChecked());
    if (spuntate == 0) {
        chkDitta[std::size_t(indice)]->setChecked(true);
        return;
    }
    cmdDitta->setVisible(spuntate == 1);
    interrogaFiltri();
}

// Moves the tick to the other company, (on, off) becoming (off, on). It expects exactly one
// ticked, which is when cliccaDitta shows the button.
void GesProd::cambiaDitta()
{
    m_caricamento = true;
    const bool prima = chkDitta[0]->isChecked();
    chkDitta[0]->setChecked(!prima);
    chkDitta[1]->setChecked(prima);
    m_caricamento = false;
    interrogaFiltri();
}

void GesProd::NormalizzaFinanziaria()
{
    try {
        // Lives inside the try block, so it is destroyed before the catch shows its message.
        forms::Hourglass clessidra;
        nivaro::NormalizzaFinanziaria(gDbDati);
    } catch (const dao::Error &e) {
        MostraAvviso(
            {QStringLiteral("AGGIORNAMENTO DELLE SOCIETÀ NON RIUSCITO: NESSUN PRODOTTO È STATO CAMBIATO") +
                 QChar(10) + e.text(),
             vb::vbExclamation, windowTitle()});
    }
}

// Registers keys with conditions that are tested at the press, from the focus at that moment.
// Conditions may overlap: the last Enter entry also holds in the detail, whose own Enter is added
// before it, so the order of the entries matters.
void GesProd::impostaTasti()
{
    // Whatever has the focus, but for the two grids: the list's Enter picks its row, the split
    // grid and its cell editor keep their keys (Delete takes out a split row).
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto inLista = [this] { return QApplication::focusWidget() == TDBGrid2->splitView(0); };
    // The cell editor is a child of the view, hence the ancestor test besides the direct one.
    const auto inRipartizione = [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return fuoco && (fuoco == TDBGrid1->splitView(0) || TDBGrid1->splitView(0)->isAncestorOf(fuoco));
    };
    t.aggiungi(kTastoInvio, QStringLiteral("l'elenco dei prodotti"), inLista, [this] { prendiRiga(); });
    t.aggiungi(
        kTastoCanc, QStringLiteral("la ripartizione"),
        [this] { return QApplication::focusWidget() == TDBGrid1->splitView(0) && !TDBGrid1->isEditing(); },
        [this] { Data1->elimina(TDBGrid1->row()); });
    // The two conditions are captured by copy, because the stored lambdas run long after this
    // method has returned.
    const auto fuoriGriglie = [inLista, inRipartizione] { return !inLista() && !inRipartizione(); };
    // By the detail box entered last, from its buttons and lists too.
    const auto inDettaglio = [this, fuoriGriglie] { return fuoriGriglie() && campoCorrente() > 0; };
    const QString dettaglio = QStringLiteral("una casella del dettaglio entrata per ultima");
    t.aggiungi(kTastoInvio, dettaglio, inDettaglio, [this] { spostaCampo(1); });
    t.aggiungi(kTastoGiu, dettaglio, inDettaglio, [this] { spostaCampo(1); });
    t.aggiungi(kTastoSu, dettaglio, inDettaglio, [this] { spostaCampo(-1); });
    // The box's own lookup, where it has one.
    t.aggiungi(kTastoF4, dettaglio, inDettaglio, [this] {
        if (CampoTesto *c = CampoTesto::di(Txt[std::size_t(campoCorrente())])) c->apriRicerca();
    });
    // Down and Up in a search box go on into the list, whose rows the arrows then walk.
    const auto versoLista = [this, fuoriGriglie] {
        // Rows are required because grigliaEntrata sends the focus straight back from an empty
        // list.
        QWidget *fuoco = QApplication::focusWidget();
        return fuoriGriglie() && campoCorrente() <= 0 && (fuoco == CodTab || fuoco == DescTab) &&
               Picture1->isVisible() && m_modello->rowCount() > 0;
    };
    for (const int tasto : {kTastoGiu, kTastoSu})
        t.aggiungi(tasto, QStringLiteral("una casella di ricerca con prodotti elencati"), versoLista,
                   [this] { TDBGrid2->splitView(0)->setFocus(Qt::TabFocusReason); });
    // Elsewhere Enter is Tab, from a button too.
    t.aggiungi(kTastoInvio, QStringLiteral("fuori dalle griglie"), fuoriGriglie, [this] {
        QWidget *fuoco = QApplication::focusWidget();
        ProssimoCampo(fuoco ? fuoco : this);
    });
}

// Handles what the key table cannot express: F9 and the capitals of the search boxes. Keys pressed
// in either grid or its cell editor are left alone.
bool GesProd::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (fuoco && (fuoco == TDBGrid2->splitView(0) || fuoco == TDBGrid1->splitView(0) ||
                  TDBGrid1->splitView(0)->isAncestorOf(fuoco)))
        return false;
    // F9 with any Shift, Ctrl or Alt state, which the key table leaves out.
    if (codiceTasto == kTastoF9) {
        NormalizzaFinanziaria();
        return true;
    }
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    int carattere = CodiceCarattere(*evento);
    // Only plain a to z are converted; accented letters take the normal way. insert replaces the
    // selection, respects the maximum length and emits textChanged, so the search runs as for
    // ordinary typing.
    if (campoCorrente() <= 0 && (box == CodTab || box == DescTab) && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

// Watches the focus and mouse presses of the controls it is installed on and then passes each
// event to the base class, so the controls still get their normal handling.
bool GesProd::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // A change of window or an opening pop-up is not the user moving between controls. Treated
        // as one, it would repeat searches or swap the search boxes.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return Schermata::eventFilter(oggetto, evento);
        const bool grigliaOggetto = oggetto == TDBGrid2->splitView(0);
        if (tipo == QEvent::FocusIn) {
            if (oggetto == CodTab || oggetto == DescTab) m_dallaGriglia = false;
            if ((oggetto == CodTab || oggetto == DescTab) && !m_caricamento && Picture1->isVisible())
                casellaEntrata(static_cast<QLineEdit *>(oggetto));
            if (grigliaOggetto) grigliaEntrata();
            if (oggetto == Des2) SelezionaTesto(Des2);
            if (oggetto == Picture2) Des2->setFocus(Qt::OtherFocusReason);
            if (oggetto == TxtNC || oggetto == TDBGrid1->splitView(0)) m_uscita = false;
            for (int i = 1; i <= kCampiDettaglio; ++i)
                if (oggetto == Txt[std::size_t(i)] && !m_segnala) gParametro = 0;
        } else {
            // When a focus-out event arrives Qt has already recorded the new focus widget, so this
            // is where the focus is going; it is null when no widget of the application receives
            // it.
            QWidget *verso = QApplication::focusWidget();
            if (oggetto == CodTab || oggetto == DescTab)
                casellaLasciata(static_cast<QLineEdit *>(oggetto), verso, motivo);
            // The unit list's own pop-up is not leaving the box: its check would close the list.
            const bool nellaLista = verso && Combo3->view() && verso->window() == Combo3->view()->window();
            if (oggetto == Combo3 && !SenzaControllo(verso) && !nellaLista && inDettaglio())
                QTimer::singleShot(0, this, [this] {
                    if (inDettaglio()) controllaPeriodo();
                });
            if (oggetto == cmbCateg) categoriaLasciata();
            // Left without its press (Enter and Tab go on from it), it no longer comes from the list.
            if (oggetto == cmdRt[1]) m_dallaGriglia = false;
            // The cell's editor taking the focus is still the grid: a reload there would drop what
            // is being typed.
            if (oggetto == TDBGrid1->splitView(0) && !(verso && TDBGrid1->splitView(0)->isAncestorOf(verso)))
                ripartizioneLasciata();
            if (grigliaOggetto) {
                m_griglia = false;
                m_dallaGriglia = verso == cmdRt[1];
                // Leaving the grid for its own "&X RICERCA" keeps the caption the click acts on.
                if (verso != cmdRt[1]) cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
            }
        }
    }
    // The mark outlasts the press: entering a search box, TxtNC or the split grid clears it.
    if (tipo == QEvent::MouseButtonPress) {
        for (QObject *o : {static_cast<QObject *>(cmdRt[0]), static_cast<QObject *>(cmdRt[1]),
                           static_cast<QObject *>(cmdRt[2]), static_cast<QObject *>(cmdExcel),
                           static_cast<QObject *>(chkClose), static_cast<QObject *>(Check1),
                           static_cast<QObject *>(chkDitta[0]), static_cast<QObject *>(chkDitta[1]),
                           static_cast<QObject *>(cmdDitta), static_cast<QObject *>(CmdT[1])})
            if (oggetto == o) m_uscita = true;
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
