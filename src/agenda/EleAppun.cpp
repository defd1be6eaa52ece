/*
 * Lists the appointments of a period in a grid, for the one client in gCodCliente when the screen
 * is made or, if there is none, for all clients narrowed by province and locality.
 * CostruisciElenco gathers month strip, date boxes and ticks into a request for the engine;
 * OrdinaElenco then opens the grid's query in the chosen order, which export and print reuse.
 * m_inCaricamento keeps the screen's own changes from acting as the user's. Other screens are
 * reached through globals: a nonzero gDatiModificati on return leads to a new build, and closing
 * gives gCodCliente back its first value.
 */
#include "agenda/EleAppun.h"

#include "agenda/CercaCampoElenco.h"
#include "agenda/ModelloElencoAppuntamenti.h"
#include "agenda/StampaElencoAppuntamenti.h"
#include "agenda/engine/ElencoAppuntamenti.h"
#include "agenda/engine/EsportaElenco.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Strings.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"
#include "ui/SoloTab.h"
#include "ui/StatoCaselle.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace nivaro
{

namespace
{

// Never narrower than the filter rows: the month strip, the ticks and the two buttons at the right
// end (12100 twips) stay in view.
constexpr long kLarghezzaMinima = 12200;
constexpr long kAltezzaMinima = 4500;
constexpr long kLarghezzaIniziale = 12200;
constexpr long kAltezzaIniziale = 7200;
// The lowest filter control is a button starting at 800 twips and 340 high, so it ends at 1140;
// the grid begins 45 twips below it. A control added lower down needs this moved too.
constexpr int kCimaGriglia = 1185;
const QColor kMeseScelto(128, 255, 128);
const QColor kMeseLibero(224, 224, 224);

// The position in this list is also the index of the tick in chkQuali, of its cmdColor button, of
// its colour in m_impostazioni.colori and of the ini keys Colore0 to Colore3. Reordering the
// captions would attach saved colours to other ticks.
const char *const kSpunte[4] = {"Visite Periodiche", "Anche gli abbinati  (A)", "Appuntamenti        (S)",
                                "Anche quelli definiti"};

// One value shared by all screens of this class, built at the first call, so a panel installed
// before or after a screen is made applies to it alike.
EleAppun::PannelloAppuntamento &pannelloAppuntamento()
{
    static EleAppun::PannelloAppuntamento pannello;
    return pannello;
}

// Three roles are set since widgets differ in which one paints their background: Window for a
// label, Base for a text box, Button for a push button. A plain label does not fill its background
// by itself, hence autoFillBackground.
void coloraSfondo(QWidget *w, const QColor &colore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colore);
    p.setColor(QPalette::Base, colore);
    p.setColor(QPalette::Button, colore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The parent owns the label, so callers that need not change its text later may drop the pointer.
QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, int x, int y, int larghezza)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    forms::placeTwips(*l, x, y, larghezza, 285);
    return l;
}

} // namespace

// Replaces the panel for all screens of this class at once; an empty one makes apriPannello go
// back to ApriPannelloAppuntamento.
void EleAppun::ImpostaPannelloAppuntamento(PannelloAppuntamento pannello)
{
    pannelloAppuntamento() = std::move(pannello);
}

// The order counts: the controls must exist before carica fills them, and the caller's client must
// be noted first because carica sets gCodCliente to zero.
EleAppun::EleAppun(QWidget *parent) : Schermata(QStringLiteral("EleAppun"), parent), m_striscia(Oggi().day())
{
    setWindowTitle(QStringLiteral("GESTIONE APPUNTAMENTI"));
    // Its own boxes, checks and lists choose the period and what is listed: nothing to keep
    // there. The appointment's panel keeps what is typed on it.
    SoloRicerca(this);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    resize(forms::twipsToPixels(kLarghezzaIniziale, this), forms::twipsToPixels(kAltezzaIniziale, this));
    impostaDimensioneMinima(kLarghezzaMinima, kAltezzaMinima);
    m_clienteChiamante = gCodCliente;
    costruisci();
    impostaTasti();
    carica();
}

EleAppun::~EleAppun() = default;

