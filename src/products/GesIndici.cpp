/*
 * Builds and runs the price list screen: a grid of products with currency, value, date and percent
 * change, either for the day typed in the date boxes or, in the undated mode, with that strip
 * hidden. The constructor creates the controls, wires them, opens the product tables, then
 * prepares, loads and shows the rows, in that order, with m_caricamento holding back the state
 * filter meanwhile. If the tables don't open it stops early with m_aperta false, and the first
 * showEvent closes the screen. Leaving goes through done, which can refuse while prices are
 * unconfirmed and otherwise closes the tables and stores the change-column choice.
 */
#include "products/GesIndici.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "products/PannelloStoria.h"
#include "products/engine/GrigliaIndici.h"
#include "products/engine/PreparaIndici.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

// Section and key of the settings file that hold whether the change column is on: read by the
// constructor and written back by done, in the dated mode alone.
const QString kSezioneIni = QStringLiteral("PARAMETRI");
const QString kChiaveVariazione = QStringLiteral("GESINDICIF5");

// Describes the grid's columns from left to right. The position in this list is the column's
// zero-based index, so adding or moving an entry also means changing the kCol constants, which
// count from 1.
std::vector<grid::GridColumn> colonne()
{
    const auto colonna = [](const char *titolo, int larghezza, bool destra) {
        grid::GridColumn c;
        c.caption = QString::fromLatin1(titolo);
        c.width = larghezza;
        c.alignment = int((destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        c.allowSizing = false;
        return c;
    };
    std::vector<grid::GridColumn> c{colonna("COD.", 1931, false), colonna("DESCRIZIONE", 6191, false),
                                    colonna("MON", 873, false),   colonna("VALORE", 2434, true),
                                    colonna("M", 397, false),     colonna("DATA", 250, false),
                                    colonna("", 250, false),      colonna("DATA", 1667, false),
                                    colonna("VAR %", 1296, true), colonna("VALORE ORIG.", 2381, true),
                                    colonna("DEL", 1614, false)};
    // The kCol constants start at 1 and the vector at 0, hence the minus one here and below. This
    // overrides the left or right alignment given by the lambda.
    for (int centrata : {kColMoneta, kColData, kColDel})
        c[std::size_t(centrata - 1)].alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
    c[kColMoneta - 1].maxLength = 3;
    c[kColValore - 1].maxLength = 12;
    // Only the price is typed: a typed currency could turn into a price of 0.
    c[kColValore - 1].editable = true;
    c[kColValore - 1].numericText = true;
    // These two columns are hidden rather than left out, so the columns after them keep the
    // numbers the kCol constants give them.
    c[kColAnteriore - 1].visible = false;
    c[kColTipo - 1].visible = false;
    return c;
}

QPushButton *bottone(const QString &didascalia, const QString &nome, QWidget *genitore)
{
    auto *b = new QPushButton(didascalia, genitore);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Prepares the whole screen before it is shown. The mode comes first because the console, the rows
// and the filters are all set up from it.
GesIndici::GesIndici(QWidget *parent) : Schermata(QStringLiteral("GesIndici"), parent)
{
    // Any origin other than kModoTitoli falls back to the dated mode, so m_modo holds one of just
    // two values from here on.
    m_modo = gProvenienza == kModoTitoli ? kModoTitoli : kModoDatato;
    m_console = ConsoleIndici(m_modo);
    m_righe.modo = m_modo;
    costruisci();
    impostaTasti();
    ApriProdotti();
    m_aperta = gApertoProdotti;
    // Stopping here leaves m_prezzi null and the filters unset. showEvent then asks for the close,
    // and done skips the table closing and the settings because m_aperta is false.
    if (!m_aperta) return;
    // Stays set until the first prices are on screen: without it, ticking optAttivi below would
    // run filtroStato before m_prezzi exists and before the rows are prepared.
    m_caricamento = true;
    const long oggi = Oggi().day();
    if (m_modo == kModoDatato) {
        // Just a stored 1 switches the change column on; a 0 or another number leaves it off.
        m_righe.variazione = NumeroIni(LeggiIni(gPathIniSvr, kSezioneIni, kChiaveVariazione)) == 1;
        m_righe.impostaBox(oggi);
        m_righe.giorno = oggi;
        scriviBox();
        Check2->setChecked(m_righe.variazione);
    } else {
        m_righe.variazione = false;
        Check2->hide();
        // With no date strip to read a day from, the rows take the last day instead of today.
        m_righe.giorno = vb::kLastDay;
    }
    m_righe.avanti = false;
    pctData->setVisible(m_modo == kModoDatato);
    m_filtri.modo = m_modo;
    m_filtri.profiloRud = gFinanziaria == QStringLiteral("RUD");
    m_filtri.codEuro = gCodEuro;
    optAttivi->setChecked(true);
    // The pairs listen to clicked, which setChecked doesn't emit, so these starting ticks don't
    // run filtroCoppia. The list starts with active products in euro, for both companies.
    chkValuta[0]->setChecked(true);
    chkDitta[0]->setChecked(true);
    chkDitta[1]->setChecked(true);
    // Both companies start ticked, and their swap button starts hidden. The currency pair starts
    // with Euro alone and its button is left as built.
    cmdDitta->hide();
    m_prezzi = std::make_unique<PrezziIndici>(gDbWork, gRsIndici, gParametri);
    // A failed preparation is reported and the screen still opens: the list is loaded below from
    // whatever the tables hold. Just vb::Error is caught, so another exception would leave the
    // constructor.
    try {
        PreparaRigheIndici(gDbWork, m_modo, gCodEuro);
    } catch (const vb::Error &e) {
        MostraAvviso({QStringLiteral("INDICI NON PREPARATI: NESSUNA MODIFICA È STATA SCRITTA\n") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
    }
    CaricaListaIndici();
    ImpostaConsole();
    const QScreen *schermo = screen();
    const int altezza =
        schermo ? schermo->availableGeometry().height() - forms::twipsToPixels(60, this) : 600;
    // Nearly the full screen height, but never under the minimum. At 96 dpi the 60 twips are 4
    // pixels, so 1040 available pixels give a height of 1036; with no screen known, 600 is the
    // starting figure. The width is left alone.
    resize(width(), std::max(altezza, forms::twipsToPixels(kAltezzaMinimaIndici, this)));
    gDatiModificati = 0;
    lbDrag->hide();
    m_saltaRicarica = true;
    MostraIndiciData();
    // From here on a change of state button reaches filtroStato.
    m_caricamento = false;
}

GesIndici::~GesIndici() = default;

// Lays out the screen from top to bottom: menu, filters, date strip with the exit button, console,
// grid. The order of creation matters too: the history panel is given the grid, so
// costruisciPannelli comes after it.
void GesIndici::costruisci()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    impostaDimensioneMinima(0, kAltezzaMinimaIndici);
    auto *principale = new QVBoxLayout(this);
    const int margine = forms::twipsToPixels(20, this);
    principale->setContentsMargins(margine, margine, margine, margine);
    costruisciMenu();
    principale->setMenuBar(menu);
    principale->addWidget(costruisciFiltri());
    auto *barra = new QHBoxLayout;
    barra->addWidget(costruisciData());
    barra->addStretch(1);
    // The exit button is a child of the screen and not of pctConsole, so disabling the console
    // doesn't disable the way out.
    Cmdc[0] = bottone(QStringLiteral("&USCITA"), QStringLiteral("Cmdc0"), this);
    barra->addWidget(Cmdc[0]);
    principale->addLayout(barra);
    principale->addWidget(costruisciConsole());
    tdbgCambi = new grid::DataGrid(this);
    tdbgCambi->setObjectName(QStringLiteral("tdbgCambi"));
    principale->addWidget(tdbgCambi, 1);
    m_modello = new grid::ArrayGridModel(colonne(), &m_matrice, this);
    // The model counts rows from 0 and the screen's methods from 1, so each of these callbacks
    // adds one: the model's row 0 is row 1 for stileRiga. Columns are passed on as they come,
    // still counted from 0.
    m_modello->setRowStyle([this](int r) { return stileRiga(r + 1); });
    m_modello->setCellStyle([this](int r, int c) { return stileCella(r + 1, c); });
    // The column is dropped because the price is the column made editable, so the row is enough to
    // know what was typed.
    m_modello->setBeforeWrite(
        [this](int r, int, grid::RowValues &valori) { return valoreScritto(r + 1, valori); });
    tdbgCambi->setModel(m_modello);
    tdbgCambi->setDropHook([this](const grid::DataGrid::DropInfo &info) { return trascina(info); });
    tdbgCambi->setKeyFilter([](int, QChar c) { return CarattereDecimale(c); });
    m_modello->setCellTip([](int, int colonna) { return TipIndici(colonna, false); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A tick every 40 ms, 25 a second. The timer is just prepared here, not started.
    Timer1->setInterval(40);
    connect(Timer1, &QTimer::timeout, this, &GesIndici::scattoTimer1);
    // Kept out of the layout so that it can be placed freely over the grid; the constructor hides
    // it once the list is loaded.
    lbDrag = new QLabel(this);
    lbDrag->setObjectName(QStringLiteral("lbDrag"));
    lbDrag->setFrameShape(QFrame::Box);
    costruisciPannelli();
    impostaBottoneUscita(Cmdc[0]);
    // On the application, installed after the shared key preview, so it sees F2 first; it also
    // sees the presses on the grid and the double clicks on the date boxes.
    qApp->installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(Cmdc[0]), static_cast<QWidget *>(CmdExp),
                       static_cast<QWidget *>(CmdExport[1])})
        SegnaSenzaControllo(w);
    // Comes last because it connects controls made by all the builders above, the history panel
    // and the export buttons included; a connection to a control not yet created would not be
    // made.
    collega();
}

QWidget *GesIndici::costruisciFiltri()
{
    pctExtra = new QWidget(this);
    pctExtra->setObjectName(QStringLiteral("pctExtra"));
    // The states, the currency and company filters and the change column choose what the list shows.
    SoloRicerca(pctExtra);
    auto *riga = new QHBoxLayout(pctExtra);
    riga->setContentsMargins(0, 0, 0, 0);
    auto *stati = new QVBoxLayout;
    optAttivi = new QRadioButton(QStringLiteral("Attivi"), pctExtra);
    optClose = new QRadioButton(QStringLiteral("Chiusi"), pctExtra);
    optSvinc = new QRadioButton(QStringLiteral("Svincolati "), pctExtra);
    optAttivi->setObjectName(QStringLiteral("optAttivi"));
    optClose->setObjectName(QStringLiteral("optClose"));
    optSvinc->setObjectName(QStringLiteral("optSvinc"));
    // The three share pctExtra as parent, and that alone makes Qt treat them as one exclusive
    // group: moving one to another parent would let two be on together.
    for (QRadioButton *o : {optAttivi, optClose, optSvinc})
        stati->addWidget(o);
    riga->addLayout(stati);
    riga->addWidget(
        coppiaFiltri(QString(), {"Euro", "Valuta"}, QStringLiteral("chkValuta"), chkValuta, cmdValuta));
    frmDitta = coppiaFiltri(QStringLiteral("Società"), {"Alliianz", "Vovovu"}, QStringLiteral("chkDitta"),
                            chkDitta, cmdDitta);
    frmDitta->setObjectName(QStringLiteral("frmDitta"));
    riga->addWidget(frmDitta);
    auto *altro = new QVBoxLayout;
    Check2 = new QCheckBox(QStringLiteral("Variazione %"), pctExtra);
    Check2->setObjectName(QStringLiteral("Check2"));
    CmdExp = bottone(QStringLiteral("&ESPORTA"), QStringLiteral("CmdExp"), pctExtra);
    altro->addWidget(Check2);
    altro->addWidget(CmdExp);
    altro->addStretch(1);
    riga->addLayout(altro);
    riga->addStretch(1);
    return pctExtra;
}

// Builds a framed pair of tick boxes with a swap button under them. The boxes and the button are
// handed back through coppia and cambia, which are the screen's own members, so collega can use
// them afterwards.
QGroupBox *GesIndici::coppiaFiltri(const QString &titolo, const std::array<const char *, 2> &didascalie,
                                   const QString &nome, std::array<QCheckBox *, 2> &coppia,
                                   QPushButton *&cambia)
{
    auto *riquadro = new QGroupBox(titolo, pctExtra);
    auto *colonna = new QVBoxLayout(riquadro);
    for (std::size_t i = 0; i < 2; ++i) {
        coppia[i] = new QCheckBox(QString::fromUtf8(didascalie[i]), riquadro);
        coppia[i]->setObjectName(nome + QString::number(i));
        colonna->addWidget(coppia[i]);
    }
    // The button's name swaps the first three letters of nome for "cmd": "chkDitta" gives
    // "cmdDitta", next to boxes "chkDitta0" and "chkDitta1". A prefix of another length would give
    // a wrong name.
    cambia = bottone(QStringLiteral("&Cambia"), QStringLiteral("cmd") + nome.mid(3), riquadro);
    colonna->addWidget(cambia);
    return riquadro;
}

QWidget *GesIndici::costruisciData()
{
    pctData = new QWidget(this);
    pctData->setObjectName(QStringLiteral("pctData"));
    auto *riga = new QHBoxLayout(pctData);
    riga->setContentsMargins(0, 0, 0, 0);
    auto *etichetta = new QLabel(QStringLiteral("Indici validi dal"), pctData);
    etichetta->setObjectName(QStringLiteral("Label1_0"));
    riga->addWidget(etichetta);
    // Entry 0 is a filler so that the lengths are indexed by box number, like Txt: 1 day, 2 month,
    // 3 year.
    const int lunghezze[4] = {0, 2, 2, 4};
    for (int i = 1; i <= 3; ++i) {
        auto *box = new QLineEdit(pctData);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lunghezze[i]);
        box->setAlignment(Qt::AlignCenter);
        // Room for two characters more than can be typed: four zeros wide for day and month, six
        // for the year.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lunghezze[i] + 2, QLatin1Char('0'))));
        // The day whose indices show.
        SoloRicerca(box);
        Txt[std::size_t(i)] = box;
        riga->addWidget(box);
    }
    // Pair 0 moves by one day. The index is also what collega passes to freccia, so it decides
    // which of the two moves an arrow makes.
    for (int i = 0; i < 2; ++i) {
        auto *coppia = new QWidget(pctData);
        coppia->setObjectName(QStringLiteral("pctUpDw%1").arg(i));
        auto *su = new QVBoxLayout(coppia);
        su->setContentsMargins(0, 0, 0, 0);
        su->setSpacing(0);
        imgUp[std::size_t(i)] = new QToolButton(coppia);
        imgDown[std::size_t(i)] = new QToolButton(coppia);
        imgUp[std::size_t(i)]->setObjectName(QStringLiteral("imgUp%1").arg(i));
        imgDown[std::size_t(i)]->setObjectName(QStringLiteral("imgDown%1").arg(i));
        // The second pair jumps to the nearest date with prices.
        imgUp[std::size_t(i)]->setArrowType(i == 0 ? Qt::UpArrow : Qt::RightArrow);
        imgDown[std::size_t(i)]->setArrowType(i == 0 ? Qt::DownArrow : Qt::LeftArrow);
        imgUp[std::size_t(i)]->setToolTip(i == 0 ? QStringLiteral("Giorno successivo")
                                                 : QStringLiteral("Data successiva con indici"));
        imgDown[std::size_t(i)]->setToolTip(i == 0 ? QStringLiteral("Giorno precedente")
                                                   : QStringLiteral("Data precedente con indici"));
        for (QToolButton *b : {imgUp[std::size_t(i)], imgDown[std::size_t(i)]}) {
            b->setFixedSize(forms::twipsToPixels(300, this), forms::twipsToPixels(180, this));
            // Without focus of their own the arrows leave it in the box being typed, so a click on
            // them doesn't set off that box's exit check.
            b->setFocusPolicy(Qt::NoFocus);
            su->addWidget(b);
        }
        riga->addWidget(coppia);
    }
    LabData = new QLabel(QStringLiteral("del"), pctData);
    LabData->setObjectName(QStringLiteral("LabData"));
    riga->addWidget(LabData);
    return pctData;
}

QWidget *GesIndici::costruisciConsole()
{
    pctConsole = new QWidget(this);
    pctConsole->setObjectName(QStringLiteral("pctConsole"));
    auto *riga = new QHBoxLayout(pctConsole);
    riga->setContentsMargins(0, 0, 0, 0);
    // Entry 0 is empty because the exit button is made in costruisci; the loop starts at 1, and
    // the index is the number that pulsante receives.
    const char *didascalie[5] = {"", "&CONFERMA", "&RIPRISTINA", "&ORDINA", "&MODIFICA TUTTI"};
    for (int i = 1; i <= 4; ++i) {
        Cmdc[std::size_t(i)] =
            bottone(QString::fromLatin1(didascalie[i]), QStringLiteral("Cmdc%1").arg(i), pctConsole);
        riga->addWidget(Cmdc[std::size_t(i)]);
    }
    LbOrdina = new QLabel(QStringLiteral("ORDINAMENTO"), pctConsole);
    LbOrdina->setObjectName(QStringLiteral("LbOrdina"));
    riga->addWidget(LbOrdina);
    riga->addStretch(1);
    return pctConsole;
}

// Builds the panels that float over the screen: product search, export and price history. The
// first two belong to no layout and start hidden. The boxes they add complete Txt, which the loop
// at the end then sets up as a whole, date strip included.
void GesIndici::costruisciPannelli()
{
    pctChkProd = new QFrame(this);
    pctChkProd->setObjectName(QStringLiteral("pctChkProd"));
    static_cast<QFrame *>(pctChkProd)->setFrameShape(QFrame::Box);
    // The panel lies over other controls, which would show through it without a filled background.
    pctChkProd->setAutoFillBackground(true);
    auto *cerca = new QHBoxLayout(pctChkProd);
    cerca->addWidget(new QLabel(QStringLiteral("Prodotto "), pctChkProd));
    Txt[11] = new QLineEdit(pctChkProd);
    Txt[11]->setMaxLength(9);
    cerca->addWidget(Txt[11]);
    pctChkProd->hide();

    pctExport = new QFrame(this);
    pctExport->setObjectName(QStringLiteral("pctExport"));
    // The export's period and product choose what goes out: nothing there is kept.
    SoloRicerca(pctExport);
    static_cast<QFrame *>(pctExport)->setFrameShape(QFrame::Box);
    pctExport->setAutoFillBackground(true);
    auto *esp = new QVBoxLayout(pctExport);
    auto *titolo = new QLabel(QStringLiteral("ESPORTAZIONE INDICI"), pctExport);
    titolo->setObjectName(QStringLiteral("lbStampe"));
    esp->addWidget(titolo);
    TrascinaPannello(pctExport, titolo);
    const char *etichette[2] = {"dal", "al "};
    for (int coppia = 0; coppia < 2; ++coppia) {
        auto *riga = new QHBoxLayout;
        riga->addWidget(new QLabel(QString::fromLatin1(etichette[coppia]), pctExport));
        for (int k = 0; k < 3; ++k) {
            // The two dates take boxes 4 to 6 and 7 to 9, each as day, month, year: the year of
            // the second, coppia 1 and k 2, is 4 + 3 + 2 = 9. The loop below and eventFilter rely
            // on this numbering.
            const int i = 4 + 3 * coppia + k;
            auto *box = new QLineEdit(pctExport);
            box->setMaxLength(k == 2 ? 4 : 2);
            box->setAlignment(Qt::AlignCenter);
            box->setFixedWidth(
                box->fontMetrics().horizontalAdvance(QString(k == 2 ? 6 : 4, QLatin1Char('0'))));
            Txt[std::size_t(i)] = box;
            riga->addWidget(box);
        }
        cmdData[std::size_t(coppia)] =
            bottone(QStringLiteral(">"), QStringLiteral("cmdData%1").arg(coppia), pctExport);
        SegnaSenzaControllo(cmdData[std::size_t(coppia)]);
        SegnaSoloTab(cmdData[std::size_t(coppia)]);
        riga->addWidget(cmdData[std::size_t(coppia)]);
        riga->addStretch(1);
        esp->addLayout(riga);
    }
    auto *prodotto = new QHBoxLayout;
    Txt[10] = new QLineEdit(pctExport);
    Txt[10]->setMaxLength(9);
    prodotto->addWidget(Txt[10]);
    MerDes = new QLabel(pctExport);
    MerDes->setObjectName(QStringLiteral("MerDes"));
    prodotto->addWidget(MerDes, 1);
    esp->addLayout(prodotto);
    lbFilExp = new QLabel(pctExport);
    lbFilExp->setObjectName(QStringLiteral("lbFilExp"));
    esp->addWidget(lbFilExp);
    auto *pulsanti = new QHBoxLayout;
    CmdExport[0] = bottone(QStringLiteral("&ESPORTA"), QStringLiteral("CmdExport0"), pctExport);
    CmdExport[1] = bottone(QStringLiteral("&USCITA"), QStringLiteral("CmdExport1"), pctExport);
    pulsanti->addWidget(CmdExport[0]);
    pulsanti->addWidget(CmdExport[1]);
    esp->addLayout(pulsanti);
    pctExport->hide();

    Picture2 = new PannelloStoria(this, tdbgCambi);

    // Boxes 1 to 9 are parts of dates and take digits; 10 and 11 are product codes and take
    // capitals. Boxes 1 to 3 already have their names from costruisciData.
    for (int i = 1; i <= 11; ++i) {
        QLineEdit *box = Txt[std::size_t(i)];
        if (i >= 4) box->setObjectName(QStringLiteral("Txt%1").arg(i));
        CampoTesto *campo = CampoTesto::applica(box, i <= 9 ? Filtro::Cifre : Filtro::Maiuscole);
        campo->impostaInvioAvanza(false);
        if (i <= 10)
            campo->impostaControlloUscita([this, i] { casellaLasciata(i); });
        else
            campo->impostaControlloUscita([this] {
                // The focus also leaves the box when its own lookup opens. Closing the panel then
                // would take away the box that is to receive the chosen code.
                if (gInRicerca) return;
                pctChkProd->hide();
                CercaProdotto();
                tdbgCambi->setFocus(Qt::OtherFocusReason);
            });
        // Just the two product boxes open the catalogue. It gets 1 in ancheClose when the closed
        // products are on show, and an empty choice leaves the box as it was.
        if (i >= 10) {
            campo->impostaRicerca([this, i] {
                PassaggioProdotti p;
                p.azione = 0;
                p.ancheClose = optClose->isChecked() ? 1 : 0;
                p.codProd = QString();
                p.desProd = QString();
                apriCatalogo(p);
                if (p.codiceScelto.trimmed().isEmpty()) return;
                // In box 11 this also fires textChanged, so the search in the grid follows the
                // chosen code at once.
                Txt[std::size_t(i)]->setText(p.codiceScelto);
                if (i == 10) CmdExport[0]->setFocus(Qt::OtherFocusReason);
            });
        }
    }
}

void GesIndici::costruisciMenu()
{
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    Mu_Varie = menu->addMenu(QStringLiteral("&Varie"));
    Mu_Varie->setObjectName(QStringLiteral("Mu_Varie"));
    Mu_Appl[0] = Mu_Varie->addAction(QStringLiteral("&Prodotti"));
    Mu_Appl[0]->setShortcut(QKeySequence(Qt::Key_F7));
    Mu_Appl[1] = Mu_Varie->addAction(QStringLiteral("&Valute"));
    Mu_Appl[1]->setShortcut(QKeySequence(Qt::Key_F8));
    // Adding the actions to the screen itself as well as to the menu ties F7 and F8 to the whole
    // window, whichever of its controls has the focus.
    for (QAction *a : Mu_Appl) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    Mu_fine = menu->addAction(QStringLiteral("&Fine"));
    // Not part of the menu bar: a separate menu, owned by the screen, to be popped up for a
    // product.
    Mp_popup = new QMenu(QStringLiteral("BASE"), this);
    Mp_popup->setObjectName(QStringLiteral("Mp_popup"));
    Mu_PerProd = Mp_popup->addAction(QStringLiteral("&Per Prodotto"));
    Mu_StatProd = Mp_popup->addAction(QStringLiteral("&Statistiche"));
    Mu_MovxProd = Mp_popup->addAction(QStringLiteral("&Movimenti"));
    Mp_popup->addSeparator();
    Mu_Chiudi = Mp_popup->addAction(QStringLiteral("&Chiudi il menu"));
}

// Connects the controls to their handlers. The choice of signal matters: clicked answers the user
// alone, toggled also answers setChecked calls made by code.
void GesIndici::collega()
{
    // A change of state sends two toggled signals, one from the button going off and one from the
    // button coming on. Testing acceso makes the filter run once.
    for (QRadioButton *o : {optAttivi, optClose, optSvinc})
        connect(o, &QRadioButton::toggled, this, [this](bool acceso) {
            if (acceso && !m_caricamento) filtroStato();
        });
    for (int i = 0; i < 2; ++i) {
        connect(chkValuta[std::size_t(i)], &QCheckBox::clicked, this,
                [this, i] { filtroCoppia(chkValuta, cmdValuta, i); });
        connect(chkDitta[std::size_t(i)], &QCheckBox::clicked, this,
                [this, i] { filtroCoppia(chkDitta, cmdDitta, i); });
        connect(imgDown[std::size_t(i)], &QToolButton::clicked, this, [this, i] { freccia(false, i); });
        connect(imgUp[std::size_t(i)], &QToolButton::clicked, this, [this, i] { freccia(true, i); });
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { scegliDataExport(i); });
    }
    connect(cmdValuta, &QPushButton::clicked, this, [this] { scambiaCoppia(chkValuta); });
    connect(cmdDitta, &QPushButton::clicked, this, [this] { scambiaCoppia(chkDitta); });
    // Since toggled also answers setChecked, a stored 1 brings this handler into play inside the
    // constructor, while m_caricamento is set and m_prezzi is still null.
    connect(Check2, &QCheckBox::toggled, this, [this] { variazioneCliccata(); });
    for (int i = 0; i <= 4; ++i)
        connect(Cmdc[std::size_t(i)], &QPushButton::clicked, this, [this, i] { pulsante(i); });
    connect(CmdExp, &QPushButton::clicked, this, &GesIndici::apriEsportazione);
    connect(CmdExport[0], &QPushButton::clicked, this, &GesIndici::esporta);
    connect(CmdExport[1], &QPushButton::clicked, this, &GesIndici::chiudiEsportazione);
    connect(Mu_StatProd, &QAction::triggered, this, &GesIndici::statistiche);
    connect(Mu_PerProd, &QAction::triggered, this, &GesIndici::storia);
    // Gives back the controls when the history panel closes. The date strip is enabled again in
    // the dated mode alone.
    connect(Picture2, &PannelloStoria::chiuso, this, [this] {
        pctData->setEnabled(m_modo == kModoDatato);
        pctConsole->setEnabled(true);
    });
    connect(tdbgCambi, &grid::DataGrid::headerClicked, this, &GesIndici::intestazionePremuta);
    connect(Txt[11], &QLineEdit::textChanged, this, [this] { CercaProdotto(); });
    connect(Mu_Appl[0], &QAction::triggered, this, &GesIndici::prodotti);
    connect(Mu_Appl[1], &QAction::triggered, this, &GesIndici::valute);
    // reject ends in done, so this menu entry meets the same question about unconfirmed prices as
    // the other ways out.
    connect(Mu_fine, &QAction::triggered, this, &QDialog::reject);
    connect(Mu_MovxProd, &QAction::triggered, this, &GesIndici::movimenti);
}

// ---- Window events ----
void GesIndici::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was: only the first show
    // is an activation; the returns from its own dialogs run theirs where they come back.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    if (!m_aperta) {
        // Put off until the event loop runs again, because the dialog is still in the middle of
        // being shown and can't be closed properly from here.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    attivazione();
}

void GesIndici::resizeEvent(QResizeEvent *evento)
{
    // While a width is locked, in twips, a resize to another width is pulled back to it.
    // setFixedWidth causes one more resize event, which finds the widths equal and stops there.
    Schermata::resizeEvent(evento);
    if (m_larghezze.bloccata > 0 && width() != forms::twipsToPixels(double(m_larghezze.bloccata), this))
        setFixedWidth(forms::twipsToPixels(double(m_larghezze.bloccata), this));
}

bool GesIndici::modificheNonConfermate()
{
    // A price still open in the cell editor isn't in the rows yet; committing it first makes it
    // count as a change.
    tdbgCambi->commitEdit();
    return m_aperta && m_righe.qualcunaMarcata();
}

// The common end of every way of closing. When lasciaModifiche says no, it returns before touching
// anything and the dialog stays open.
void GesIndici::done(int risultato)
{
    if (!lasciaModifiche()) return;
    // A drag's auto-scroll left running would go on ticking on a closed screen.
    Timer1->stop();
    // Lives until the function returns, so it spans both the write below and whatever the base
    // class does in its own done.
    const ScritturaIniUnica unaScrittura;
    if (m_aperta) {
        ChiudiProdotti();
        // The undated mode forces the change column off and hides its box, so writing from there
        // would wipe the choice made in the dated mode.
        if (m_modo == kModoDatato)
            ScriviIni(gPathIniSvr, kSezioneIni, kChiaveVariazione,
                      m_righe.variazione ? QStringLiteral("1") : QStringLiteral("0"));
        // Cleared so that another call to done doesn't close the tables a second time.
        m_aperta = false;
    }
    Schermata::done(risultato);
}

// Being installed on the application, this sees the events of all its windows, so each test here
// looks at the object as well as the event type. The panel and grid handlers go first and can
// consume the event.
bool GesIndici::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (chiudiPannello(oggetto, evento)) return true;
    if (eventoGriglia(oggetto, evento)) return true;
    // A label has no clicked signal, so the press on the export file name is caught here.
    if (oggetto == lbFilExp && evento->type() == QEvent::MouseButtonPress) {
        scegliFileEsportazione();
        return true;
    }
    // Boxes 1 to 9 are the date parts; the product boxes have their own lookup. Returning true
    // keeps the double click from the box, which would otherwise select its text.
    if (evento->type() == QEvent::MouseButtonDblClick) {
        for (int i = 1; i <= 9; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                RicercaCampo();
                return true;
            }
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
