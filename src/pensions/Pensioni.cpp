/*
 * Builds the pension fund screen and drives it from opening to closing. The constructor creates
 * the widgets, menus and panels, then opens the funds recordset and fills the boxes in one of two
 * ways: for a client already in gCodCliente, or empty. The first activation values the opener's
 * movement table or extracts into "MovPensione". State passes between screens through globals, so
 * each activation sets again the ones this screen relies on, and closing gives the opener back its
 * table name. inCaricamento silences the box checks while code, not the user, writes to the boxes.
 */
#include "pensions/Pensioni.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "data/RigaCliente.h"
#include "pensions/PannelloDatiBase.h"
#include "pensions/engine/MovimentiFondi.h"
#include "pensions/engine/SalvaFondi.h"
#include "pensions/engine/ValutaFondi.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "reports/EspMonB.h"
#include "reports/engine/TemporaneiStampa.h"
#include "situation/ListaInterventi.h"
#include "situation/engine/ColonneSituazione.h"
#include "situation/engine/FileSituazione.h"
#include "ui/ApriElencoAppuntamenti.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/DatiDigitati.h"
#include "ui/FileCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiAccesso.h"
#include "ui/TastiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

// Splits a date serial over the three boxes of a date field. In VB's Format "mm" is the month
// here, since no hour token comes before it: serial 45000 gives 15, 03 and 2023.
void scriviData(CampoData *campo, std::int32_t data)
{
    campo->giorno()->setText(vb::Format(data, QStringLiteral("dd")));
    campo->mese()->setText(vb::Format(data, QStringLiteral("mm")));
    campo->anno()->setText(vb::Format(data, QStringLiteral("yyyy")));
}

} // namespace

// The order is fixed: carica writes into the boxes, combo, grid and menus that costruisci creates.
Pensioni::Pensioni(QWidget *parent) : Schermata(QStringLiteral("Pensioni"), parent)
{
    // Its own boxes choose the client, the period and the view of his figures: nothing typed
    // there is work to keep (its panels keep theirs).
    SoloRicerca(this);
    costruisci();
    carica();
}

Pensioni::~Pensioni() = default;