void EleAppun::costruisci()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("barraMenu"));
    layout->setMenuBar(barraMenu);
    auto *base = new QWidget(this);
    base->setObjectName(QStringLiteral("pctBase"));
    layout->addWidget(base);

    etichetta(base, "lbDal", QStringLiteral("Dal"), 60, 90, 330);
    etichetta(base, "lbAl", QStringLiteral("al "), 2640, 90, 330);
    // The boxes are numbered by 3 * i + k + 1: 1 to 3 are day, month and year of the start, 4 to 6
    // those of the end. For the start cx runs 400, 800, 1200 and ends at 1840, where the > button
    // goes, with the arrows at 2140.
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? 400 : 2980;
        const int lunghezze[3] = {2, 2, 4};
        const int larghezze[3] = {380, 380, 620};
        int cx = x;
        for (int k = 0; k < 3; ++k) {
            const int n = 3 * i + k + 1;
            auto *t = new QLineEdit(base);
            t->setObjectName(QStringLiteral("Txt_%1").arg(n));
            t->setMaxLength(lunghezze[k]);
            forms::placeTwips(*t, cx, 60, larghezze[k], 315);
            CampoTesto::applica(t, Filtro::Cifre);
            Txt[std::size_t(n)] = t;
            cx += larghezze[k] + 20;
        }
        cmdData[std::size_t(i)] = new QPushButton(QStringLiteral(">"), base);
        cmdData[std::size_t(i)]->setObjectName(QStringLiteral("cmdData_%1").arg(i));
        forms::placeTwips(*cmdData[std::size_t(i)], cx, 60, 280, 315);
        SegnaSenzaControllo(cmdData[std::size_t(i)]);
        // A full year goes on to the next box, not to ">" (which Enter would press).
        SegnaSoloTab(cmdData[std::size_t(i)]);
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdDataClick(i); });
        for (int verso = 0; verso < 2; ++verso) {
            auto *b = new QToolButton(base);
            b->setObjectName(QStringLiteral("%1_%2").arg(verso == 0 ? "imgUp" : "imgDown").arg(i));
            b->setArrowType(verso == 0 ? Qt::UpArrow : Qt::DownArrow);
            // Without focus of their own the arrows leave the cursor in the box being edited, so
            // clicking one sets off no exit check; SpostaDataFiltro makes its own.
            b->setFocusPolicy(Qt::NoFocus);
            forms::placeTwips(*b, cx + 300, verso == 0 ? 30 : 195, 240, 165);
            connect(b, &QToolButton::clicked, this,
                    [this, i, verso] { SpostaDataFiltro(i, verso == 0 ? 1 : -1); });
            (verso == 0 ? imgUp : imgDown)[std::size_t(i)] = b;
        }
    }

    // Boxes 7 and 8 serve both modes: province and locality when all clients are listed, code and
    // name when there is one client. impostaModo sets their lengths and places to suit.
    lbCliCod = etichetta(base, "lbCliCod", QStringLiteral("Prov."), 5300, 90, 700);
    lbCliNom = etichetta(base, "lbCliNom", QStringLiteral("Località"), 6700, 90, 800);
    Txt[7] = new QLineEdit(base);
    Txt[8] = new QLineEdit(base);
    for (int n : {7, 8}) {
        Txt[std::size_t(n)]->setObjectName(QStringLiteral("Txt_%1").arg(n));
        CampoTesto::applica(Txt[std::size_t(n)], Filtro::Maiuscole);
    }
    cmdAna = new QPushButton(QStringLiteral("&DATI"), base);
    cmdAna->setObjectName(QStringLiteral("cmdAna"));
    SegnaSenzaControllo(cmdAna);
    forms::placeTwips(*cmdAna, 10300, 40, 900, 360);
    connect(cmdAna, &QPushButton::clicked, this, &EleAppun::datiCliente);

    // The event filter tells campoEntrato which box has the focus, and the exit check runs
    // campoLasciato. textEdited fires for typing but not for setText, so dates written by the code
    // do not push the focus along.
    for (int n = 1; n <= 8; ++n) {
        QLineEdit *t = Txt[std::size_t(n)];
        t->installEventFilter(this);
        CampoTesto::di(t)->impostaControlloUscita([this, n] { campoLasciato(n); });
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            if (!m_inCaricamento) AvanzaCampo(t);
        });
    }

    etichetta(base, "Label1", QStringLiteral("Mesi"), 60, 470, 500);
    for (int p = 1; p <= 12; ++p) {
        auto *l = new QLabel(base);
        l->setObjectName(QStringLiteral("lbMese_%1").arg(p));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        // A label has no click signal, so the press is caught in eventFilter. The labels stand 780
        // twips apart and are 760 wide: the twelfth starts at 9180 and ends at 9940.
        forms::placeTwips(*l, 600 + (p - 1) * 780, 450, 760, 285);
        l->installEventFilter(this);
        lbMese[std::size_t(p)] = l;
    }

    // Each tick and its colour button at least as wide as their captions in the screen's font; the
    // row and the two buttons at its right end move along.
    double x = 60;
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(QString::fromLatin1(kSpunte[i]), base);
        c->setObjectName(QStringLiteral("chkQuali_%1").arg(i));
        const double larga = std::max(2050.0, forms::pixelsToTwips(c->sizeHint().width(), this) + 30);
        forms::placeTwips(*c, x, 820, larga, 285);
        // clicked, unlike toggled, is not emitted by setChecked, so chkQualiClick can put a
        // refused tick back without being called again.
        connect(c, &QCheckBox::clicked, this, [this, i] { chkQualiClick(i); });
        chkQuali[std::size_t(i)] = c;
        auto *b = new QPushButton(QStringLiteral("colore"), base);
        b->setObjectName(QStringLiteral("cmdColor_%1").arg(i));
        const int margine = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const double largoB = std::max(
            560.0, forms::pixelsToTwips(b->fontMetrics().horizontalAdvance(b->text()) + 2 * margine, this));
        forms::placeTwips(*b, x + larga + 20, 800, largoB, 315);
        x += larga + 20 + largoB + 70;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdColorClick(i); });
        cmdColor[std::size_t(i)] = b;
    }
    const char *bottoni[2] = {"&USCITA", "&AGGIORNA"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(bottoni[i]), base);
        b->setObjectName(QStringLiteral("CmdR_%1").arg(i));
        // With all captions at their minimum each pair takes 2050 + 20 + 560 + 70 = 2700 twips, so
        // x ends at 60 + 4 * 2700 = 10860 and x + 140 is just 11000. Wider captions push both
        // buttons right, and the minimum width set below follows: here 11000 + 1100 + 100 = 12200.
        forms::placeTwips(*b, std::max(11000.0, x + 140), i == 0 ? 440 : 800, 1100, 340);
        CmdR[std::size_t(i)] = b;
    }
    // The exit alone leaves a box unchecked: "&AGGIORNA" builds on the dates the boxes show.
    SegnaSenzaControllo(CmdR[0]);
    impostaBottoneUscita(CmdR[0]);
    // Never narrower than the row of ticks and its buttons.
    impostaDimensioneMinima(std::max(kLarghezzaMinima, long(std::max(11000.0, x + 140) + 1100 + 100)),
                            kAltezzaMinima);
    connect(CmdR[0], &QPushButton::clicked, this, [this] { reject(); });
    // The build takes the boxes as they are, so wrong dates have to be refused before it starts.
    connect(CmdR[1], &QPushButton::clicked, this, [this] {
        if (filtroControllato()) CostruisciElenco();
    });

    // The state combo belongs to the entry panel; the states are read once, with the menu.
    cmbStato = new QComboBox(base);
    cmbStato->setObjectName(QStringLiteral("cmbStato"));
    cmbStato->hide();

    // costruisciGriglia finds its parent by the object name pctBase and costruisciMenu adds to
    // barraMenu, so both must already exist here.
    costruisciGriglia();
    costruisciMenu();
    costruisciPannelloColonne();
    costruisciPannello();
}

