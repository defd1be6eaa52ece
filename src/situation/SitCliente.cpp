/*
 * Builds the client screen, loads its settings and its starting client, and drives the steps that
 * turn the client's movements into the figures of the grid. Carica runs once, at the first show,
 * and leaves the calculation to the first activation, which runs first movement, extraction and
 * valuation in that order unless the opener handed over an extract it can reuse. Later activations
 * put this screen's client and period type back into the globals shared with other windows, read
 * the client's record again and rebuild what others have changed or refilled since. Flags in m_s
 * keep the controls from starting a calculation while they are being filled.
 */
#include "situation/SitCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "data/RigaCliente.h"
#include "data/TabProdExpo.h"
#include "data/TabelleCondivise.h"
#include "data/TimbriLavoro.h"
#include "data/Transitorio.h"
#include "platform/dao/Guardia.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "situation/ListaInterventi.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitAnnua.h"
#include "situation/SitCliSt.h"
#include "situation/Spicchi.h"
#include "situation/engine/FileSituazione.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/FileCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/Posizionamento.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <map>

namespace nivaro
{

namespace
{

// Carica takes the first title when gCodCliente is already set and the second otherwise, then may
// append the date of the latest indices; the result stays in m_s.titoloBase.
const QString kTitoloConCliente = QStringLiteral("SIT.MANDATI  (da altra funzione)");
const QString kTitoloSenzaCliente = QStringLiteral("SIT. MANDATI");
const QString kSuggerimentoOggi =
    QStringLiteral("Calcolo del 'Saldo iniziale' sui valori del giorno (click per valori di ieri) ");
const QString kSuggerimentoIeri =
    QStringLiteral("Calcolo del 'Saldo iniziale' sui valori di Ieri (click per valori del giorno) ");
const QColor kGialloRicerca(255, 255, 192);

// Built-in product codes of the balance sheet, by row.
const std::array<std::pair<int, const char *>, 35> kProdottiExpo{{
    {8, "0084"},  {9, "0083"},  {10, "0082"}, {11, "0072"}, {12, "0073"}, {13, "0071"}, {14, "0079"},
    {15, "0074"}, {18, "0067"}, {19, "0069"}, {20, "0068"}, {21, "0034"}, {22, "0078"}, {25, "0064"},
    {26, "0035"}, {29, "0037"}, {30, "0066"}, {31, "0077"}, {33, "0033"}, {34, "0076"}, {36, "0063"},
    {37, "0087"}, {38, "0085"}, {40, "0038"}, {41, "0039"}, {42, "0086"}, {43, "0036"}, {45, "0032"},
    {46, "0031"}, {47, "0029"}, {48, "0030"}, {50, "0040"}, {51, "0041"}, {52, "0042"}, {53, "0043"},
}};

// Geometry is in twips (1440 to the inch) relative to the widget's parent, so positions read from
// the screen in pixels must be converted before they come here, as adattaGriglia does.
void colloca(QWidget *w, long left, long top, long width, long height)
{
    forms::placeTwips(*w, double(left), double(top), double(width), double(height));
}

// A setting read as a number 0 to 255; anything else reads 0.
int byteIni(const QString &testo)
{
    // The test is written as not (v >= 0) so that a value that is not a number is refused along
    // with the negatives. Fractions are cut: 39.7 gives 39, while 256 gives 0. The result fits the
    // eight-bit globals Carica stores it in.
    const double v = NumeroIni(testo);
    if (!(v >= 0) || v > 255) return 0;
    return int(v);
}

// The engine's notices shown on this screen.
class SegnalazioniSchermo : public SegnalazioniSituazione
{
  public:
    // A plain pointer is enough: the screen itself owns this object through m_segnalazioni.
    explicit SegnalazioniSchermo(SitCliente *schermo) : m_schermo(schermo) {}
    void progresso(const QString &testo) override
    {
        // An empty text leaves the waiting label as it is; hiding it is left to RiempiGriglia.
        if (testo.isEmpty()) return;
        m_schermo->MsgAspetta->setText(testo);
        m_schermo->MsgAspetta->show();
        m_schermo->MsgAspetta->raise();
        // The calculation runs in the interface thread, so without this the label would not be
        // painted until the end. Keys and clicks are held back, or one of them could start a
        // second calculation inside the first; timers and paint events still run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void avviso(const AvvisoSituazione &a) override
    {
        // The title stays empty for a kind not tested below. For a program error the first two
        // words of the screen's error title are kept: "A B C" becomes "A B".
        QString titolo;
        if (a.tipoTitolo == AvvisoSituazione::Titolo::ErroreProgramma)
            titolo = m_schermo->titoloErrore(0).section(QLatin1Char(' '), 0, 1).trimmed();
        else if (a.tipoTitolo == AvvisoSituazione::Titolo::Testo)
            titolo = a.titolo;
        forms::MsgBox(a.testo, a.esclamazione ? forms::vbExclamation : forms::vbOKOnly, titolo);
    }
    void membroGruppo(std::int32_t cliente, std::int32_t dataInizio, bool periodoCambiato) override
    {
        m_schermo->MostraMembroGruppo(cliente, dataInizio, periodoCambiato);
    }

  private:
    SitCliente *m_schermo;
};

} // namespace

const QString SitCliente::kParametri = QStringLiteral("PARAMETRI");
// The work table this screen extracts into. Attivazione copies a table lent by the opener here, so
// that a new extraction does not overwrite the opener's.
const QString SitCliente::kTabMovCliente = QStringLiteral("MovCliente");

// ---- Construction ----

SitCliente::SitCliente(QWidget *parent) : Schermata(QStringLiteral("SitCliente"), parent)
{
    // Its own boxes choose the client, the period and the view of his figures: nothing typed
    // there is work to keep (its panels keep theirs).
    SoloRicerca(this);
    // Called before the panels exist: the key conditions read the members when a key arrives, not
    // now, and treat a null panel as hidden.
    impostaTasti();
    setWindowTitle(kTitoloSenzaCliente);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    impostaDimensioneMinima(9630, 4700);
    // A client already chosen means another screen opened this one, which then goes below its
    // caller; opened alone, it takes its remembered place.
    impostaPiazzamento(gCodCliente != 0 ? Piazzamento::SottoChiamante : Piazzamento::Memorizzata);
    m_segnalazioni = std::make_unique<SegnalazioniSchermo>(this);
    m_motore = std::make_unique<MotoreSituazione>(OpzioniSituazione{}, m_segnalazioni.get());
    // Handlers start the calculation through these members, from the first step their change
    // touches: chkMarry from the first movement, cmdSaldiIniOggi from the extraction, CheckClose
    // and Combo1 from the valuation. A later step works on what the earlier ones left, so the
    // order must be kept.
    m_passi.primoMovimento = [this] { LeggiPrimoMovimento(); };
    m_passi.estrazione = [this] { EstraiMovimenti(); };
    m_passi.valutazione = [this] { ValutaMandati(); };

    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    principale->setMenuBar(menu);
    costruisciBase();
    principale->addWidget(pctBase, 1);
    // The panels are children of pctBase, so costruisciBase must have run before this.
    costruisciPannelli();
    costruisciMenu();
    collegaAzioniMandato();
    // Grid1 and pctTorta are dereferenced here: the first comes from costruisciBase, the second
    // from costruisciPannelli.
    m_posizioni = std::make_unique<PosizioniCliente>(*Grid1, *pctTorta);
    // From here eventFilter sees the events of the whole application, other windows included,
    // which is why its branches test the object before acting.
    qApp->installEventFilter(this);
    // Last, so that an extension finds the boxes, panels, menus and engine in place. They run in
    // the order of their keys, not in the order they were registered.
    for (const auto &[chiave, installa] : estensioni())
        installa(*this);
}

SitCliente::~SitCliente()
{
    // Stops the application's events from reaching a screen whose members are about to be
    // destroyed.
    qApp->removeEventFilter(this);
}

void SitCliente::costruisciBase()
{
    pctBase = new QWidget(this);
    pctBase->setObjectName(QStringLiteral("pctBase"));
    auto etichetta = [this](const QString &t, long l, long tp, long w) {
        auto *lb = new QLabel(t, pctBase);
        colloca(lb, l, tp, w, 285);
        return lb;
    };
    etichetta(QStringLiteral("Cliente"), 60, 45, 700);
    etichetta(QStringLiteral("Dal "), 60, 445, 450);
    etichetta(QStringLiteral("al "), 2540, 445, 300);
    etichetta(QStringLiteral("Ultima visita"), 60, 845, 1100);

    // Index 0 is a filler, so that these tables share the numbering of Txt: 1 the client code, 2
    // the name, 3 to 5 day, month and year of the start, 6 to 8 of the end, 9 to 11 of the last
    // visit. A change to one table must keep the other three aligned.
    const std::array<long, 12> left{0, 780, 1720, 780, 1130, 1480, 2880, 3230, 3580, 1180, 1530, 1880};
    const std::array<long, 12> larg{0, 900, 4200, 330, 330, 600, 330, 330, 600, 330, 330, 600};
    const std::array<long, 12> top{0, 0, 0, 400, 400, 400, 400, 400, 400, 800, 800, 800};
    const std::array<int, 12> lung{0, 7, 35, 2, 2, 4, 2, 2, 4, 2, 2, 4};
    for (int i = 1; i <= CampiSituazione::kCampi; ++i) {
        const auto u = std::size_t(i);
        auto *box = new QLineEdit(pctBase);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lung[u]);
        colloca(box, left[u], top[u], larg[u], 330);
        Txt[u] = box;
        CampoTesto *campo = CampoTesto::applica(box, i == 2 ? Filtro::Maiuscole : Filtro::Cifre);
        // Enter and the arrows move between the boxes by the screen's own order.
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { campoUscito(i); });
        box->installEventFilter(this);
    }
    Txt[1]->setAlignment(Qt::AlignRight);
    CampoTesto::di(Txt[1])->impostaRicerca([this] { RicercaCampo(); });
    QPalette giallo = Txt[1]->palette();
    giallo.setColor(QPalette::Base, kGialloRicerca);
    Txt[1]->setPalette(giallo);