// Creates the widgets in dependency order: boxes and grids first, then the layouts that hold them,
// then the menu (which needs CmdRp), and the event filters last, because casella reaches into the
// base-data panel.
void Pensioni::costruisci()
{
    setWindowTitle(kTitolo);
    impostaDimensioneMinima(9600, 3500);
    auto *pctBase = this;
    // Txt[0] stays null. The indexes start at 1 so that they match the box numbers passed to
    // casella, controllaCliente and the error positions.
    for (int i : {1, 2}) {
        Txt[std::size_t(i)] = new QLineEdit(pctBase);
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
    }
    Txt[1]->setMaxLength(7);
    Txt[1]->setFixedWidth(forms::twipsToPixels(900, this));
    QPalette giallo = Txt[1]->palette();
    giallo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    Txt[1]->setPalette(giallo);
    Txt[2]->setMaxLength(35);
    Txt[2]->setMinimumWidth(forms::twipsToPixels(3600, this));
    // Leaving either box runs controllaCliente with its own number. That check returns at once for
    // an empty or unchanged text, so tabbing through the boxes does not extract again.
    CampoTesto::applica(Txt[1], Filtro::Cifre)->impostaControlloUscita([this] { controllaCliente(1); });
    CampoTesto::applica(Txt[2], Filtro::Maiuscole)->impostaControlloUscita([this] { controllaCliente(2); });
    // After a search the callback only moves the focus to the name box and shows the age held in
    // the client globals; it starts no extraction itself.
    CollegaRicercaCliente(this, Txt[1], Txt[2], [this] {
        Txt[2]->setFocus();
        mostraEta();
    });
    impostaTasti();

    dataDal = new CampoData(pctBase);
    dataAl = new CampoData(pctBase);
    for (CampoData *d : {dataDal, dataAl}) {
        d->impostaPeriodo(true);
        SegnaSenzaControllo(d->cmdData());
    }
    // Txt[3] to Txt[8] are the edits inside the two date fields, not new widgets: 3 is the day of
    // dataDal, 6 (array position 3) the day of dataAl. Keep day, month, year, from before to:
    // controllaData and ImpostaPeriodo take them in this order.
    const std::array<QLineEdit *, 6> date{dataDal->giorno(), dataDal->mese(), dataDal->anno(),
                                          dataAl->giorno(),  dataAl->mese(),  dataAl->anno()};
    for (int i = 3; i <= 8; ++i) {
        Txt[std::size_t(i)] = date[std::size_t(i - 3)];
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
        // The index is captured by value, so each box passes its own number to controllaData after
        // the loop has ended.
        CampoTesto::applica(Txt[std::size_t(i)], Filtro::Cifre)->impostaControlloUscita([this, i] {
            controllaData(i);
        });
    }
    connect(dataDal, &CampoData::richiestaCalendario, this, [this] { calendario(0); });
    connect(dataAl, &CampoData::richiestaCalendario, this, [this] { calendario(1); });

    Combo1 = new QComboBox(pctBase);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // activated comes only from a choice made by the user, so the setCurrentIndex in carica does
    // not start a valuation through nettoLordo.
    connect(Combo1, &QComboBox::activated, this, &Pensioni::nettoLordo);
    lbEta = new QLabel(pctBase);
    lbEta->setObjectName(QStringLiteral("lbEta"));
    lbEta->setFrameShape(QFrame::Box);
    lbEta->setMinimumWidth(forms::twipsToPixels(500, this));
    CheckClose = new QCheckBox(QStringLiteral("chiusi"), pctBase);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    // Showing or hiding closed positions needs a new valuation only; the extracted movements stay
    // as they are. clicked is not emitted by setChecked, so carica can set the box without coming
    // through here.
    connect(CheckClose, &QCheckBox::clicked, this, [this] {
        if (m_s.inCaricamento) return;
        gMostraChiusi = CheckClose->isChecked() ? 1 : 0;
        ValutaFondi();
    });
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), pctBase);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    SegnaSenzaControllo(CmdRp);
    impostaBottoneUscita(CmdRp);
    // QDialog::reject ends in done, so this button and the "&Uscita" menu item go through the same
    // closing steps.
    connect(CmdRp, &QPushButton::clicked, this, &QDialog::reject);

    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), pctBase);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont attesa = MsgAspetta->font();
    attesa.setPointSize(12);
    attesa.setBold(true);
    attesa.setItalic(true);
    MsgAspetta->setFont(attesa);
    MsgAspetta->setAlignment(Qt::AlignCenter);
    lbNessunFondo = new QLabel(kNessunFondo, pctBase);
    lbNessunFondo->setObjectName(QStringLiteral("lbNessunFondo"));
    QFont nessuno = lbNessunFondo->font();
    nessuno.setPointSize(12);
    nessuno.setBold(true);
    lbNessunFondo->setFont(nessuno);
    lbNessunFondo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbNessunFondo->hide();

    Grid1 = new grid::TextGrid(pctBase);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    connect(Grid1, &grid::TextGrid::activated, this, &Pensioni::doppioClick);

    TDBGrid1 = CreaGrigliaInterventi(pctBase);
    // Its two columns fit: a horizontal bar would take the room of a row.
    TDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column width plus both frame edges plus room for a vertical scroll bar, so that the bar does
    // not cover the second column when the list is long.
    TDBGrid1->setFixedWidth(forms::twipsToPixels(2000, this) + 2 * TDBGrid1->frameWidth() +
                            TDBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    TDBGrid1->hide();
    // The client code is taken again from the box, since another screen may have left a different
    // one in the global. The list is read again afterwards to show what was changed there.
    connect(TDBGrid1, &grid::TextGrid::activated, this, [this] {
        gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
        gFormChiamante = this;
        MostraModale(Schermo::InsAzion, this);
        ElencaInterventi();
    });

    auto *righe = new QVBoxLayout(this);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), pctBase));
    cliente->addWidget(Txt[1]);
    cliente->addWidget(Txt[2], 1);
    cliente->addWidget(new QLabel(QStringLiteral("Età pensionabile"), pctBase));
    cliente->addWidget(lbEta);
    cliente->addWidget(CmdRp);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("dal "), pctBase));
    periodo->addWidget(dataDal);
    periodo->addWidget(new QLabel(QStringLiteral("al "), pctBase));
    periodo->addWidget(dataAl);
    periodo->addWidget(new QLabel(QStringLiteral("sul"), pctBase));
    periodo->addWidget(Combo1);
    periodo->addWidget(CheckClose);
    periodo->addStretch(1);
    // The interventions stand at the top right, beside both lines of boxes.
    auto *caselle = new QVBoxLayout;
    caselle->addLayout(cliente);
    caselle->addLayout(periodo);
    auto *alto = new QHBoxLayout;
    alto->addLayout(caselle, 1);
    alto->addWidget(TDBGrid1, 0, Qt::AlignTop);
    righe->addLayout(alto);
    righe->addWidget(MsgAspetta);
    righe->addWidget(lbNessunFondo);
    righe->addWidget(Grid1, 1);

    costruisciMenu();
    // The menu pointer is null until costruisciMenu has run, so the call above must come first.
    righe->setMenuBar(menu);

    costruisciMemo();
    costruisciStampe();
    // The panel reports back through two callbacks: changed data make the screen value the funds
    // again, and closing returns the focus to the grid.
    pctNoteMand = new PannelloDatiBase(pctBase);
    pctNoteMand->riceviModifiche = [this] { RiceviModifiche(); };
    pctNoteMand->dopoChiusura = [this] { Grid1->setFocus(); };
    // Boxes 9 to 17 belong to pctNoteMand (9 is its notes, 10 to 17 its amounts 0 to 7), so the
    // panel must exist by now. The filter records the box entered last in m_campoCorrente, which
    // Enter, F4 and the arrow keys start from.
    for (int i = 1; i <= 17; ++i)
        casella(i)->installEventFilter(this);
    // Focus on this list sets m_campoCorrente to 0, which makes Enter move on as Tab does instead
    // of going round the boxes.
    Combo1->installEventFilter(this);
}