void EleAppun::costruisciGriglia()
{
    m_modello = new ModelloElencoAppuntamenti(this);
    // Given as a function, the test reads gParametro at the moment it is asked, not its value
    // while the grid is being made.
    m_modello->impostaSenzaColori([] { return gParametro > 0; });
    TDBGrid1 = new grid::DataGrid(findChild<QWidget *>(QStringLiteral("pctBase")));
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    // On a narrow screen the client's code and name on the left and the appointment's date and
    // time, reason and state on the right stay in view; the address and phones scroll between.
    using Col = ModelloElencoAppuntamenti;
    // The split of a column follows from its place in the model's enum: up to NOMINATIVO it goes
    // left, then in the middle until just before DATA, and from DATA on to the right. A new column
    // has to be inserted on the proper side of those two.
    std::vector<std::vector<int>> gruppi(3);
    for (int c = 0; c < Col::NumeroColonne; ++c)
        gruppi[c <= Col::NOMINATIVO ? 0 : c < Col::DATA ? 1 : 2].push_back(c);
    TDBGrid1->setSplits(gruppi, 1);
    collegaGriglia();
}

void EleAppun::costruisciMenu()
{
    Mu_Stampa = barraMenu->addAction(QStringLiteral("&Stampa"));
    Mu_Stampa->setObjectName(QStringLiteral("Mu_Stampa"));
    connect(Mu_Stampa, &QAction::triggered, this, &EleAppun::StampaElenco);
    Mu_expbase = barraMenu->addMenu(QStringLiteral("&Esporta.."));
    Mu_expbase->setObjectName(QStringLiteral("Mu_expbase"));
    // The index is the mode handed to esporta: 0 takes all the data, 1 the columns visible in the
    // grid.
    Mu_exp[0] = Mu_expbase->addAction(QStringLiteral("&Tutti i dati"));
    Mu_exp[1] = Mu_expbase->addAction(QStringLiteral("&Dati a Video"));
    for (int i = 0; i < 2; ++i) {
        Mu_exp[std::size_t(i)]->setObjectName(QStringLiteral("Mu_exp_%1").arg(i));
        connect(Mu_exp[std::size_t(i)], &QAction::triggered, this, [this, i] { esporta(i); });
    }
    Mu_agenda = barraMenu->addAction(QStringLiteral("&Agenda"));
    Mu_agenda->setObjectName(QStringLiteral("Mu_agenda"));
    connect(Mu_agenda, &QAction::triggered, this, [this] { apriAgenda(giornoAgenda()); });
    Mu_lay = barraMenu->addAction(QStringLiteral("&Layout"));
    Mu_lay->setObjectName(QStringLiteral("Mu_lay"));
    connect(Mu_lay, &QAction::triggered, this, &EleAppun::mostraColonne);
    Mu_new = barraMenu->addAction(QStringLiteral("&Nuovo"));
    Mu_new->setObjectName(QStringLiteral("Mu_new"));
    connect(Mu_new, &QAction::triggered, this, [this] { apriPannello(2); });

    MuS_Base = new QMenu(QStringLiteral("BaseS"), this);
    MuS_Base->setObjectName(QStringLiteral("MuS_Base"));
    MuA_Base = new QMenu(QStringLiteral("BaseA"), this);
    MuA_Base->setObjectName(QStringLiteral("MuA_Base"));
    // Connecting the menu rather than its actions keeps voceMenu working after caricaStati has
    // thrown the actions away and made new ones.
    connect(MuS_Base, &QMenu::triggered, this, &EleAppun::voceMenu);
    connect(MuA_Base, &QMenu::triggered, this, &EleAppun::voceMenu);
}

// Sets the screen up in a fixed order: archive, saved widths, settings and colours, states, month
// strip, then the mode and its period. With one client the list is built at the end; for all
// clients no build runs until the user asks for one.
void EleAppun::carica()
{
    gTipoPeriodo = kDataSemplice;
    gParametro = 0;
    if (!m_archivio.apri(gDbVisite, MostraAvviso)) {
        // The flag makes showEvent leave as soon as the screen appears and tells done that no
        // widths were loaded.
        gParametro = 9;
        m_caricamentoFallito = true;
        return;
    }
    // This and the ini prefix below read gCodCliente while it still tells the mode; further down
    // it is zeroed.
    impostaPiazzamento(gCodCliente >= 1 ? Piazzamento::Centrata : Piazzamento::SottoChiamante);
    // One saved width per column, whichever split shows it.
    for (int s = 0; s < TDBGrid1->splitCount(); ++s)
        CaricaLayoutTdb(*TDBGrid1, QStringLiteral("EleAppun"), s);

    m_oggi = Oggi().day();
    m_rigaScelta.giorno = m_oggi;
    m_prefissoIni = PrefissoIni(gCodCliente != 0);
    // While this is true, ticks and SelezionaMesi start no build and typing does not move the
    // focus on.
    m_inCaricamento = true;
    PulisciCampi();

    m_impostazioni = LeggiImpostazioniElenco(gPathIni, m_prefissoIni);
    // The value 1 makes OrdinaElenco pass true to ClausolaOrdine, so it has to be in place before
    // the first call below.
    m_pulsanteOrdine = 1;
    coloraSpunte();
    apriLayout();

    caricaStati();

    m_striscia = StrisciaMesi(m_oggi);
    mostraMesi();

    // The table is emptied before OrdinaElenco opens the grid's query; a failure is shown and the
    // load goes on.
    try {
        gDbWork.execute(QStringLiteral("DELETE FROM WprtAppunt"), {}, true);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly, {}});
    }
    OrdinaElenco();

    gDataScelta = vb::Date(double(m_oggi));
    // From here m_clienteIniziale says whose list this is, and the global is free for the client
    // search, which returns its choice there.
    m_clienteIniziale = gCodCliente;
    gCodCliente = 0;
    impostaModo();

    // The period of the mode: a year around today for one client, this month and the next for all.
    const bool uno = m_clienteIniziale != 0;
    SelezionaMesi(uno ? 1 : 6);
    // Raised again because the call above lowered it; without this the second call would build the
    // list in the middle of the load.
    m_inCaricamento = true;
    m_estendiMesi = true;
    SelezionaMesi(uno ? 12 : 7);
    m_estendiMesi = false;
    m_inCaricamento = true;
    // The end day shown in the boxes seeds m_fine, which the first build passes on as
    // finePrecedente. A result of 0 means the boxes give no day, and m_fine is then left alone.
    const long fine = GiornoDaTripla(Txt[4]->text(), Txt[5]->text(), Txt[6]->text());
    if (fine != 0) m_fine = fine;

    if (!uno) {
        m_clienteScelto = 0;
        m_identitaCliente = 0;
        cmdAna->hide();
    } else {
        m_clienteScelto = m_clienteIniziale;
        m_identitaCliente = IdentitaCliente(gDbDati, m_clienteIniziale);
        m_rigaScelta.cliente = m_clienteIniziale;
        LeggiCliente(m_clienteIniziale, MostraAvviso);
        Txt[7]->setText(QString::number(m_clienteIniziale));
        Txt[8]->setText(gCliRagsoc);
        // The client does not change while the screen is open, so its code and name are locked;
        // disponibile also passes over disabled boxes when the keys move the focus.
        for (int n : {7, 8}) {
            Txt[std::size_t(n)]->setEnabled(false);
            QFont f = Txt[std::size_t(n)]->font();
            f.setBold(true);
            Txt[std::size_t(n)]->setFont(f);
        }
        cmdAna->show();
        CostruisciElenco();
    }
    // The DATI button opens GesCliC, so it is hidden when a window of that name already exists,
    // even one not visible at the moment.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("GesCliC")) cmdAna->hide();
    // From now on a click on a month or on a tick builds the list.
    m_inCaricamento = false;
}