    // Each button stands 30 twips after the year box of its date: box 5 starts at 1480 and is 600
    // wide, so it ends at 2080 and button 0 starts at 2110. Button k belongs to the boxes from 3 +
    // 3k.
    const std::array<long, 3> leftData{2110, 4210, 2510};
    const std::array<long, 3> topData{400, 400, 800};
    for (int k = 0; k < 3; ++k) {
        auto *b = new QPushButton(QStringLiteral(">"), pctBase);
        b->setObjectName(QStringLiteral("cmdData%1").arg(k));
        b->setToolTip(QStringLiteral(" Apri il 'Calendario' "));
        colloca(b, leftData[std::size_t(k)], topData[std::size_t(k)], 285, 330);
        SegnaSenzaControllo(b);
        SegnaSoloTab(b);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdData_Click(k); });
        cmdData[std::size_t(k)] = b;
    }
    cmdVisite = new QPushButton(QStringLiteral("?"), pctBase);
    cmdVisite->setObjectName(QStringLiteral("cmdVisite"));
    cmdVisite->setToolTip(QStringLiteral(" Visualizza le visite effettuate "));
    colloca(cmdVisite, 2830, 800, 285, 330);
    SegnaSenzaControllo(cmdVisite);
    connect(cmdVisite, &QPushButton::clicked, this, [this] { cmdVisite_Click(); });
    chkVisita = new QCheckBox(pctBase);
    chkVisita->setObjectName(QStringLiteral("chkVisita"));
    colloca(chkVisita, 3200, 830, 300, 285);
    // The box has already changed when clicked arrives, so unticking it passes "N" with isChecked
    // false and gets through the guard in EvidenziaVisita.
    connect(chkVisita, &QCheckBox::clicked, this,
            [this] { EvidenziaVisita(chkVisita->isChecked() ? QStringLiteral("S") : QStringLiteral("N")); });

    chkMarry = new QCheckBox(QStringLiteral("marriage"), pctBase);
    chkMarry->setObjectName(QStringLiteral("chkMarry"));
    colloca(chkMarry, 4600, 430, 1100, 285);
    CheckClose = new QCheckBox(QStringLiteral("chiusi"), pctBase);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    colloca(CheckClose, 5750, 430, 900, 285);
    for (QCheckBox *c : {chkMarry, CheckClose})
        c->installEventFilter(this);
    connect(chkMarry, &QCheckBox::clicked, this, [this] { chkMarry_Click(); });
    connect(CheckClose, &QCheckBox::clicked, this, [this] { CheckClose_Click(); });
    Combo1 = new QComboBox(pctBase);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    colloca(Combo1, 6700, 400, 1000, 330);
    Combo1->installEventFilter(this);
    // activated, like clicked on the check boxes, comes from the user's choice and not from
    // setCurrentIndex or setChecked. That is why Carica has to call Combo1_Click itself after
    // setting the index.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    cmdSaldiIniOggi = new QPushButton(QStringLiteral("O"), pctBase);
    cmdSaldiIniOggi->setObjectName(QStringLiteral("cmdSaldiIniOggi"));
    colloca(cmdSaldiIniOggi, 7750, 400, 330, 330);
    connect(cmdSaldiIniOggi, &QPushButton::clicked, this, [this] { cmdSaldiIniOggi_Click(); });

    auto *intestazione = new QLabel(QStringLiteral(" abbin.   gruppo"), pctBase);
    intestazione->setObjectName(QStringLiteral("lbAbbinTeam"));
    colloca(intestazione, 4000, 790, 1700, 220);
    LbAbbin = new QLabel(pctBase);
    LbAbbin->setObjectName(QStringLiteral("LbAbbin"));
    colloca(LbAbbin, 4000, 1000, 600, 220);
    lbTeam = new QLabel(pctBase);
    lbTeam->setObjectName(QStringLiteral("lbTeam"));
    colloca(lbTeam, 4650, 990, 1800, 220);
    cmdSquad = new QPushButton(QStringLiteral("squadra"), pctBase);
    cmdSquad->setObjectName(QStringLiteral("cmdSquad"));
    // The co-holders of the client shown: a code typed in the box is neither checked on the way
    // nor theirs.
    SenzaClienteDigitato(cmdSquad);
    colloca(cmdSquad, 6500, 820, 1000, 330);
    cmVovovu = new QPushButton(QStringLiteral("VOVOVU"), pctBase);
    cmVovovu->setObjectName(QStringLiteral("cmVovovu"));
    colloca(cmVovovu, 6000, 0, 1100, 330);
    connect(cmVovovu, &QPushButton::clicked, this, [this] { CambiaSocieta(); });
    cmdEspSaldi = new QPushButton(QStringLiteral("&ESPORTA"), pctBase);
    cmdEspSaldi->setObjectName(QStringLiteral("cmdEspSaldi"));
    colloca(cmdEspSaldi, 7150, 0, 1100, 330);
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), pctBase);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    colloca(CmdRp, 8300, 0, 1150, 375);
    impostaBottoneUscita(CmdRp);
    connect(CmdRp, &QPushButton::clicked, this, [this] { CmdRp_Click(); });

    // The tab order of the boxes and buttons (a full box passes the focus along it).
    const std::vector<QWidget *> ordine{Txt[2],   Txt[3],  Txt[4],     Txt[5],    cmdData[0],     Txt[6],
                                        Txt[7],   Txt[8],  cmdData[1], chkMarry,  CheckClose,     Txt[9],
                                        Txt[10],  Txt[11], cmdData[2], cmdVisite, cmdEspSaldi,    CmdRp,
                                        cmdSquad, Txt[1],  cmVovovu,   chkVisita, cmdSaldiIniOggi};
    // Qt sets the order by pairs, so the 23 widgets need 22 calls, each linking a widget to the
    // one before it. A widget added to the list takes its place by position alone.
    for (std::size_t i = 1; i < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);

    Grid1 = new grid::TextGrid(pctBase);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    colloca(Grid1, 50, 1250, 9400, 3000);
    TDBGrid1 = CreaGrigliaInterventi(pctBase);
    colloca(TDBGrid1, 8150, 420, 1300, 250);
    // Stays hidden until ElencaInterventi gets a height other than zero for it.
    TDBGrid1->hide();
    // Entering the list opens the client's interventions; the list follows what was changed there.
    connect(TDBGrid1, &grid::TextGrid::mousePressed, this, [this] { Msc_Azione_Click(); });
    // The grid's mouse events reach this screen through its application-wide filter already: a
    // filter of the grid's own would act on each of them a second time (a double click opening the
    // movement list twice).
    Grid1->installEventFilter(this);

    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), pctBase);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MsgAspetta->setAlignment(Qt::AlignCenter);
    MsgAspetta->setFrameShape(QFrame::Box);
    MsgAspetta->setAutoFillBackground(true);
    colloca(MsgAspetta, 2900, 2400, 3645, 300);
}