// Creates the menu actions and connects each to its handler. Items that open another screen set
// gFormChiamante first, and those about the client's figures check clienteConfermato before
// acting.
void Pensioni::costruisciMenu()
{
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    Mp_Uscita = menu->addAction(QStringLiteral("&Uscita"));
    connect(Mp_Uscita, &QAction::triggered, this, &QDialog::reject);
    // "&Uscita" and "&USCITA" leave alike: their shared letter leaves at once.
    StessaAzione(Mp_Uscita, CmdRp);
    Mp_Scheda = menu->addAction(QStringLiteral("S&cheda"));
    connect(Mp_Scheda, &QAction::triggered, this, [this] {
        // The card named by the code is the client's only while he is the row the screen shows.
        if (!clienteConfermato()) return;
        ApriSchedaCliente(clienteSchermo());
        // controllaCliente and controllaData return at once while gParametro is above 0, so a
        // positive value left by the card would switch off the checks of the boxes.
        if (gParametro > 0) gParametro = 0;
    });
    // Filled by the saved situations, the prints and the spreadsheet export.
    Mp_Storico = menu->addMenu(QStringLiteral("S&torico..."));
    Mp_Stampe = menu->addMenu(QStringLiteral("&Stampe..."));
    Mp_Foglio = menu->addMenu(QStringLiteral("&Foglio"));
    Mp_Varie = menu->addMenu(QStringLiteral("&Varie..."));
    Mp_SitFondi = Mp_Stampe->addAction(QStringLiteral("&Situazione Fondi"));
    connect(Mp_SitFondi, &QAction::triggered, this, [this] { StampaFondi(false); });
    Mp_DettMov = Mp_Stampe->addAction(QStringLiteral("&Dettaglio movimenti"));
    // Both print the grid's funds: offered only while it holds rows.
    Mp_SitFondi->setEnabled(false);
    Mp_DettMov->setEnabled(false);
    connect(Mp_DettMov, &QAction::triggered, this, [this] {
        // Enter is left to the focused control while this panel is shown, so with the focus on
        // PrtSI it confirms the print.
        Picture1->apri();
        PrtSI->setFocus();
    });
    Mp_Memorizza = Mp_Storico->addAction(QStringLiteral("&Memorizza"));
    connect(Mp_Memorizza, &QAction::triggered, this, &Pensioni::apriMemo);
    Mp_Richiama = Mp_Storico->addAction(QStringLiteral("&Richiama"));
    connect(Mp_Richiama, &QAction::triggered, this, [this] {
        // His stored situations, not those of another client given his code since.
        if (gCodCliente == 0 || !clienteConfermato()) return;
        gFormChiamante = this;
        MostraModale(Schermo::SitCliSt, this, [](Schermata &viewer) {
            // The method is found by its name at run time: renaming setTipo in the viewer, or
            // making it no longer invokable, would still compile but the viewer would not receive
            // the prefix.
            QMetaObject::invokeMethod(&viewer, "setTipo",
                                      Q_ARG(QString, PrefissoSituazione(TipoSituazione::FondiPensione)));
        });
    });
    // The keys reach the screen's own handler; the menu shows them.
    Mp_CopiaMand = Mp_Varie->addAction(QStringLiteral("&Duplica Mandati x Saldo"));
    Mp_CopiaMandInv = Mp_Varie->addAction(QStringLiteral("&Duplica Mandati x Investito"));
    // Both items open the same screen and differ only in the mode passed through gParametro: 0 for
    // the balance, 1 for the invested amount.
    for (auto [voce, modo] : {std::pair{Mp_CopiaMand, 0}, std::pair{Mp_CopiaMandInv, 1}})
        connect(voce, &QAction::triggered, this, [this, modo] {
            gParametro = std::int16_t(modo);
            gFormChiamante = this;
            MostraModale(Schermo::CopiaMan, this);
            // The copy works on its own movement table; this screen's is "MovPensione". The mode
            // handed over is spent: left set, the next screen opened would take it for a failed load.
            gTabMovTemp = kMovPensione;
            gParametro = 0;
        });
    Mp_CopiaMov = Mp_Varie->addAction(QStringLiteral("&Duplica Movimenti"));
    connect(Mp_CopiaMov, &QAction::triggered, this, [this] {
        gFormChiamante = this;
        MostraModale(Schermo::CopiaMov, this);
    });
    Mp_Varie->addSeparator();
    Mp_ChkPort = Mp_Varie->addAction(QStringLiteral("&Controllo personalizz. portaf.\tF3"));
    connect(Mp_ChkPort, &QAction::triggered, this, [this] {
        // The check opens on the client the figures are of, never on another given his code since.
        if (!clienteConfermato()) return;
        AvviaControlloPersonalizzazione(*this, gCodCliente);
    });
    Mp_Appuntamento = Mp_Varie->addAction(QStringLiteral("Imposta &Appuntamento\tF6"));
    connect(Mp_Appuntamento, &QAction::triggered, this, [this] {
        // The list is opened from today, and the end date is cleared so that the end of a period
        // used earlier is not handed over.
        gDataDal = std::int32_t(Oggi().serial());
        gDataAl = 0;
        ApriElencoAppuntamenti(this);
    });
    Mp_LireEuro = Mp_Varie->addAction(QStringLiteral("&Lire/Euro\tF7"));
    connect(Mp_LireEuro, &QAction::triggered, this, [this] {
        // Passes the F7 code to the function that tastiSchermo calls for the real key, so the
        // click and the key change the currency by the same route.
        CambiaValutaVideo(kTastoF7);
        cambiaValuta();
    });
    Mp_Intervento = Mp_Varie->addAction(QStringLiteral("Imposta &Intervento\tF8"));
    connect(Mp_Intervento, &QAction::triggered, this, [this] {
        if (!clienteConfermato()) return;
        gFormChiamante = this;
        MostraModale(Schermo::InsAzion, this);
        ElencaInterventi();
    });
    Mp_Anagrafica = Mp_Varie->addAction(QStringLiteral("&Gestione Anagrafica\tF9"));
    connect(Mp_Anagrafica, &QAction::triggered, this, [this] {
        gFormChiamante = this;
        MostraModale(Schermo::GesCliC, this);
        // The record may have changed the pensionable age: read again for the client the figures
        // are of, not for whoever holds his code now.
        const ClienteSchermo &cliente = clienteSchermo();
        if (cliente.codice > 0 && !rigaClienteIntatta()) {
            lbEta->clear();
            MostraAvviso({MessaggioClienteCancellato(gDbDati, cliente.codice, cliente.identita),
                          vb::vbExclamation, TitoloErrore()});
            return;
        }
        // The registry may have left another code in the global. If the figures are of client 120
        // and the global now says 345, it goes back to 120; with no figures yet, the global is
        // kept as it is.
        gCodCliente = cliente.codice > 0 ? cliente.codice : gCodCliente;
        // Must come before mostraEta, which shows the age from the client globals and reads no
        // record itself.
        if (gCodCliente != 0) LeggiCliente(gCodCliente, MostraAvviso);
        mostraEta();
    });
    Mp_SitCliente = Mp_Varie->addAction(QStringLiteral("&Situazione Cliente\tF11"));
    connect(Mp_SitCliente, &QAction::triggered, this, &Pensioni::situazioneCliente);
    Mp_Layout = menu->addAction(QStringLiteral("&Layout"));
    connect(Mp_Layout, &QAction::triggered, this, &Pensioni::CambiaLayout);
    // Hidden to begin with; ImpostaMenuPensioni, called at the end of carica, decides which menus
    // the client and the valuation allow.
    for (QAction *a : {Mp_Storico->menuAction(), Mp_Stampe->menuAction(), Mp_Foglio->menuAction()})
        a->setVisible(false);
}