// Combo and menu are filled from the same list, so entry n of cmbStato and MuS_Stato[n] are the
// same state. Both are emptied first, which lets this run again.
void EleAppun::caricaStati()
{
    cmbStato->clear();
    MuS_Base->clear();
    // MuS_Base deletes the actions it made when it is cleared, so the pointers kept here must go
    // with them.
    MuS_Stato.clear();
    std::vector<StatoAppuntamento> stati;
    try {
        stati = LeggiStati(gDbDati);
    } catch (const vb::Error &e) {
        // The list then works without states: none to choose, none to tick.
        MostraAvviso({QStringLiteral("ERRORE IN LETTURA TABELLA 'STATI APPUNTAMENTO'\n%1: %2")
                          .arg(e.number())
                          .arg(e.text()),
                      vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
    }
    const QStringList voci = VociStati(stati);
    cmbStato->addItems(voci);
    for (int n = 0; n < voci.size(); ++n) {
        // The ampersand makes the first letter of the state its keyboard shortcut in the menu.
        QAction *a = MuS_Base->addAction(QLatin1Char('&') + voci[n]);
        a->setObjectName(QStringLiteral("MuS_Stato_%1").arg(n));
        a->setCheckable(true);
        MuS_Stato.push_back(a);
    }
    // Clearing the menu removed these fixed entries too, so they are added again after the states.
    MuS_Base->addSeparator();
    MuS_Base->addAction(QStringLiteral("&Modifica Appuntamento"))
        ->setObjectName(QStringLiteral("MuS_Modifica"));
    MuS_Base->addAction(QStringLiteral("Cancella Appuntamento"))
        ->setObjectName(QStringLiteral("MuS_Cancella"));
    MuS_Base->addAction(QStringLiteral("&Agenda"))->setObjectName(QStringLiteral("MuS_Agenda"));
    MuS_Base->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("MuS_Chiudi"));
    // This menu holds no states and is not cleared above; the test keeps a second call from
    // doubling its entries.
    if (MuA_Base->actions().isEmpty()) {
        MuA_Base->addAction(QStringLiteral("&Imposta Appuntamento"))
            ->setObjectName(QStringLiteral("MuA_Imposta"));
        MuA_Base->addAction(QStringLiteral("&Cancella Assistenza"))
            ->setObjectName(QStringLiteral("MuA_Delete"));
        MuA_Base->addAction(QStringLiteral("&Agenda"))->setObjectName(QStringLiteral("MuA_Agenda"));
        MuA_Base->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("MuA_Chiudi"));
    }
}

// Both modes lay boxes 7 and 8 out anew. With one client the code box ends at 6960 and the name
// runs from 6980 to 11540, so the DATI button moves to 11600; otherwise box 8 is the locality and
// runs from 7500 to 12060, leaving room for its caption.
void EleAppun::impostaModo()
{
    if (unCliente()) {
        lbCliCod->setText(QStringLiteral("Cliente"));
        lbCliNom->hide();
        Txt[7]->setMaxLength(7);
        CampoTesto::di(Txt[7])->impostaFiltro(Filtro::Cifre);
        forms::placeTwips(*Txt[7], 6000, 60, 960, 315);
        forms::placeTwips(*Txt[8], 6000 + 980, 60, 4560, 315);
        // coloraSfondo sets the colour for the disabled state as well, which box 8 takes on in
        // carica.
        coloraSfondo(Txt[8], Qt::white);
        forms::placeTwips(*cmdAna, 11600, 40, 900, 360);
    } else {
        lbCliCod->setText(QStringLiteral("Prov."));
        lbCliNom->show();
        Txt[7]->setMaxLength(3);
        Txt[8]->setMaxLength(35);
        forms::placeTwips(*Txt[7], 6000, 60, 510, 315);
        forms::placeTwips(*Txt[8], 7500, 60, 4560, 315);
        forms::placeTwips(*lbCliNom, 6600, 90, 880, 285);
        // CercaCampo works on m_campoCorrente, so the box is named first. With one client no
        // lookup is attached here, as both boxes are locked.
        for (int n : {7, 8})
            CampoTesto::di(Txt[std::size_t(n)])->impostaRicerca([this, n] {
                m_campoCorrente = n;
                CercaCampo();
            });
    }
}

// The boxes get one space, not an empty text, so code that tests a box for blank has to trim it
// first, as SpostaDataFiltro does.
void EleAppun::PulisciCampi()
{
    gParametro = 0;
    m_campoCorrente = 1;
    for (int n = 1; n <= 8; ++n)
        Txt[std::size_t(n)]->setText(QStringLiteral(" "));
}

// ---- month strip

void EleAppun::mostraMesi()
{
    // The labels are a copy of m_striscia: after a change to the strip this has to run, or they go
    // on showing the old months.
    for (int p = 1; p <= 12; ++p) {
        const StrisciaMesi::Etichetta &e = m_striscia.etichetta(p);
        lbMese[std::size_t(p)]->setText(e.testo);
        coloraSfondo(lbMese[std::size_t(p)], e.scelta ? kMeseScelto : kMeseLibero);
    }
}