std::map<QString, SitCliente::Estensione> &SitCliente::estensioni()
{
    // Built at the first call, so an extension registered while the program's static objects are
    // still being created finds the map ready.
    static std::map<QString, Estensione> elenco;
    return elenco;
}

void SitCliente::ImpostaEstensione(const QString &chiave, Estensione installa)
{
    // A second function under the same key replaces the first, and an empty one removes the entry.
    // Screens already built are not touched, as the constructor is what runs the list.
    if (installa)
        estensioni()[chiave] = std::move(installa);
    else
        estensioni().erase(chiave);
}

PannelloFlottante *SitCliente::nuovoPannello(const QString &nome)
{
    // The parent matters beyond placement: the Show and Hide branch of eventFilter recognises what
    // concerns AggiornaBlocco by its being a direct child of pctBase.
    auto *p = new PannelloFlottante(nome, pctBase);
    p->installEventFilter(this);
    return p;
}

void SitCliente::costruisciPannelli()
{
    pctStampe = nuovoPannello(QStringLiteral("pctStampe"));
    Combo2 = new QComboBox(pctStampe);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    pctExcel = nuovoPannello(QStringLiteral("pctExcel"));
    pctMemo = nuovoPannello(QStringLiteral("pctMemo"));
    pctRipRisc = nuovoPannello(QStringLiteral("pctRipRisc"));
    costruisciPannelliMandato();
    pctTorta = new PannelloTorte(pctBase);
    pctTorta->setObjectName(QStringLiteral("pctTorta"));
    pctTorta->installEventFilter(this);
    pctTorta->hide();
}

// ---- Load, activation, unload ----