// Builds the panel that asks for the short name of a saved situation. It closes on confirm only
// when MemorizzaSituazionePensioni returns true; after a refusal it stays open with the name
// selected.
void Pensioni::costruisciMemo()
{
    pctMemo = new PannelloFlottante(QStringLiteral("pctMemo"), this);
    pctMemo->setAutoFillBackground(true);
    QPalette verde = pctMemo->palette();
    verde.setColor(QPalette::Window, ColoreVb(0xC0FFC0));
    pctMemo->setPalette(verde);
    auto *etichetta = new QLabel(QStringLiteral("Nome del file"), pctMemo);
    Text1 = new QLineEdit(pctMemo);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxNomeBreve);
    CampoTesto::applica(Text1, Filtro::Maiuscole)->impostaAvvisoPieno(MessaggioNomeBreveCompleto());
    cmdMemo[0] = new QPushButton(QStringLiteral("&CONFERMA"), pctMemo);
    cmdMemo[1] = new QPushButton(QStringLiteral("&USCITA"), pctMemo);
    auto *righe = new QVBoxLayout(pctMemo);
    auto *nome = new QHBoxLayout;
    nome->addWidget(etichetta);
    nome->addWidget(Text1);
    righe->addLayout(nome);
    auto *bottoni = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        cmdMemo[std::size_t(i)]->setObjectName(QStringLiteral("cmdMemo%1").arg(i));
        bottoni->addWidget(cmdMemo[std::size_t(i)]);
    }
    righe->addLayout(bottoni);
    pctMemo->impostaUscita(cmdMemo[1], [this] { pctMemo->chiudi(); });
    connect(cmdMemo[0], &QPushButton::clicked, this, [this] {
        if (!MemorizzaSituazionePensioni()) {
            // The name typed is corrected, not typed again.
            Text1->setFocus();
            Text1->selectAll();
            return;
        }
        pctMemo->chiudi();
    });
    pctMemo->colloca(2500, 1200, 3600, 1000);
}