// Writes a run of whole months into the boxes: the start day is a fixed 01, whatever day inizio
// has. A period from 1 March to 30 April 2024 becomes 01 03 2024 and 30 04 2024. The flag is put
// back as it was, since SelezionaMesi may call this during a load.
void EleAppun::scriviPeriodo(long inizio, long fine)
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    const vb::Date da{double(inizio)}, a{double(fine)};
    Txt[1]->setText(QStringLiteral("01"));
    Txt[2]->setText(QStringLiteral("%1").arg(vb::Month(da), 2, 10, QLatin1Char('0')));
    Txt[3]->setText(QString::number(vb::Year(da)));
    Txt[4]->setText(QStringLiteral("%1").arg(vb::Day(a), 2, 10, QLatin1Char('0')));
    Txt[5]->setText(QStringLiteral("%1").arg(vb::Month(a), 2, 10, QLatin1Char('0')));
    Txt[6]->setText(QString::number(vb::Year(a)));
    m_inCaricamento = prima;
}

// Passes the click to the strip and copies the resulting period, if there is one, into the date
// boxes. The load flag is read on entry to decide on the build, and is false on leaving whatever
// it was before.
void EleAppun::SelezionaMesi(int p)
{
    ClessidraOn();
    const bool caricando = m_inCaricamento;
    m_striscia.clic(p, m_estendiMesi);
    mostraMesi();
    if (const auto periodo = m_striscia.periodo()) scriviPeriodo(periodo->first, periodo->second);
    if (!caricando) CostruisciElenco();
    m_inCaricamento = false;
    ClessidraOff();
}

// ---- filter dates

void EleAppun::cmdDataClick(int i)
{
    // Button 0 works on boxes 1 to 3, button 1 on boxes 4 to 6. The picker opens on their date, or
    // on today when they give none.
    const int b = 3 * i + 1;
    const long giorno = GiornoDaTripla(Txt[std::size_t(b)]->text(), Txt[std::size_t(b + 1)]->text(),
                                       Txt[std::size_t(b + 2)]->text());
    gDataScelta = vb::Date(double(giorno != 0 ? giorno : Oggi().day()));
    Datario::istanza().mostra();
    // F2 leaves the picker without a date: the boxes keep theirs.
    if (gDataScelta.serial() < 0) return;
    m_inCaricamento = true;
    ImpostaPeriodo(Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], i, 0);
    m_inCaricamento = false;
    // A date picked by hand need not match whole months, so the strip starts afresh from today and
    // the months clicked before are dropped. The list itself waits for the next build.
    m_striscia = StrisciaMesi(m_oggi);
    mostraMesi();
}

// Moves one date by a day on its serial number, so months and years roll over: 31 12 2024 with
// passo 1 becomes 01 01 2025, and blank boxes become tomorrow or yesterday. The list is not
// rebuilt.
void EleAppun::SpostaDataFiltro(int i, int passo)
{
    const int b = 3 * i + 1;
    long giorno = GiornoDaTripla(Txt[std::size_t(b)]->text(), Txt[std::size_t(b + 1)]->text(),
                                 Txt[std::size_t(b + 2)]->text());
    // Blank boxes start from today; a date they refuse is said, never replaced.
    bool vuote = true;
    for (int campo = b; campo < b + 3; ++campo)
        vuote = vuote && vb::Trim(Txt[std::size_t(campo)]->text()).isEmpty();
    // Just the three boxes of this date are checked, so a mistake in the other date does not block
    // the arrows.
    if (!vuote) {
        if (const int numero = erroreFiltro(b, b + 2)) {
            SegnalaErrore(numero);
            return;
        }
    }
    if (vuote || giorno == 0) giorno = Oggi().day();
    const vb::Date d(double(giorno + passo));
    m_inCaricamento = true;
    Txt[std::size_t(b)]->setText(QStringLiteral("%1").arg(vb::Day(d), 2, 10, QLatin1Char('0')));
    Txt[std::size_t(b + 1)]->setText(QStringLiteral("%1").arg(vb::Month(d), 2, 10, QLatin1Char('0')));
    Txt[std::size_t(b + 2)]->setText(QString::number(vb::Year(d)));
    m_inCaricamento = false;
}

// ---- ticks and colours

void EleAppun::chkQualiClick(int i)
{
    if (m_inCaricamento) return;
    if (!filtroControllato()) {
        // Refused: the tick goes back to what the list shows.
        chkQuali[std::size_t(i)]->setChecked(!chkQuali[std::size_t(i)]->isChecked());
        return;
    }
    // Hiding the second tick does not clear it: CostruisciElenco still reads it as it stands.
    if (i == 0) chkQuali[1]->setVisible(chkQuali[0]->isChecked());
    CostruisciElenco();
}

void EleAppun::cmdColorClick(int i)
{
    // The dates are checked first because a new colour ends in a build; refusing after the ini was
    // written would leave the colour saved but the list not built with it.
    if (!filtroControllato()) return;
    const QString colore = ScegliColore(this);
    // An empty answer means no colour was chosen, and the same colour again would cost a build for
    // nothing.
    if (colore.isEmpty() || colore == m_impostazioni.colori[std::size_t(i)]) return;
    ScriviIni(gPathIni, kSezioneAppuntamenti, QStringLiteral("Colore%1").arg(i), colore);
    m_impostazioni.colori[std::size_t(i)] = colore;
    coloraSpunte();
    CostruisciElenco();
}

void EleAppun::coloraSpunte()
{
    // The colours are kept as text holding a number, and text that is not one counts as 0. The
    // model gets the same texts below, so it works from the same values as the ticks.
    for (int i = 0; i < 4; ++i)
        coloraSfondo(chkQuali[std::size_t(i)],
                     ColoreVb(qint64(m_impostazioni.colori[std::size_t(i)].trimmed().toLongLong())));
    m_modello->impostaColori(m_impostazioni.colori);
}

// ---- the build

int EleAppun::erroreFiltro(int primo, int ultimo)
{
    // Stops at the first box refused, in number order, so the caller has one error to show even
    // when several boxes are wrong; 0 means they all passed.
    for (int campo = primo; campo <= ultimo; ++campo)
        if (const int numero = ControllaCampo(campo)) return numero;
    return 0;
}

// Callers return on false without a message of their own, since a wrong date has been reported
// here by then.
bool EleAppun::filtroControllato()
{
    if (!StatoCaselle::di(this)->controllaOra()) return false;
    // Every date box as it stands, whatever the focus did: the list is built on what they show.
    if (const int numero = erroreFiltro(1, 6)) {
        SegnalaErrore(numero);
        return false;
    }
    return true;
}