void SitCliente::Carica()
{
    // While this is set the filter handlers return before calculating, and Combo1_Click just
    // copies its choice into the globals. PulisciVideo lowers it at its end, so it is raised again
    // further down.
    m_s.inCaricamento = true;
    gChiaveLayout = QStringLiteral("Sitxcli");
    m_sit.mDataRiferimento = CalcolaDataIndici(oggi());
    ElencaInterventi();
    m_s.clienteGruppo = 0;
    gCodSquadra = 0;
    gNomeSquadra.clear();
    m_motore->azzeraRatei();
    cmdSaldiIniOggi->setText(gSaldiIniOggi ? QStringLiteral("O") : QStringLiteral("I"));
    cmdSaldiIniOggi->setToolTip(gSaldiIniOggi ? kSuggerimentoOggi : kSuggerimentoIeri);

    m_s.mostraBuoniCattivi =
        vb::UCase(vb::Trim(LeggiIni(gPathIniSvr, kParametri, QStringLiteral("BuoniCattivi")))) ==
        QStringLiteral("S");
    for (int i = 0; i < 4; ++i)
        m_s.causaliParametro[std::size_t(i)] =
            LeggiIni(gPathIniSvr, kParametri, QStringLiteral("Causali%1").arg(i));
    gPesi = std::uint8_t(byteIni(LeggiIni(gPathIni, kParametri, QStringLiteral("MettiCatPesi"))));
    // Zero stands for a setting that is missing, not a number or out of range. A stored 300
    // therefore reads as 0 and becomes 39 when gLarghezzaSchermo is 13000 or more, 33 below that.
    int larghezzaDescr = byteIni(LeggiIni(gPathIni, kParametri, QStringLiteral("CrtXprodotto")));
    if (larghezzaDescr == 0) larghezzaDescr = gLarghezzaSchermo > 12999 ? 39 : 33;
    gLenColDescrizione = std::uint8_t(larghezzaDescr);
    // The first letter counts, and an empty setting means net. A letter other than N selects the
    // second entry; Combo1_Click then writes the letter of the entry shown back to gNettoLordo, so
    // a stored "X" ends as "L" with gLordo 1.
    QString nl = vb::Trim(vb::Left(LeggiIni(gPathIni, kParametri, QStringLiteral("NettoLordo")), 1));
    if (nl.isEmpty()) nl = QStringLiteral("N");
    gNettoLordo = nl;
    gLordo = nl == QStringLiteral("N") ? 0 : 1;
    Combo1->setCurrentIndex(gLordo);
    Combo1_Click();
    m_sit.PesoIEoGen = byteIni(LeggiIni(gPathIniSvr, kParametri, QStringLiteral("PesoIEoGen")));
    // The padding guarantees one character, since at(0) may not be used on an empty string; a
    // missing setting therefore leaves a space.
    m_s.espSaldiAttivo = vb::UCase(vb::Left(LeggiIni(gPathIni, kParametri, QStringLiteral("EspSaldi")), 1))
                             .leftJustified(1, QLatin1Char(' '))
                             .at(0);

    CheckClose->setChecked(gMostraChiusi != 0);
    chkMarry->setChecked(gMarriage);
    m_s.clienteCambiato = false;
    m_s.valutazioneDaRifare = false;
    m_sit.vistaGruppo = false;

    for (QWidget *p :
         std::initializer_list<QWidget *>{pctStampe, pctExcel, pctMemo, pctRipRisc, pctTorta, pctVitariv,
                                          pctNoteMand, pctNumeCC, pctLiquida, pctSquad})
        p->hide();
    cmdSquad->hide();
    cmVovovu->hide();
    Combo2->hide();
    Combo2->clear();
    Combo2->addItems({QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                      QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"),
                      QStringLiteral("TRASFERIMENTI")});
    Combo2->setCurrentIndex(0);
    m_s.tipoMovimentoStampa = 0;
    Grid1->hide();
    MsgAspetta->hide();

    ImpostaTipoCampi();
    // When the layout cannot be opened the mandates are not tried either. The error is shown and
    // the load goes on, so the screen still opens.
    try {
        ApriLayout();
        ApriMandati();
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    Msc_layout->setEnabled(false);
    // Must come before the client and the period are filled in below, as it blanks their boxes.
    PulisciVideo();

    // Raised again because PulisciVideo has just lowered it and boxes and filters are still to be
    // filled.
    m_s.inCaricamento = true;
    gDatiModificati = 0;
    m_s.datiModificatiRitorno = 0;
    gTipoPeriodo = gTipoPeriodoUltimo;
    gAnnoPeriodo = gAnnoRendimento;

    // With a client handed over, his code and name are filled and locked and the calculation is
    // left to the first activation. Without one the boxes stay open, the period is built from the
    // reference date, and there is nothing to calculate yet.
    if (gCodCliente != 0) {
        chkMarry->setChecked(gMarriage);
        CheckClose->setChecked(gMostraChiusi != 0);
        m_s.titoloBase = kTitoloConCliente;
        Txt[1]->setText(QString::number(gCodCliente));
        try {
            CaricaCliente(gCodCliente);
        } catch (const vb::Error &e) {
            mostraErroreDb(e);
        }
        ImpostaPulsanteSocieta();
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        if (gDataAl == 0) gDataAl = m_sit.mDataRiferimento;
        // A start of 2 or less does not count as a period handed over: ImpostaPeriodo then works
        // one out around gDataAl, which the line above has made sure is not zero.
        if (gDataDal > 2) {
            riempiData(3, gDataDal);
            riempiData(6, gDataAl);
        } else {
            gDataScelta = vb::Date(gDataAl);
            ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 1, gDataAl, 0);
        }
        LeggiPeriodo();
        // This asks Attivazione for the first build; the branch without a client sets it to true,
        // so that its first activation builds nothing.
        m_s.attivata = false;
    } else {
        PulisciCliente();
        gDataScelta = vb::Date(m_sit.mDataRiferimento);
        ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 1, m_sit.mDataRiferimento, 0);
        gTabMovTemp = kTabMovCliente;
        m_s.titoloBase = kTitoloSenzaCliente;
        m_s.attivata = true;
    }
    ImpostaPulsanteSocieta();
    if (vb::UCase(vb::Trim(m_sit.mUltIndOggi)) == QStringLiteral("N"))
        m_s.titoloBase += QStringLiteral(" indici al ") +
                          vb::Format(vb::Date(m_sit.mDataUltimiIndici), QStringLiteral("dd/mm/yy"));
    setWindowTitle(m_s.titoloBase);
    // Kept apart from the global, which other screens share and may change: Attivazione writes it
    // back from here.
    m_s.tipoPeriodoVideo = gTipoPeriodo;
    ImpostaColonne();
    ImpostaMenuCliente();
    riempiData(9, oggi());
    EvidenziaVisita(QStringLiteral("N"));
    m_s.inCaricamento = false;
    CaricaRigheEsportazione();
    emit caricata();
}

void SitCliente::CaricaRigheEsportazione()
{
    // The index is the row of the sheet, with 56 entries for rows 0 to 55: row 8 gets "0084", and
    // rows not in the built-in list, such as 16, stay blank.
    m_sit.mProdottiRiga = QStringList(56, QString());
    for (const auto &[riga, codice] : kProdottiExpo)
        m_sit.mProdottiRiga[riga] = QString::fromLatin1(codice);
    // Every database error of this step is ignored: the built-in lists stay.
    vb::ResumeNext([&] {
        // The query asks for no row: its success or failure tells whether the table exists.
        bool esiste = true;
        try {
            gDbDati.openRecordset(QStringLiteral("SELECT Codice FROM TabProdExpo WHERE 0 = 1")).close();
        } catch (const vb::Error &) {
            esiste = false;
        }
        if (!esiste) {
            CreaTabProdExpo(gDbDati);
            // The program's own list: products of the layout, not codes typed in a box.
            const dao::ScritturaDichiarata propria("RigheEsportazionePredefinite");
            // The rows are committed together after the last insert. mProdottiRiga needs no
            // reading back, as it already holds the same built-in list.
            dao::Transaction t(WorkspacePredefinito());
            for (const auto &[riga, codice] : kProdottiExpo)
                gDbDati.execute(
                    QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, 26)"),
                    {dao::Value(QString::fromLatin1(codice)), dao::Value(riga)});
            t.commit();
        } else {
            // One blank entry fills index 0, then the list grows up to each row read: codes on
            // rows 8 and 10 give 11 entries with 9 blank. With two codes on the same row the one
            // read later stays.
            QStringList righe(1, QString());
            dao::Recordset rs = gDbDati.openRecordset(
                QStringLiteral("SELECT Codice, Riga FROM TabProdExpo WHERE Riga > 0 ORDER BY Riga"));
            for (; !rs.eof(); rs.moveNext()) {
                const int riga = int(campi::numero(rs.field(1)));
                // The rows come in ascending order, so the first above 10000 ends the reading;
                // this also bounds the size of the list.
                if (riga > 10000) break;
                while (righe.size() <= riga)
                    righe.append(QString());
                righe[riga] = campi::testo(rs.field(0));
            }
            rs.close();
            // Assigned after the whole table has been read: an error halfway leaves the built-in
            // list instead of part of this one.
            m_sit.mProdottiRiga = righe;
        }
    });
    m_sit.mCategorieExpo.clear();
    vb::ResumeNext([&] {
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT Codice, Riga FROM TabCategExpo ORDER BY Riga, Codice"));
        m_sit.mRigaCategorie = 0;
        for (; !rs.eof(); rs.moveNext()) {
            m_sit.mCategorieExpo.append(campi::testo(rs.field(0)));
            const int riga = int(campi::numero(rs.field(1)));
            // Takes the first row that is not zero, in ascending order. Codes on row 0 still enter
            // the list: rows 0, 0 and 405 give three categories and 405.
            if (m_sit.mRigaCategorie == 0 && riga != 0) m_sit.mRigaCategorie = riga;
        }
        rs.close();
        // An empty table is filled from the categories themselves, the first code on row 401 and
        // the third on 403. The codes are read in full and the recordset closed before the writing
        // transaction begins.
        if (m_sit.mCategorieExpo.isEmpty()) {
            m_sit.mRigaCategorie = 400;
            dao::Recordset cat = gDbDati.openRecordset(
                QStringLiteral("SELECT Codice FROM TabCategorie WHERE BuoniCattivi > '0'"));
            QStringList codici;
            for (; !cat.eof(); cat.moveNext())
                codici.append(campi::testo(cat.field(0)));
            cat.close();
            dao::Transaction t(WorkspacePredefinito());
            for (int i = 0; i < codici.size(); ++i) {
                m_sit.mCategorieExpo.append(codici[i]);
                gDbDati.execute(QStringLiteral("INSERT INTO TabCategExpo (Codice, Riga) VALUES (?, ?)"),
                                {dao::Value(codici[i]), dao::Value(401 + i)});
            }
            t.commit();
        }
    });
    // These amounts share the row index of mProdottiRiga, so they are sized once that list is
    // final; assign also clears earlier totals.
    for (auto *importi : {&m_sit.mPacRiga, &m_sit.mRidRiga, &m_sit.mTrasfRiga})
        importi->assign(std::size_t(m_sit.mProdottiRiga.size()), 0.0);
}