// Builds the panel that chooses the movement type for the detail print. The choice is kept in
// m_s.tipoDettaglio, so it is still there when the panel is opened again.
void Pensioni::costruisciStampe()
{
    Picture1 = new PannelloFlottante(QStringLiteral("Picture1"), this);
    Picture1->setAutoFillBackground(true);
    QPalette verde = Picture1->palette();
    verde.setColor(QPalette::Window, ColoreVb(0xC0FFC0));
    Picture1->setPalette(verde);
    lbStampe = new QLabel(QStringLiteral("Dettaglio dei movimenti"), Picture1);
    lbStampe->setAutoFillBackground(true);
    QPalette titolo = lbStampe->palette();
    // VB colour numbers hold blue in the high byte: 0x800000 is dark blue and 0x80FFFF light
    // yellow.
    titolo.setColor(QPalette::Window, ColoreVb(0x800000));
    titolo.setColor(QPalette::WindowText, ColoreVb(0x80FFFF));
    lbStampe->setPalette(titolo);
    QFont grassetto = lbStampe->font();
    grassetto.setBold(true);
    lbStampe->setFont(grassetto);
    Picture1->impostaTitolo(lbStampe);
    Combo2 = new QComboBox(Picture1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                      QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"),
                      QStringLiteral("TRASFERIMENTI")});
    // Connected after addItems, so the first selection is not reported; it is index 0, which
    // tipoDettaglio already holds. The position in the list is the value stored (PRELIEVI gives
    // 2), so the entries cannot be reordered alone. Qt's -1 for no selection becomes 0.
    connect(Combo2, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_s.tipoDettaglio = std::uint8_t(std::max(i, 0)); });
    PrtSI = new QPushButton(QStringLiteral("&CONFERMA"), Picture1);
    PrtSI->setObjectName(QStringLiteral("PrtSI"));
    PrtNO = new QPushButton(QStringLiteral("&USCITA"), Picture1);
    PrtNO->setObjectName(QStringLiteral("PrtNO"));
    auto *righe = new QVBoxLayout(Picture1);
    righe->addWidget(lbStampe);
    righe->addWidget(Combo2);
    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(PrtSI);
    bottoni->addWidget(PrtNO);
    righe->addLayout(bottoni);
    Picture1->impostaUscita(PrtNO, [this] { Picture1->chiudi(); });
    // The panel is closed before the print starts; the type chosen is read from m_s, not from the
    // panel.
    connect(PrtSI, &QPushButton::clicked, this, [this] {
        Picture1->chiudi();
        StampaFondi(true);
    });
    Picture1->colloca(2500, 1200, 3000, 1300);
}