// Turns the controls into a request, lets the engine build on gDbWork and reopens the grid. If the
// engine fails, the row count, identities and period stay those of the last good build, and the
// grid is not reopened.
void EleAppun::CostruisciElenco()
{
    ClessidraOn();
    // Zeroed at each build, so a nonzero value after a visit to another screen means changes this
    // list has not taken in.
    gDatiModificati = 0;
    RichiestaElenco r;
    r.dal = {Txt[1]->text(), Txt[2]->text(), Txt[3]->text()};
    r.al = {Txt[4]->text(), Txt[5]->text(), Txt[6]->text()};
    r.mesi = m_striscia.mesi();
    r.visitePeriodiche = chkQuali[0]->isChecked();
    r.abbinati = chkQuali[1]->isChecked();
    r.appuntamenti = chkQuali[2]->isChecked();
    r.ancheDefiniti = chkQuali[3]->isChecked();
    if (unCliente()) {
        // The client the list was opened for: a panel or a double click on a paired client's
        // row works on that row's client without changing whose list this is.
        r.cliente = m_clienteIniziale;
    } else {
        r.provincia = vb::Trim(Txt[7]->text());
        r.localita = vb::Trim(Txt[8]->text());
    }
    // The engine also gets the period of the former build; the one it returns replaces it below.
    r.inizioPrecedente = m_inizio;
    r.finePrecedente = m_fine;
    try {
        // The namespace is needed: inside the class the bare name finds the member without
        // arguments, not the engine's function.
        const EsitoElenco esito = nivaro::CostruisciElenco(gDbWork, r);
        m_numeroRighe = esito.numeroRighe;
        m_identitaRighe = esito.identita;
        m_inizio = esito.inizioPeriodo;
        m_fine = esito.finePeriodo;
    } catch (const vb::Error &e) {
        ClessidraOff();
        MostraAvviso(
            {QStringLiteral("ERRORE NELLA COSTRUZIONE DELL'ELENCO\n%1: %2").arg(e.number()).arg(e.text()),
             vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        return;
    }
    OrdinaElenco();
    ClessidraOff();
}

void EleAppun::OrdinaElenco()
{
    // Kept in a member because export and print repeat the same order. This method alone reopens
    // the query without a new build.
    m_clausolaOrdine = ClausolaOrdine(m_impostazioni.ordine, m_pulsanteOrdine == 1);
    try {
        m_modello->open({gDbWork, TestoElenco(chkQuali[3]->isChecked()) + m_clausolaOrdine, {}, {}, {}, {}});
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
    }
}

// ---- boxes and keys

bool EleAppun::disponibile(int campo) const
{
    // A box not built yet is null and counts as not available. isVisible is also false while the
    // screen or the panel around the box is hidden.
    const QLineEdit *t = Txt[std::size_t(campo)];
    return t && t->isVisible() && t->isEnabled();
}

void EleAppun::campoEntrato(int campo)
{
    // Entering a box ends what suspended the exit checks and the row colours, and gives the screen
    // back the keys the grid had taken.
    gParametro = 0;
    m_focusGriglia = false;
    m_campoCorrente = campo;
}

void EleAppun::campoLasciato(int campo)
{
    // The panel's boxes are numbered from 9. One that loses the focus because its panel has just
    // closed must not complain about what it holds.
    if (gParametro > 0 || (campo >= 9 && !pctGest->isVisible())) return;
    // Boxes 7 and 8 have no check here; leaving the client's code just brings the DATI button back
    // when a client is set.
    if (campo == 7 || campo == 8) {
        if (campo == 7 && unCliente() && m_clienteScelto > 0) cmdAna->show();
        return;
    }
    if (const int numero = ControllaCampo(campo)) SegnalaErrore(numero);
}

void EleAppun::CercaCampo()
{
    const int c = m_campoCorrente;
    QLineEdit *t = c >= 1 && c < int(Txt.size()) ? Txt[std::size_t(c)] : nullptr;
    // m_campoCorrente outlives the focus, so the focus colour tells whether the box is really
    // being edited; without this test F4 would open a lookup for a box left earlier.
    if (!t || t->palette().color(QPalette::Base) != gColoreFocus) return;
    m_inCaricamento = true;
    std::int32_t cliente = 0;
    const RicercaCampo esito = CercaCampoElenco(c, t, c == 9 ? Txt[10] : nullptr, this, &cliente);
    // The client is recorded in the screen and in m_modulo, there together with the code and name
    // as the boxes read now, so that a later change to either text can be told from the choice
    // made here.
    if (esito == RicercaCampo::Riempita && c == 9) {
        m_clienteScelto = cliente;
        m_identitaCliente = IdentitaCliente(gDbDati, cliente);
        m_modulo.clienteScelto = cliente;
        m_modulo.identitaCliente = m_identitaCliente;
        m_modulo.codiceVerificato = Txt[9]->text();
        m_modulo.nomeVerificato = Txt[10]->text();
    }
    m_inCaricamento = false;
    if (esito == RicercaCampo::Interventi) apriAzioni();
}

bool EleAppun::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (eventoGriglia(oggetto, evento)) return true;
    // The boxes get this filter before costruisciPannelloColonne runs, so cmbTipo may still be
    // null. Delete counts both in the combo and in its inner line edit, where the focus lies while
    // a name is typed.
    if (cmbTipo && (oggetto == cmbTipo || oggetto == cmbTipo->lineEdit()) &&
        evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete)
        return cancellaLayout();
    if (evento->type() == QEvent::MouseButtonPress) {
        for (int p = 1; p <= 12; ++p) {
            if (oggetto != lbMese[std::size_t(p)]) continue;
            const auto *m = static_cast<QMouseEvent *>(evento);
            // Shift or Ctrl makes the click widen the choice instead of starting a new one; the
            // flag is lowered right after, so the next plain click starts over.
            m_estendiMesi = (m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
            SelezionaMesi(p);
            m_estendiMesi = false;
            return true;
        }
    }
    // The focus is just noted here: the event still goes on to the base class and is not taken
    // from the box.
    if (evento->type() == QEvent::FocusIn)
        for (int n = 1; n < int(Txt.size()); ++n)
            if (oggetto == Txt[std::size_t(n)]) campoEntrato(n);
    return Schermata::eventFilter(oggetto, evento);
}

namespace
{
constexpr int kTastoEsc = 27;
} // namespace

void EleAppun::impostaTasti()
{
    // While the column panel is shown only its F2 ("&ABBANDONA") is the screen's: the shared keys
    // rest, and every other key is its controls' (Enter in the layout name confirms it). From the
    // list grid getting the focus until a box gets it, only Home is the screen's.
    TastiDelloSchermo &t = tastiDelloSchermo();
    // The conditions read the panel's state when they are asked, not now, as the panel opens and
    // closes long after the keys are set.
    const auto conColonne = [this] { return pctColonne->isVisible(); };
    const auto senzaColonne = [this] { return !pctColonne->isVisible(); };
    t.senzaTastiComuni(QStringLiteral("il pannello colonne"), conColonne);
    const auto abbandona = [this] {
        if (Command1[1]->isVisible() && Command1[1]->isEnabled()) Command1[1]->click();
    };
    t.aggiungi(kTastoF2, QStringLiteral("il pannello colonne"), conColonne, abbandona);
    // Escape leaves it as it leaves every floating panel.
    t.aggiungi(kTastoEsc, QStringLiteral("il pannello colonne"), conColonne, abbandona);
    t.aggiungi(
        kTastoInvio, QStringLiteral("il pannello colonne, il nome del layout"),
        [this, conColonne] {
            // An editable combo gives the focus to its inner line edit, so the test accepts both
            // the combo and what lies inside it.
            QWidget *fuoco = QApplication::focusWidget();
            return conColonne() && fuoco && (fuoco == cmbTipo || cmbTipo->isAncestorOf(fuoco));
        },
        [this] { Command1[0]->click(); });
    const auto fuoriGriglia = [this] { return !pctColonne->isVisible() && !m_focusGriglia; };
    // The interventions pane's rows are its grid's to move through: the boxes beneath it rest.
    const auto daCasella = [this, fuoriGriglia] { return fuoriGriglia() && !pctAzioni->isVisible(); };
    // With a current row in the interventions pane Enter takes that row. The box entries for Enter
    // further down need the pane hidden, so they leave the key to it.
    t.aggiungi(
        kTastoInvio, QStringLiteral("il riquadro interventi con una riga corrente"),
        [this, senzaColonne] { return senzaColonne() && pctAzioni->conRigaCorrente(); },
        [this] { pctAzioni->prendiCorrente(); });
    t.aggiungi(kTastoHome, QStringLiteral("nessun pannello colonne"), senzaColonne, [this] {
        // With the entry panel open its first box that takes the focus: the client code, or the
        // day when the client is locked.
        m_focusGriglia = false;
        int primo = 1;
        if (pctGest->isVisible()) primo = disponibile(9) ? 9 : 11;
        Txt[std::size_t(primo)]->setFocus(Qt::OtherFocusReason);
    });
    t.aggiungi(kTastoF4, QStringLiteral("la griglia senza il fuoco"), fuoriGriglia, [this] { CercaCampo(); });
    // Box 18 meets the general condition below as well; this entry stands ahead of it and moves on
    // from the control with the focus instead of by box number.
    t.aggiungiDalFuoco(
        kTastoInvio, QStringLiteral("la casella 18 entrata per ultima"),
        [this, daCasella] { return daCasella() && m_campoCorrente == 18; },
        [this] {
            // As Tab from whatever has the focus, the panel's exit included: the box's check comes
            // as the focus reaches a control that checks.
            ProssimoCampoDalFuoco(this, Txt[18]);
        });
    // A current box of 0 stands for none, and the movement keys then have nowhere to start from.
    const auto conCasella = [this, daCasella] { return daCasella() && m_campoCorrente != 0; };
    t.aggiungi(kTastoInvio, QStringLiteral("un'altra casella entrata per ultima"), conCasella,
               [this] { vaiDallaCasella(+1); });
    t.aggiungi(kTastoGiu, QStringLiteral("una casella entrata per ultima"), conCasella,
               [this] { vaiDallaCasella(+1); });
    t.aggiungi(kTastoSu, QStringLiteral("una casella entrata per ultima"), conCasella,
               [this] { vaiDallaCasella(-1); });
}

void EleAppun::vaiDallaCasella(int verso)
{
    // The bound is tested before disponibile reads the array, so a number past the last box is
    // refused instead of being looked up.
    const auto puo = [this](int n) { return n < int(Txt.size()) && disponibile(n); };
    const int campo =
        verso > 0 ? CampoSuccessivoElenco(m_campoCorrente, puo) : CampoPrecedenteElenco(m_campoCorrente, puo);
    // A result of 0 means there is no box to go to, and the focus stays. The Tab reason makes a
    // line edit select its text, as the Tab key does.
    if (campo != 0 && puo(campo)) Txt[std::size_t(campo)]->setFocus(Qt::TabFocusReason);
}

// ---- menus and buttons

void EleAppun::esporta(int modo)
{
    // The count is that of the last successful build, so changed filters do not affect it until
    // the list is built again.
    if (m_numeroRighe == 0) {
        MostraAvviso({QStringLiteral("NESSUN APPUNTAMENTO DA ESPORTARE"), vb::vbOKOnly, {}});
        return;
    }
    EsportaElenco(modo);
}

void EleAppun::EsportaElenco(int modo)
{
    // The name goes into the file's path.
    if (!NomeLayoutPerFile(m_impostazioni.layout)) {
        MostraAvviso({QStringLiteral("IL NOME DEL LAYOUT '") + m_impostazioni.layout +
                          QStringLiteral("' NON PUO' FAR PARTE DEL NOME DEL FILE"),
                      vb::vbOKOnly | vb::vbExclamation,
                      {}});
        return;
    }
    std::vector<ColonnaEsportata> colonne;
    // Mode 0 leaves the list of columns empty, which asks for all the data. Mode 1 must therefore
    // stop when no column is visible, or it would export everything.
    if (modo != 0) {
        for (int i = 0; i < kColonneVisibili; ++i)
            if (TDBGrid1->columnVisible(i))
                colonne.push_back({m_modello->column(i).caption, m_modello->column(i).field});
        if (colonne.empty()) {
            MostraAvviso({QStringLiteral("NESSUNA COLONNA VISIBILE DA ESPORTARE"), vb::vbOKOnly, {}});
            return;
        }
    }
    ClessidraOn();
    QList<QStringList> righe;
    try {
        // The rows are read again from gDbWork with the grid's own order clause, so the file keeps
        // the order seen on the screen.
        righe = RigheEsportazione(gDbWork, m_clausolaOrdine, colonne);
    } catch (const vb::Error &e) {
        ClessidraOff();
        MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        return;
    }
    ScriviEApriCsv(CartellaLavoro::Temp, FileEsportazioneElenco(QString(), m_impostazioni.layout), righe);
    ClessidraOff();
}

void EleAppun::StampaElenco()
{
    gParametro = 0;
    if (m_numeroRighe == 0) return;
    DatiStampaAppuntamenti d;
    // Period and order come from the last build, so the print matches the list even if the date
    // boxes were changed since. The texts of boxes 7 and 8 are taken as they stand now: client
    // code and name, or province and locality.
    d.inizio = m_inizio;
    d.fine = m_fine;
    d.casella8 = Txt[8]->text();
    d.casella7 = Txt[7]->text();
    d.clausolaOrdine = m_clausolaOrdine;
    StampaRoutine(RoutineElencoAppuntamenti(d), this);
    gParametro = 0;
}

// Gives the chosen row's day while it lies in the built period, both ends included. Otherwise the
// middle is taken: days 45000 and 45005 give 45002.5 and so 45002, while 45000 and 45007 give
// 45003.5 and so 45004.
long EleAppun::giornoAgenda() const
{
    if (m_rigaScelta.giorno >= m_inizio && m_rigaScelta.giorno <= m_fine) return m_rigaScelta.giorno;
    // The middle of the period, halves to the even day.
    return long(std::nearbyint((double(m_inizio) + double(m_fine)) / 2.0));
}

void EleAppun::apriAgenda(long giorno)
{
    // The planner gets no argument: the day has to be in gDataDal before the screen is created.
    gDataDal = std::int32_t(giorno);
    {
        // The block destroys the planner before the globals are set and the list is built again.
        // If gParametro is nonzero after the creation the planner is not shown, and the value is
        // cleared because it would suspend this screen's checks.
        const std::unique_ptr<Schermata> agenda(Schermi().crea(Schermo::GAgenda, this));
        if (gParametro != 0)
            gParametro = 0;
        else
            forms::ShowModal(*agenda);
    }
    // Back from the planner the date buttons offer the last period chosen anywhere.
    gTipoPeriodo = gTipoPeriodoUltimo;
    gAnnoPeriodo = gAnnoRendimento;
    // Pending events, repainting included, are handled before a build that may keep the screen
    // busy.
    QCoreApplication::processEvents();
    if (gDatiModificati != 0) CostruisciElenco();
}

void EleAppun::apriPannello(int modo)
{
    // An installed panel takes over completely: the screen's own one is not opened as well.
    if (pannelloAppuntamento()) {
        pannelloAppuntamento()(*this, modo);
        return;
    }
    ApriPannelloAppuntamento(modo);
}

void EleAppun::datiCliente()
{
    // The client travels in the global, which is not put back here; done restores the opener's
    // value on closing.
    gCodCliente = unCliente() ? m_clienteIniziale : m_clienteScelto;
    MostraModale(Schermo::GesCliC, this);
    QCoreApplication::processEvents();
    if (gDatiModificati != 0) CostruisciElenco();
}

// ---- size, showing, closing

void EleAppun::disponi()
{
    // The grid fills what is left under the filter rows, less 40 twips at the right and at the
    // bottom. The limit at 0 keeps a very small window from giving a negative size.
    QWidget *base = TDBGrid1->parentWidget();
    const int cima = forms::twipsToPixels(kCimaGriglia, this);
    TDBGrid1->setGeometry(0, cima, std::max(0, base->width() - forms::twipsToPixels(40, this)),
                          std::max(0, base->height() - cima - forms::twipsToPixels(40, this)));
}

void EleAppun::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // The constructor resizes before costruisci makes the grid, hence the null test; a minimised
    // window leaves the grid's last size alone.
    if (isMinimized() || !TDBGrid1) return;
    disponi();
}

// The grid is placed again at each showing, whether or not a resize came first. The exit after a
// failed load waits on a zero timer, so it runs once the showing is over and not inside it.
void EleAppun::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    disponi();
    // A load that could not open the appointments leaves nothing to show.
    if (m_caricamentoFallito) QTimer::singleShot(0, this, [this] { reject(); });
}