void SitCliente::PulisciVideo()
{
    gParametro = 0;
    m_s.inCaricamento = true;
    m_s.saltaControllo = false;
    m_s.dataMarcaSubtotali = 99999;
    m_s.campoCorrente = 1;
    Txt[1]->setText(QStringLiteral(" "));
    Txt[2]->setText(QStringLiteral(" "));
    for (int i = 3; i <= 8; ++i)
        Txt[std::size_t(i)]->clear();
    // Bold is the sign coloraVisita leaves on a visit marked for recording. Such a date, if valid,
    // survives the clearing; an unmarked or invalid one is blanked.
    const bool visitaMarcata =
        Txt[9]->font().bold() && m_campi.DataDiCampi(Txt[9]->text(), Txt[10]->text(), Txt[11]->text());
    if (!visitaMarcata)
        for (int i = 9; i <= 11; ++i)
            Txt[std::size_t(i)]->clear();
    LbAbbin->clear();
    lbTeam->clear();
    m_sit.mDataDal = oggi();
    // With a period type set, gSaldiIniOggi, 1 or 0 as its button leaves it, moves the opening
    // balance date: for day 40000 it is 40001 with today's values and 40000 with yesterday's.
    // Without a period type it is the start date itself.
    m_sit.mDataSaldoIniziale = m_sit.mDataDal + (gTipoPeriodo != 0 ? gSaldiIniOggi : 0);
    m_sit.mDataAl = 0;
    m_s.inCaricamento = false;
    gCodMandato.clear();
}

void SitCliente::ImpostaTipoCampi()
{
    // The same split as the filters given to the boxes: 0 for box 2, which takes text, 1 for the
    // others, which take digits.
    m_s.tipoCampo.fill(1);
    m_s.tipoCampo[2] = 0;
}

void SitCliente::Attivazione()
{
    // Closing can still bring an activation. By then done has shut the layout and the mandates,
    // and going on would open the layout again.
    if (m_scaricata) return;
    gChiaveLayout = QStringLiteral("Sitxcli");
    try {
        if (!gApertoLayout) ApriLayout();
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    // Another window may have left its own values in the globals, so the period type and then the
    // client are put back from this screen before a step reads them.
    gTipoPeriodo = std::int16_t(m_s.tipoPeriodoVideo);
    m_s.inCaricamento = true;
    gCodCliente = codiceBox();
    // Another window may have read its own client into the record meanwhile: what this screen
    // shows, prints and hands over (name, risk, last visit) is its client's.
    if (m_s.attivata && gCodCliente > 0) {
        const std::int32_t cliente = gCodCliente;
        // The very row it showed: another operator may have deleted him and made another client
        // under his code, whose risk, visits and name are not this screen's.
        long long riga = rigaCliente(cliente);
        // When the box has no row of its own, the one fixed for the client shown is used, provided
        // the code is the same. If both are missing, the client is read by code alone further
        // down.
        if (riga == 0 && clienteSchermo().codice == cliente) riga = clienteSchermo().identita;
        try {
            if (riga > 0) {
                if (!LeggiClienteDellaRiga(cliente, riga, MostraAvviso) && m_rigaPersaDetta != riga) {
                    // Said once: the box itself activates the screen again.
                    m_rigaPersaDetta = riga;
                    forms::MsgBox(MessaggioClienteCancellato(gDbDati, cliente, riga), forms::vbExclamation);
                    // Told: nothing of his stays on the screen to be told again at the next action.
                    // Once the activation is over, as leaving may close the screen.
                    QTimer::singleShot(0, this, [this, cliente] {
                        // Tested again because the timer fires after the activation: by then the
                        // box may hold another client, or the row may be found again.
                        if (codiceBox() == cliente && clienteSchermo().codice == cliente &&
                            !rigaClienteIntatta())
                            lasciaCliente();
                    });
                }
            } else {
                LeggiCliente(cliente, MostraAvviso);
            }
        } catch (const vb::Error &e) {
            mostraErroreDb(e);
        }
        gCodCliente = cliente;
    }
    // Taken before the flag changes, as it decides at the end whether the stamps are recorded or
    // compared.
    const bool primaVolta = !m_s.attivata;
    if (!m_s.attivata) {
        // Set before the steps run: a message or a progress notice inside them can bring another
        // activation, which must not start the first build a second time.
        m_s.attivata = true;
        // A table handed over is valued only while it holds this client's extract, and on this
        // screen's own copy: a period typed here extracts again into its own table, never into the
        // opener's, which the opener analyses again when it is back.
        bool prestata = gProvenienza >= 50 && EstrattoDelCliente(gTabMovTemp, gCodCliente);
        if (prestata && gTabMovTemp != kTabMovCliente) {
            try {
                CopiaEstrattoLavoro(gDbWork, gTabMovTemp, kTabMovCliente);
                gTabMovTemp = kTabMovCliente;
            } catch (const vb::Error &) {
                prestata = false; // extracted here instead
            }
        }
        // Extraction and first movement are skipped for a usable lent table, and the valuation
        // alone runs. If the copy above failed, the table in use goes back to this screen's own
        // and the three steps run in full.
        if (!prestata) {
            EvidenziaVisita(QStringLiteral("N"));
            gTabMovTemp = kTabMovCliente;
            m_passi.primoMovimento();
            m_passi.estrazione();
            m_passi.valutazione();
        } else {
            AggiornaTitolo();
            m_passi.valutazione();
        }
        fissaClienteSchermo(codiceBox(), QString(), rigaCliente(codiceBox()));
    }
    // Changes reported by other screens are dealt with first, then the stamps. On the first
    // activation the tables have just been filled here, so their stamps become the reference
    // instead of being compared.
    AggiornaSeModificato();
    if (primaVolta)
        RicordaTimbri();
    else
        RicostruisciSeRiempitaDaAltri();
    AggiornaStatoTitolo();
    m_s.inCaricamento = false;
}

bool SitCliente::event(QEvent *evento)
{
    // The load comes before the base class handles the show, so the controls are filled when the
    // screen appears. The flag goes up first, so a further show does not load again.
    if (evento->type() == QEvent::Show && !m_caricata) {
        m_caricata = true;
        Carica();
        // Its first activation builds the situation: ask for it where no window manager gives it.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow()) activateWindow();
        });
    }
    const bool r = Schermata::event(evento);
    // After the base class, so that its own handling of the activation is finished before a
    // calculation or a message can start.
    if (evento->type() == QEvent::WindowActivate) Attivazione();
    return r;
}