// Opens the funds recordset and prepares the first state of the screen. If the recordset does not
// open it returns before touching anything else, and the first activation then closes the screen.
void Pensioni::carica()
{
    m_rsFondi = ApriFondiPensione(gDbDati, MostraAvviso);
    m_s.fondiAperto = m_rsFondi.isOpen();
    if (!m_s.fondiAperto) return;
    m_s.inCaricamento = true;
    // Two copies with different lives: m_tabMovChiamante stays untouched until done gives it back,
    // while m_tabella follows the table the figures come from.
    m_tabMovChiamante = gTabMovTemp;
    m_tabella = gTabMovTemp;
    gChiaveLayout = kChiaveLayoutFondi;
    m_s.dataUltimiPrezzi = std::int32_t(DataUltimiIndici(long(Oggi().serial())));
    ElencaInterventi();
    gCodSquadra = 0;
    gNomeSquadra.clear();
    Grid1->hide();
    MsgAspetta->hide();

    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // Only the first letter counts, and a missing setting means net. "Lordo" gives "L", so gLordo
    // is 1 and the combo shows its second entry; whatever is not a capital N is taken as gross.
    // nettoLordo later compares this letter with the first one of the combo's text.
    QString nl = vb::Left(LeggiIni(gPathIni, kParametri, QStringLiteral("NettoLordo")), 1).trimmed();
    if (nl.isEmpty()) nl = QStringLiteral("N");
    gNettoLordo = nl;
    gLordo = nl == QStringLiteral("N") ? 0 : 1;
    Combo1->setCurrentIndex(gLordo);
    // Any weight other than 0 chooses the balance.
    m_s.pesoSuSaldo = NumeroIni(LeggiIni(gPathIniSvr, kParametri, QStringLiteral("PesoIEoGen"))) != 0 ? 1 : 0;

    for (int i = 1; i <= 8; ++i)
        Txt[std::size_t(i)]->clear();
    // Provisional values: LeggiPeriodoFondi replaces them below, once the date boxes are filled.
    m_s.periodoDal = std::int32_t(Oggi().serial());
    m_s.periodoAl = 0;
    gCodMandato.clear();
    // Both are cleared because done copies the member into the global to tell the opener whether
    // data changed.
    gDatiModificati = 0;
    m_s.datiModificati = 0;

    // A code in the global means that another screen opened this one for its client. The two
    // client boxes are then filled and disabled, and the opener's table and period are kept;
    // otherwise the screen starts empty on its own table.
    if (gCodCliente != 0) {
        CheckClose->setChecked(gMostraChiusi != 0);
        m_titolo = kTitolo + QStringLiteral("  (da altra funzione)");
        Txt[1]->setText(QString::number(gCodCliente));
        LeggiCliente(gCodCliente, MostraAvviso);
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        mostraEta();
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        // The opening-balance column is headed by this date, and an opener's work table is valued
        // without rebuilding the columns.
        m_s.dataPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).serial());
        // An opener that gives no end date gets the date of the latest prices.
        if (gDataAl == 0) gDataAl = m_s.dataUltimiPrezzi;
        // Serials up to 2 count as no date: 0 makes ImpostaPeriodo propose a period up to gDataAl,
        // while 45000 is written to the boxes as 15/03/2023.
        if (gDataDal > 2) {
            scriviData(dataDal, gDataDal);
            scriviData(dataAl, gDataAl);
        } else {
            ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 0, gDataAl);
        }
        // Leaves the first valuation to Attivazione, which runs when the window becomes active.
        m_s.giaAttivato = false;
    } else {
        gTipoPeriodo = 0;
        gAnnoPeriodo = gAnnoRendimento;
        ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 0, m_s.dataUltimiPrezzi);
        gTabMovTemp = m_tabella = kMovPensione;
        massimizza();
        m_titolo = kTitolo;
        // No client has been chosen yet, so there is nothing to value on the first activation; the
        // extraction starts from controllaCliente.
        m_s.giaAttivato = true;
    }
    // At this point giaAttivato still tells how the screen was opened: true only without a client.
    // Attivazione sets it to true in the other case as well, so it cannot be read this way later.
    // F11 follows the item's visibility.
    Mp_SitCliente->setVisible(m_s.giaAttivato);
    setWindowTitle(m_titolo);
    LeggiPeriodoFondi();
    // Kept because other screens share gTipoPeriodo; Attivazione puts it back from here.
    m_s.tipoPeriodo = gTipoPeriodo;
    ImpostaColonne();
    ImpostaMenuPensioni();
    // Cleared last: from here on, leaving a box runs its check again.
    m_s.inCaricamento = false;
}