QSize EleAppun::dimensioneContenuto() const
{
    // The grid lies outside the layout, placed by hand: the window is as wide as all its columns
    // (the area it may use bounds it).
    const QSize contenuto = Schermata::dimensioneContenuto();
    // Starts from the room a vertical scroll bar takes plus the 40 twips disponi leaves free at
    // the right.
    int larghezza = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + forms::twipsToPixels(40, this);
    for (int s = 0; s < TDBGrid1->splitCount(); ++s) {
        const QTableView *v = TDBGrid1->splitView(s);
        // isVisibleTo counts a split even before the window itself is on the screen. A split with
        // a 300 pixel header and a frame of 1 adds 300 + 2 + 8 = 310.
        if (v->isVisibleTo(TDBGrid1)) larghezza += v->horizontalHeader()->length() + 2 * v->frameWidth() + 8;
    }
    return {std::max(contenuto.width(), larghezza), contenuto.height()};
}

void EleAppun::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    const ScritturaIniUnica unaScrittura;
    m_archivio.chiudi();
    // After a failed load the grid never got the user's widths, and saving it now would overwrite
    // them.
    if (!m_caricamentoFallito) {
        try {
            // The widths the user gave in the other splits are saved with the first one's.
            for (int s = 1; s < TDBGrid1->splitCount(); ++s)
                for (int c = 0; c < TDBGrid1->columnCount(); ++c)
                    if (!TDBGrid1->splitView(s)->isColumnHidden(c))
                        TDBGrid1->setColumnWidth(c, TDBGrid1->columnWidth(c, s), 0);
            SalvaLayoutTdb(*TDBGrid1, QStringLiteral("EleAppun"), 0);
        } catch (const vb::Error &e) {
            // Failing to save the widths does not hold the screen open: the closing goes on below.
            MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        }
    }
    // The build went through every client of the list: the opener gets its own back.
    gCodCliente = m_clienteChiamante;
    Schermata::done(risultato);
}

} // namespace nivaro