void SitCliente::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    adattaGriglia();
}

QSize SitCliente::dimensioneContenuto() const
{
    // Every column of the grid and about fifteen mandates (two lines each) under the boxes; the
    // grid keeps 50 twips each side and 60 below, as adattaGriglia places it.
    constexpr int kRigheVisibili = 30;
    int larghezza = 0;
    for (int c = 0; c < Grid1->Cols(); ++c)
        larghezza += forms::twipsToPixels(Grid1->ColWidth(c), Grid1);
    const int barra = Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int cornice = 2 * Grid1->frameWidth();
    larghezza += cornice + barra + 4 + forms::twipsToPixels(100, this);
    // The taller of the grid's row and a line of text with 4 pixels to spare. The height below
    // counts 31 such rows, 30 of data and one of heading: at 18 pixels that is 558.
    const int riga =
        std::max(forms::twipsToPixels(Grid1->RowHeight(0), Grid1), Grid1->fontMetrics().height() + 4);
    const int altezza = Grid1->y() + (kRigheVisibili + 1) * riga + cornice + barra + 4 +
                        forms::twipsToPixels(60, this) + (menu ? menu->sizeHint().height() : 0);
    // The width does not go below 9630 twips, the minimum the constructor sets.
    return {std::max(larghezza, forms::twipsToPixels(9630, this)), altezza};
}

void SitCliente::adattaGriglia()
{
    // A resize can come before the grid is built, and a minimised window gives no useful size.
    if (isMinimized() || !Grid1) return;
    const long larghezza = long(forms::pixelsToTwips(pctBase->width(), this));
    const long altezza = long(forms::pixelsToTwips(pctBase->height(), this));
    const long cima = long(forms::pixelsToTwips(Grid1->y(), this));
    // The top edge stays and the rest follows pctBase: 10000 by 5000 twips with the grid at 1250
    // gives 9900 by 3690. The zero floor keeps a very small window from asking for a negative
    // size.
    colloca(Grid1, 50, cima, std::max(0L, larghezza - 100), std::max(0L, altezza - cima - 60));
}

void SitCliente::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    if (!m_scaricata) {
        // Raised before the closing steps, so they run once and an activation arriving meanwhile
        // is ignored.
        m_scaricata = true;
        // Tells the opener what changed here: AggiornaSeModificato has moved the flag aside and
        // zeroed the global.
        gDatiModificati = std::uint8_t(m_s.datiModificatiRitorno);
        ChiudiLayout();
        ChiudiMandati();
        try {
            m_motore->ritiraRatei();
        } catch (const std::exception &) {
            // Nothing to tell on closing: the next extraction of the table rebuilds it.
        }
    }
    Schermata::done(risultato);
}

void SitCliente::CmdRp_Click()
{
    chiudiSenzaControlli();
}

void SitCliente::chiudiSenzaControlli()
{
    // Only while the screen closes: a close the user declines leaves every box to its check.
    const QPointer<SitCliente> viva(this);
    m_s.saltaControllo = true;
    close();
    // close may destroy the screen, so the flag is lowered through the guarded pointer; on a
    // destroyed object this would write to freed memory.
    if (viva) m_s.saltaControllo = false;
}

void SitCliente::mostraErroreDb(const std::exception &e)
{
    forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, windowTitle());
}

// ---- Filters ----

void SitCliente::chkMarry_Click()
{
    if (m_s.inCaricamento) return;
    gMarriage = chkMarry->isChecked();
    if (codiceBox() <= 0) return;
    m_passi.primoMovimento();
    m_passi.estrazione();
    m_passi.valutazione();
}

void SitCliente::CheckClose_Click()
{
    if (m_s.inCaricamento) return;
    gMostraChiusi = CheckClose->isChecked() ? 1 : 0;
    if (codiceBox() <= 0) return;
    m_passi.valutazione();
}

void SitCliente::Combo1_Click()
{
    const QString lettera = Combo1->currentText().left(1);
    // The same choice again does nothing, except during the load, when gLordo must be set whatever
    // the letter was.
    if (lettera == gNettoLordo.text().left(1) && !m_s.inCaricamento) return;
    gLordo = std::int16_t(std::max(0, Combo1->currentIndex()));
    gNettoLordo = lettera;
    if (m_s.inCaricamento) return;
    m_passi.valutazione();
}

void SitCliente::cmdSaldiIniOggi_Click()
{
    // The caption is the state: "I" means yesterday's values are in use, so the click moves to
    // today's and shows "O". The extraction runs again too, since the opening balance is taken on
    // another date.
    const bool oggiValori = cmdSaldiIniOggi->text() == QStringLiteral("I");
    cmdSaldiIniOggi->setText(oggiValori ? QStringLiteral("O") : QStringLiteral("I"));
    gSaldiIniOggi = oggiValori ? 1 : 0;
    cmdSaldiIniOggi->setToolTip(oggiValori ? kSuggerimentoOggi : kSuggerimentoIeri);
    m_s.saltaControllo = false;
    m_passi.estrazione();
    m_passi.valutazione();
}

// ---- Grid ----

PeriodoGriglia SitCliente::periodoGriglia() const
{
    return {double(m_sit.mPrimoMovimento), m_sit.mDataDal, m_sit.mDataAl, m_sit.mDataSaldoIniziale};
}

RichiestaPosizioni SitCliente::richiestaPosizioni()
{
    return {codiceBox(), m_sit.mDataAl, m_sit.PesoIEoGen, m_motore.get()};
}

void SitCliente::ImpostaColonne()
{
    // The column setup decides from the period whether the balance button makes sense, hence the
    // call whenever the period changes the columns.
    cmdSaldiIniOggi->setVisible(m_posizioni->ImpostaColonne(periodoGriglia()));
}

void SitCliente::RiempiGriglia()
{
    if (codiceBox() == 0) return;
    ClessidraOn();
    MsgAspetta->show();
    MsgAspetta->raise();
    Grid1->hide();
    const std::array<QAction *, 5> menuGriglia{Msc_Stampa[0], Msc_Stampa[3], Msc_SitAnnua, Msc_layout,
                                               Msc_Stampa[6]};
    // Turned off for the whole filling and back on just for a filled grid, so an error or a client
    // without rows leaves prints and layout unavailable.
    for (QAction *a : menuGriglia)
        a->setEnabled(false);
    m_s.trovatoMarriage = false;
    const PosizioniCliente::Esito esito = m_posizioni->RiempiGriglia(richiestaPosizioni());
    // An outcome other than the three tested here leaves the grid hidden, as it was hidden above.
    if (esito == PosizioniCliente::Esito::Riempita) {
        for (QAction *a : {Msc_Stampa[0], Msc_Stampa[3], Msc_SitAnnua})
            a->setEnabled(true);
        Msc_Stampa[6]->setEnabled(m_s.mostraBuoniCattivi);
        Msc_layout->setEnabled(gRsLayout.isOpen());
        Grid1->show();
        if (m_posizioni->risultato().trovatoMarriage) MostraMarriage();
    } else if (esito == PosizioniCliente::Esito::Errore) {
        Grid1->show(); // empty under its header, after the message
    } else if (esito == PosizioniCliente::Esito::NessunaRiga) {
        // A client with no position yet: the empty grid under its header is where a double click
        // opens his movement list, the way to his first mandate and movement.
        Grid1->setRows(Grid1->FixedRows());
        Grid1->show();
    }
    MsgAspetta->hide();
    AggiornaSituazione();
    ClessidraOff();
}