QSize Pensioni::dimensioneContenuto() const
{
    // Every column of the layout and some fifteen funds under the two lines of boxes.
    int larghezza = Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * Grid1->frameWidth() + 4;
    for (int c = 0; c < Grid1->Cols(); ++c)
        larghezza += forms::twipsToPixels(Grid1->ColWidth(c), Grid1);
    // The height of row 0 stands for all rows: at 20 pixels, 17 rows ask for 340, added to what
    // the layout needs.
    const int righe = 17 * forms::twipsToPixels(Grid1->RowHeight(0), Grid1);
    const QMargins m = layout()->contentsMargins();
    return {larghezza + m.left() + m.right(), layout()->sizeHint().height() + righe};
}

// Qt sends this event both when the window gains and when it loses activation; isActiveWindow lets
// only the gain through. It also comes back each time a window opened over this one closes.
void Pensioni::changeEvent(QEvent *evento)
{
    Schermata::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) Attivazione();
}

// Runs at every activation, so it sets the shared globals again before anything uses them. Only
// the first one, for a screen opened with a client, values the funds from here directly.
void Pensioni::Attivazione()
{
    if (!m_s.fondiAperto) {
        // The rejection is queued, so the window closes from the event loop and not from inside
        // its own activation event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    gChiaveLayout = kChiaveLayoutFondi;
    gTipoPeriodo = std::int16_t(m_s.tipoPeriodo);
    gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
    if (!m_s.giaAttivato) {
        // Set before the work below, because a message box shown meanwhile would bring a second
        // activation on closing, and the first valuation would start twice.
        m_s.giaAttivato = true;
        // From an opener that did not extract for us, the screen extracts into its own table.
        if (gProvenienza < 50) {
            gTabMovTemp = m_tabella = kMovPensione;
            ProponiPeriodo();
            ImpostaColonne();
            EstraiMovimentiFondi();
        } else {
            // The opener's table is valued as it stands, without an extraction; what remains is to
            // record which client these figures belong to.
            fissaFigure(gCodCliente);
        }
        ValutaFondi();
    }
    // Here on every activation, so that a change reported by a screen just closed is taken up on
    // return.
    RiceviModifiche();
    aggiornaTitolo();
}

// Puts the layout name after a bar, first cutting what follows an earlier bar. "SITUAZIONE FONDI
// PENSIONE   | A" becomes "SITUAZIONE FONDI PENSIONE   | B", and names do not pile up over
// repeated activations.
void Pensioni::aggiornaTitolo()
{
    const QString testo = windowTitle();
    const int barra = testo.indexOf(QLatin1Char('|'));
    setWindowTitle((barra < 0 ? testo : testo.left(barra)).trimmed() + QStringLiteral("   | ") +
                   m_s.nomeLayout);
}

// Single way out of the dialog. A refusal by chiusuraConsentita returns before any step, so the
// screen stays open with its globals and recordset unchanged.
void Pensioni::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    gDatiModificati = m_s.datiModificati;
    // The opener goes on with its own work table, whatever this screen extracted into its own.
    if (m_s.fondiAperto) gTabMovTemp = m_tabMovChiamante;
    // An error while closing the recordset is passed over, so that it cannot keep the dialog from
    // closing.
    if (m_rsFondi.isOpen()) vb::ResumeNext([this] { m_rsFondi.close(); });
    Schermata::done(risultato);
}

} // namespace nivaro