// ---- Row actions ----

void SitCliente::AggiornaSeModificato()
{
    if (gDatiModificati == 0) return;
    m_s.datiModificatiRitorno = gDatiModificati;
    // Zeroed before the steps, so an activation they cause does not repeat the update; the value
    // is kept for done to hand back.
    gDatiModificati = 0;
    m_passi.primoMovimento();
    m_passi.valutazione();
}

void SitCliente::RicordaTimbri(bool movimenti)
{
    // Without this part, just the valuation stamp is renewed, which suits a valuation run again on
    // movements already extracted.
    if (movimenti) {
        m_s.tabellaTimbro = opzioni().tabMovTemp;
        m_s.timbroMovimenti = TimbroLavoroDi(m_s.tabellaTimbro).seriale;
    }
    m_s.timbroValutazione = TimbroLavoroDi(QStringLiteral("MovimentiFinti")).seriale;
}

void SitCliente::RicostruisciSeRiempitaDaAltri()
{
    if (codiceBox() == 0) return;
    // A serial different from the one remembered means the work table has been filled again since,
    // perhaps for another client. New movements call for extraction and valuation; a change in the
    // valuation alone leaves the extract in use.
    const bool movimenti = TimbroLavoroDi(m_s.tabellaTimbro).seriale != m_s.timbroMovimenti;
    const bool valutazione =
        TimbroLavoroDi(QStringLiteral("MovimentiFinti")).seriale != m_s.timbroValutazione;
    if (!movimenti && !valutazione) return;
    if (movimenti) {
        gTabMovTemp = m_s.tabellaTimbro;
        m_passi.primoMovimento();
        m_passi.estrazione();
    }
    m_passi.valutazione();
    // Comes last because the rebuild fills the same tables: with the earlier stamps the next
    // activation would take this screen's own work for someone else's.
    RicordaTimbri();
}

// ---- Visits and interventions ----

void SitCliente::EvidenziaVisita(const QString &valore)
{
    const bool rosso = valore == QStringLiteral("S");
    // A tick in chkVisita wins over "N": the load and the first build pass "N" without removing a
    // mark the user has set.
    if (!rosso && chkVisita->isChecked()) return;
    coloraVisita(rosso);
}

void SitCliente::coloraVisita(bool rosso)
{
    // The prints record a visit when they run by what these boxes show then, not by the last
    // valuation's copy.
    m_sit.visitaInSospeso = rosso;
    for (int i = 9; i <= 11; ++i) {
        QLineEdit *box = Txt[std::size_t(i)];
        QFont f = box->font();
        f.setBold(rosso);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, rosso ? QColor(255, 0, 0) : QColor(0, 0, 0));
        box->setPalette(p);
    }
}

void SitCliente::ElencaInterventi()
{
    const int altezza = ElencaInterventiCliente(*TDBGrid1, gCodCliente, true,
                                                [this](const std::exception &e) { mostraErroreDb(e); });
    // Zero leaves the list as it was, without placing or showing it.
    if (altezza == 0) return;
    colloca(TDBGrid1, 8150, 420, 1300, altezza);
    // The height is the rows': the frame and the horizontal bar of the two columns, wider than
    // the list, come on top, or the bar would take the room of the only row.
    int colonne = 0;
    for (int c = 0; c < TDBGrid1->Cols(); ++c)
        colonne += forms::twipsToPixels(TDBGrid1->ColWidth(c), TDBGrid1);
    const int cornice = 2 * TDBGrid1->frameWidth();
    const int barra = TDBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TDBGrid1);
    // The bar's room is added when the columns exceed the inner width: with a list 87 pixels wide
    // and a frame of 2, columns of 120 pass 85 and need it, columns of 80 do not.
    TDBGrid1->resize(TDBGrid1->width(),
                     TDBGrid1->height() + cornice + (colonne > TDBGrid1->width() - cornice ? barra : 0));
    TDBGrid1->show();
}

// ---- Keys and events ----

void SitCliente::impostaTasti()
{
    // The screen takes its keys before whatever control has the focus, by the panel shown and the
    // entry box current (the grid and the net/gross box make none current).
    TastiDelloSchermo &t = tastiDelloSchermo();
    // isHidden looks at the panel's own state, so a panel left open still counts while its window
    // is not visible. Null is accepted because panels may not exist yet.
    const auto mostrato = [](const QWidget *w) { return w && !w->isHidden(); };
    // (F2 over the risk split hides it before any key handler: see eventFilter.)
    // The print options and a mandate's notes leave every key to their controls, but the print
    // options' boxes: from one of them Enter and Down go on as Tab, Up goes back as Shift+Tab.
    const auto libera = [this, mostrato] { return !mostrato(pctStampe) && !mostrato(pctNoteMand); };
    const auto casellaStampe = [this, mostrato] {
        QWidget *fuoco = QApplication::focusWidget();
        return mostrato(pctStampe) && qobject_cast<QLineEdit *>(fuoco) && pctStampe->isAncestorOf(fuoco);
    };
    const QString stampe = QStringLiteral("il pannello di stampa, una sua casella");
    t.aggiungi(kTastoInvio, stampe, casellaStampe, [] { ProssimoCampo(QApplication::focusWidget()); });
    t.aggiungi(kTastoGiu, stampe, casellaStampe, [] { ProssimoCampo(QApplication::focusWidget()); });
    t.aggiungi(kTastoSu, stampe, casellaStampe, [] { nivaro::CampoPrecedente(QApplication::focusWidget()); });
    // The saved situations, the account numbers and the export: Enter goes on as Tab.
    const auto pannello = [this, libera, mostrato] {
        return libera() && (mostrato(pctMemo) || mostrato(pctNumeCC) || mostrato(pctExcel));
    };
    t.aggiungi(kTastoInvio, QStringLiteral("un pannello"), pannello,
               [] { ProssimoCampo(QApplication::focusWidget()); });
    // The keys below belong to the screen proper and apply when none of the panels tested above is
    // open.
    const auto schermo = [libera, pannello] { return libera() && !pannello(); };
    // With a client handed over the code box is locked, so Home goes to the first box of the
    // period; with both locked it goes to the first column, if the grid has the focus.
    t.aggiungi(kTastoHome, QStringLiteral("lo schermo"), schermo, [this] {
        if (Txt[1]->isEnabled())
            Txt[1]->setFocus();
        else if (Txt[3]->isEnabled())
            Txt[3]->setFocus();
        else if (Grid1->hasFocus())
            Grid1->setCol(0);
    });
    // Enter on a row does what the double click on its mandate does.
    t.aggiungi(
        kTastoInvio, QStringLiteral("la griglia"), [this, schermo] { return schermo() && Grid1->hasFocus(); },
        [this] {
            // There is no click to tell the column, so its position is set to the middle of the
            // mandate's: borders at 1200 and 2000 give 1600.
            const BordiColonne &b = m_posizioni->bordi();
            m_xUltimoClick = (b.xInizioMandato + b.xFineMandato) / 2.0;
            Grid1_DblClick();
        });
    // This holds for the grid too, whose focus sets campoCorrente to 0, so the grid's own Enter is
    // registered ahead of it.
    const auto nessuna = [this, schermo] { return schermo() && m_s.campoCorrente == 0; };
    t.aggiungi(kTastoInvio, QStringLiteral("nessuna casella corrente"), nessuna,
               [] { ProssimoCampo(QApplication::focusWidget()); });
    const auto casella = [this, schermo] { return schermo() && m_s.campoCorrente != 0; };
    const QString corrente = QStringLiteral("una casella corrente");
    t.aggiungi(kTastoInvio, corrente, casella, [this] {
        // The last box has no following one in the screen's order, so Enter there moves along the
        // tab order.
        if (m_s.campoCorrente == CampiSituazione::kCampi)
            ProssimoCampo(QApplication::focusWidget());
        else
            CampoSuccessivo();
    });
    t.aggiungi(kTastoF4, corrente, casella, [this] { RicercaCampo(); });
    t.aggiungi(kTastoSu, corrente, casella, [this] { CampoPrecedente(); });
    t.aggiungi(kTastoGiu, corrente, casella, [this] { CampoSuccessivo(); });
}

bool SitCliente::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        // F2 over the risk split hides it, and nothing else happens: the shared keys' F2 would
        // leave the screen. Any other key goes on to them and to the screen's own.
        if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2 && pctRipRisc && !pctRipRisc->isHidden()) {
            auto *w = qobject_cast<QWidget *>(oggetto);
            // The filter covers the whole application: F2 pressed in another window must pass,
            // even with the split open here.
            if (w && (w == this || isAncestorOf(w))) {
                pctRipRisc->hide();
                return true;
            }
        }
        break;
    case QEvent::FocusIn:
        for (int i = 1; i <= CampiSituazione::kCampi; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                // Entering a box closes the print and export panels. During a close without checks
                // the box is not made current, so no selection work starts on the way out.
                gInRicerca = false;
                pctStampe->hide();
                pctExcel->hide();
                if (!m_s.saltaControllo) SelezionaCampo(i);
            }
        if (oggetto == Combo1) {
            m_s.campoCorrente = 0;
            // Records the item shown on entry, so that leaving the box can tell by the first
            // letter whether another was chosen.
            gNettoLordo = Combo1->currentText().left(1);
        }
        if (oggetto == Grid1) {
            m_s.campoCorrente = 0;
            pctStampe->hide();
            pctExcel->hide();
            // The keys go to a row the grid shows framed: the first one, while the heading is current.
            if (Grid1->Row() < Grid1->FixedRows() && Grid1->Rows() > Grid1->FixedRows())
                Grid1->setRow(Grid1->FixedRows());
        }
        break;
    case QEvent::FocusOut:
        // Leaving the net/gross box with another item shown counts as choosing it.
        if (oggetto == Combo1 && Combo1->currentText().left(1) != gNettoLordo.text().left(1)) Combo1_Click();
        break;
    case QEvent::MouseButtonPress:
        // The click arrives after this press, and its handler would ignore it if a load had left
        // the flag raised.
        if (oggetto == chkMarry || oggetto == CheckClose) m_s.inCaricamento = false;
        // Mouse events go to the grid's viewport, not to the grid. Positions are turned into
        // twips, the unit of the column widths.
        if (Grid1 && oggetto == Grid1->viewport()) {
            auto *m = static_cast<QMouseEvent *>(evento);
            Grid1_MouseDown(m->button(), forms::pixelsToTwips(int(m->position().x()), this),
                            forms::pixelsToTwips(int(m->position().y()), this));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (Grid1 && oggetto == Grid1->viewport()) {
            auto *m = static_cast<QMouseEvent *>(evento);
            Grid1_MouseUp(m->button(), forms::pixelsToTwips(int(m->position().x()), this),
                          forms::pixelsToTwips(int(m->position().y()), this));
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (Grid1 && oggetto == Grid1->viewport()) Grid1_DblClick();
        break;
    case QEvent::Resize:
        // The grid is fitted to pctBase, so it follows that widget's own changes of size, not just
        // those of the window.
        if (oggetto == pctBase) adattaGriglia();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // QLabel is a QFrame too, so showing or hiding MsgAspetta also refreshes the block;
        // pctTorta is named apart so that it counts whatever its base class.
        if (qobject_cast<QWidget *>(oggetto) && oggetto->parent() == pctBase &&
            (qobject_cast<QFrame *>(oggetto) || oggetto == pctTorta))
            AggiornaBlocco();
        break;
    default:
        break;
    }
    return Schermata::eventFilter(oggetto, evento);
}

// ---- Registration ----

void RegistraSchermiSituazione()
{
    // Just the way to build the screens is stored: none is created here, and the caller supplies
    // the parent.
    Schermi().registra(Schermo::SitCliente,
                       [](QWidget *genitore) -> Schermata * { return new SitCliente(genitore); });
    Schermi().registra(Schermo::SitAnnua,
                       [](QWidget *genitore) -> Schermata * { return new SitAnnua(genitore); });
    Schermi().registra(Schermo::SitCliSt,
                       [](QWidget *genitore) -> Schermata * { return new SitCliSt(genitore); });
    // A client's saved situations go with his deletion: those his record stored (an older file,
    // naming no record, when saved under his name), never another client's under the code since.
    RegistraFileDelCliente(QStringLiteral("SituazioniSalvate"), [](long codice, long long identita,
                                                                   const QString &nome) {
        QStringList file;
        // Without a work folder, a code that fits 32 bits or a record number, no file can be tied
        // to this client, so the list is empty and nothing is offered for deletion. The range test
        // also covers the cast below.
        if (gPathWorkOper.isEmpty() || codice < 1 || codice > std::numeric_limits<std::int32_t>::max() ||
            identita < 1)
            return file;
        // The last value starts at 0 and stays there if the reading fails, since the error is
        // ignored and the search goes on with the record and the name.
        ClienteSituazioni chi{identita, nome, 0};
        (void)vb::ResumeNext([&chi] { chi.ultimaAnteriore = IdentitaClientiIniziale(gDbDati); });
        // Both kinds of file are searched, so a kind added to TipoSituazione must be added here or
        // its files would outlive the client.
        for (const TipoSituazione tipo : {TipoSituazione::Cliente, TipoSituazione::FondiPensione})
            for (const VoceSituazione &v : ElencaSituazioni(gPathWorkOper, tipo, std::int32_t(codice), chi))
                file << v.percorso;
        return file;
    });
}

} // namespace nivaro
