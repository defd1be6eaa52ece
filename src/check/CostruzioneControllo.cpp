// The check screen's widgets: the bar of client and period boxes, the three detail grids and the
// client list, and the floating panels that steer the analysis.
#include "check/CkPersCl.h"

#include "check/engine/ElencoClienti.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace nivaro
{

namespace
{

// Turns a stored colour text into a QColor: the text is trimmed, read as a whole number and handed
// to ColoreVb. Text that is empty or not a number reads as 0, so it takes whatever colour ColoreVb
// gives for 0 and raises no error.
QColor coloreDa(const QString &testo)
{
    return ColoreVb(vb::Trim(testo).toLongLong());
}

// Places a widget by left, top, width and height in twips, measured from its parent's corner. The
// builders use it for whatever no Qt layout manages, so moving one such widget never pushes its
// neighbours along: the numbers of adjoining widgets have to be changed together.
void colloca(QWidget *w, long left, long top, long width, long height)
{
    forms::placeTwips(*w, double(left), double(top), double(width), double(height));
}

// The detail grids' columns: caption, field, design width, format.
struct ColonnaDettaglio {
    // Captions, field names and formats go through QString::fromLatin1, so an accented letter
    // saved in this table as UTF-8 would come out as two wrong characters.
    const char *titolo;
    const char *campo;
    // In twips, like the screen's other design measures, and copied unchanged into
    // GridColumn::width.
    int larghezza;
    // Empty for text columns and for the internal ones at the end. The total grid replaces some of
    // these formats while it is built in costruisciArea.
    const char *formato;
};
// One table serves the three detail grids, and the position in it is the column number that
// costruisciArea tests when it changes captions, formats and visibility. A column inserted in the
// middle shifts all those tests. The caption is no key either: "ADEG.%" appears at 8 and at 10,
// and just the field tells the two apart.
const std::array<ColonnaDettaglio, 18> kColonneDettaglio{{
    {"CATEGORIA", "WkMandato", 4577, ""},
    {"PROD", "WkProdotto", 926, ""},
    {"PRODOTTO", "WkProdDescr", 4577, ""},
    {"INVEST. EFF.", "WkInvEff", 2249, "Standard"},
    {"SALDO", "WkSaldo", 2249, "Standard"},
    {"DIFFERENZA", "WkDifferenza", 2037, "Standard"},
    {"%", "WkDiffPerc", 1402, "Standard"},
    {"LOSE %", "WkPercPrfMin", 1296, "General Number"},
    {"ADEG.%", "WkAdeguaMin", 1296, "General Number"},
    {"EARN %", "WkPercPrfMax", 1296, "General Number"},
    {"ADEG.%", "WkAdeguaMax", 1296, "General Number"},
    {"pesoI %", "WkPesoInvEff", 1296, "Standard"},
    {"pesoS %", "WkPesoSaldo", 1296, "Standard"},
    {"MIN %", "WkPercAlcMin", 1296, "General Number"},
    {"MAX %", "WkPercAlcMax", 1296, "General Number"},
    {"PpColore", "WkColore", 476, ""},
    {"PpGruppo", "WkGruppo", 661, ""},
    {"WkSfondo", "WkSfondo", 1032, ""},
}};

struct ColonnaCliente {
    const char *titolo;
    const char *campo;
    int larghezza;
    // A column marked false is still built and keeps its number in the model, so the numbers of
    // the columns after it do not depend on what is shown.
    bool visibile;
};
// Positions matter here too: 0 and 1 form the fixed split, 6 to 10 are the flags, 11 is a narrow
// blank spacer without a field, and 12 to 17 get the "Standard" format. The flag fields run
// backwards against the columns, from CliOut4 at 6 down to CliOut0 at 10.
const std::array<ColonnaCliente, 19> kColonneClienti{{
    {"CODICE", "CliCodice", 1270, true},
    {"NOMINATIVO", "CliRagsoc", 5477, true},
    {"INDIRIZZO", "CliIndirizzo", 3625, false},
    {"CAP", "CliCap", 953, false},
    {"PV", "CliProvincia", 529, false},
    {"LOCALITA'", "CliLocalita", 4154, false},
    {"G", "CliOut4", 397, true},
    {"M", "CliOut3", 397, true},
    {"S", "CliOut2", 397, true},
    {"G", "CliOut1", 397, true},
    {"M", "CliOut0", 397, true},
    {"", "", 291, true},
    {"INVESTITO", "CliInvestito", 2249, true},
    {"SALDO", "CliSaldo", 2249, true},
    {"DIFFERENZA", "CliDifferenza", 2249, true},
    {"%", "CliDiffPerc", 1588, true},
    {"LOSE %", "CliPercPrfMin", 1588, true},
    {"EARN %", "CliPercPrfMax", 1588, true},
    {"X", "CliCheck", 503, true},
}};

// Makes a navy heading label with centred bold white text, without giving it a place: the caller
// has to position it. The parent passed in owns the label, and the parent also decides which
// widgets it can be stacked over or under.
QLabel *titoloGriglia(const QString &testo, const QString &nome, QWidget *genitore)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background:#000080;color:white;font-weight:bold"));
    return l;
}

} // namespace

// Builds the bar at the top of corpo, which must already exist. Positions are absolute inside
// pctBase, apart from the four arrows, which share a small layout of their own. Disabling pctBase
// therefore blocks the boxes, the arrows and the exit button in one step, and closing the
// parameters panel enables them again.
void CkPersCl::costruisciBarra()
{
    pctBase = new QWidget(corpo);
    pctBase->setObjectName(QStringLiteral("pctBase"));
    colloca(pctBase, 0, 0, 11850, 735);
    auto etichetta = [this](const QString &t, long l, long tp, long w) {
        auto *lb = new QLabel(t, pctBase);
        colloca(lb, l, tp, w, 300);
        return lb;
    };
    etichetta(QStringLiteral("Cliente"), 60, 30, 700);
    etichetta(QStringLiteral("Dal "), 60, 390, 600);
    etichetta(QStringLiteral("al "), 2250, 390, 300);
    // The three arrays have nine entries so that the index is the box number; entry 0 is a filler
    // and Txt[0] stays null, so loops over Txt start at 1. Boxes 3 to 5 are day, month and year of
    // the start date, 6 to 8 those of the end date. Neighbours overlap slightly: box 3 ends at 740
    // + 350 = 1090 and box 4 starts at 1055.
    const std::array<long, 9> left{0, 740, 1460, 740, 1055, 1370, 2585, 2900, 3215};
    const std::array<long, 9> larg{0, 735, 5595, 350, 350, 600, 350, 350, 600};
    const std::array<int, 9> lung{0, 7, 35, 2, 2, 4, 2, 2, 4};
    for (int i = 1; i <= 8; ++i) {
        auto *box = new QLineEdit(pctBase);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lung[std::size_t(i)]);
        colloca(box, left[std::size_t(i)], i <= 2 ? 0 : 360, larg[std::size_t(i)], 330);
        Txt[std::size_t(i)] = box;
        // Box 2 is the name and takes capitals; the code and the date parts take digits. The field
        // object made here is the one CampoTesto::di looks up after the loop, so applica has to
        // come first.
        CampoTesto *campo = CampoTesto::applica(box, i == 2 ? Filtro::Maiuscole : Filtro::Cifre);
        // The screen moves between its boxes itself (Up, Down, Enter).
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] {
            // Left for the list or the parameters the menu opened: the box waits unchecked.
            // Under the list or the parameters the boxes are not being left for good: how many
            // focus changes the window system makes on the way there (an inactive window takes
            // the move only as it comes back) is no matter, until a box is entered again.
            if (mSaltaControllo) return;
            // Back in the box before its leave was checked (a quick click the client gate refused
            // checked it and sent the focus back with the message): it is checked when left again.
            if (Txt[std::size_t(i)]->hasFocus()) return;
            // The box number is captured by value, so each box reports its own number long after
            // the loop has ended.
            campoUscito(i);
        });
        // Qt calls the filter installed last before the earlier ones, so the screen's eventFilter
        // sees a box's events ahead of any filter put on that box before this point.
        box->installEventFilter(this);
    }
    // Of the eight boxes, the client code alone gets a search action from this method.
    CampoTesto::di(Txt[1])->impostaRicerca([this] { RicercaCampo(); });
    for (int k = 0; k < 2; ++k) {
        cmdData[std::size_t(k)] = new QPushButton(QStringLiteral(">"), pctBase);
        cmdData[std::size_t(k)]->setObjectName(QStringLiteral("cmdData%1").arg(k));
        // Button 0 follows the start date's year box and button 1 the end date's. Each begins 30
        // twips inside its box: 1370 + 600 = 1970 against 1940, and 3215 + 600 = 3815 against
        // 3785.
        colloca(cmdData[std::size_t(k)], k == 0 ? 1940 : 3785, 360, 240, 330);
        SegnaSenzaControllo(cmdData[std::size_t(k)]);
        connect(cmdData[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdData_Click(k); });
    }
    for (int k = 0; k < 3; ++k) {
        LbRec[std::size_t(k)] = new QLabel(QStringLiteral("0"), pctBase);
        LbRec[std::size_t(k)]->setObjectName(QStringLiteral("LbRec%1").arg(k));
        LbRec[std::size_t(k)]->setAlignment(Qt::AlignCenter);
        LbRec[std::size_t(k)]->setFrameShape(QFrame::Panel);
        LbRec[std::size_t(k)]->setFrameShadow(QFrame::Sunken);
        // Counters and slashes interlock with a step of 630, which is 480 for a counter plus 150
        // for a slash. Counter 0 covers 4115 to 4595, slash 0 runs from 4595 to 4745, and counter
        // 1 starts at 4745. Changing one width means changing the step in both loops.
        colloca(LbRec[std::size_t(k)], 4115 + 630 * k, 390, 480, 285);
    }
    for (int k = 0; k < 2; ++k) {
        Label1[std::size_t(k)] = new QLabel(QStringLiteral("/"), pctBase);
        // The object name does not follow the array index: Label1[0] is named "Label15" and
        // Label1[1] "Label16". A lookup by name has to use those numbers.
        Label1[std::size_t(k)]->setObjectName(QStringLiteral("Label1%1").arg(k + 5));
        Label1[std::size_t(k)]->setAlignment(Qt::AlignCenter);
        colloca(Label1[std::size_t(k)], 4595 + 630 * k, 390, 150, 285);
    }
    pctUpDw1 = new QWidget(pctBase);
    pctUpDw1->setObjectName(QStringLiteral("pctUpDw1"));
    colloca(pctUpDw1, 5915, 360, 1140, 330);
    auto *frecce = new QHBoxLayout(pctUpDw1);
    frecce->setContentsMargins(0, 0, 0, 0);
    frecce->setSpacing(0);
    const std::array<std::pair<const char *, QStyle::StandardPixmap>, 4> immagini{{
        {"imgPrimo", QStyle::SP_MediaSkipBackward},
        {"imgLeft", QStyle::SP_ArrowLeft},
        {"imgRight", QStyle::SP_ArrowRight},
        {"imgUltimo", QStyle::SP_MediaSkipForward},
    }};
    // Matched by position with the icons above and with the four assignments after the loop: entry
    // 1 is the left arrow and sends "-", entry 2 is the right arrow and sends "+". Reordering one
    // of the three without the others would make a button move the wrong way.
    const QString direzioni = QStringLiteral("P-+U");
    std::array<QToolButton *, 4> bottoni{};
    for (int k = 0; k < 4; ++k) {
        auto *b = new QToolButton(pctUpDw1);
        b->setObjectName(QString::fromLatin1(immagini[std::size_t(k)].first));
        b->setIcon(style()->standardIcon(immagini[std::size_t(k)].second));
        b->setAutoRaise(true);
        // A move through the list, from the client the screen shows: a code typed over him is
        // neither checked on the way nor a place in the list.
        SenzaClienteDigitato(b);
        frecce->addWidget(b);
        // Copied into the click handler, because k and direzioni are gone by the time a button is
        // clicked.
        const QChar d = direzioni.at(k);
        connect(b, &QToolButton::clicked, this, [this, d] { navigazione(d); });
        bottoni[std::size_t(k)] = b;
    }
    imgPrimo = bottoni[0];
    imgLeft = bottoni[1];
    imgRight = bottoni[2];
    imgUltimo = bottoni[3];
    CmdEsci = new QPushButton(QStringLiteral("&USCITA"), pctBase);
    CmdEsci->setObjectName(QStringLiteral("CmdEsci"));
    colloca(CmdEsci, 7185, 0, 1275, 375);
    impostaBottoneUscita(CmdEsci);
    connect(CmdEsci, &QPushButton::clicked, this, [this] { CmdEsci_Click(); });
    LbTitolo[2] = titoloGriglia(QString(), QStringLiteral("LbTitolo2"), pctBase);
    // This heading belongs to the bar, while LbTitolo[0] and LbTitolo[1] are children of Picture1,
    // so hiding or moving Picture1 leaves it where it is. Its bottom edge falls at 510 + 240 =
    // 750, exactly where Picture1 begins.
    colloca(LbTitolo[2], 8715, 510, 1410, 240);
}

// Builds the middle of the screen and the client list below it. For each detail grid the column
// set comes first, then the model that takes it over, then the grid that shows the model. The
// models belong to the screen and the grids to Picture1. Creation order also sets the stacking,
// since a later sibling lies over an earlier one.
void CkPersCl::costruisciArea()
{
    Picture1 = new QWidget(corpo);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    colloca(Picture1, 0, 750, 11850, 3975);
    const QStringList nomi{QStringLiteral("mandati"), QStringLiteral("gruppi"), QStringLiteral("totale")};
    // Grid 0 holds the mandates, 1 the groups and 2 the total. The same numbers index mModelli,
    // TDBGrid1 and, for the first two, the headings above them.
    for (int g = 0; g < 3; ++g) {
        std::vector<grid::GridColumn> colonne;
        for (std::size_t c = 0; c < kColonneDettaglio.size(); ++c) {
            // WkSfondo exists in the mandate grid alone. Being the last column, it can be left out
            // without shifting the others, so columns 0 to 16 have the same number in all three
            // grids.
            if (g != 0 && c == 17) break;
            grid::GridColumn col;
            QString titolo = QString::fromLatin1(kColonneDettaglio[c].titolo);
            if (c == 2 && g != 0) titolo = QStringLiteral("GRUPPO");
            if (g == 2 && c == 11) titolo = QStringLiteral("Peso");
            if (g == 2 && c == 12) titolo = QStringLiteral("peso %");
            col.caption = titolo;
            col.field = QString::fromLatin1(kColonneDettaglio[c].campo);
            col.width = kColonneDettaglio[c].larghezza;
            col.format = QString::fromLatin1(kColonneDettaglio[c].formato);
            // In the total grid, the limit and adjustment percentages (7 to 10, 13 and 14) change
            // from "General Number" to "Standard".
            if (g == 2 && ((c >= 7 && c <= 10) || c == 13 || c == 14))
                col.format = QStringLiteral("Standard");
            // Column 11 of the total grid, captioned "Peso", loses the "Standard" format from the
            // table, while column 12 beside it keeps it.
            if (g == 2 && c == 11) col.format.clear();
            // Columns 2 to 14 start visible. The two leading ones and those from 15 on are hidden
            // but stay in the model, so their values remain there under the usual column numbers.
            col.visible = !(c == 0 || c == 1 || c >= 15);
            colonne.push_back(col);
        }
        // The model takes over the column vector, which is why a new one is declared on each pass
        // of the loop.
        mModelli[std::size_t(g)] = new grid::DataGridModel(std::move(colonne), this);
        auto *griglia = new grid::DataGrid(Picture1);
        griglia->setObjectName(QStringLiteral("TDBGrid1%1").arg(g));
        griglia->setModel(mModelli[std::size_t(g)]);
        TDBGrid1[std::size_t(g)] = griglia;
        griglia->installEventFilter(this);
    }
    colloca(TDBGrid1[2], 0, 0, 10230, 300);
    // The total row has no column headings.
    for (int i = 0; i < TDBGrid1[2]->splitCount(); ++i) {
        TDBGrid1[2]->splitView(i)->horizontalHeader()->hide();
        TDBGrid1[2]->splitView(i)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        TDBGrid1[2]->splitView(i)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    colloca(TDBGrid1[1], 0, 270, 11820, 1065);
    colloca(TDBGrid1[0], 0, 1800, 11820, 1065);
    // Created after the grids, so the heading would lie over all of them. At these positions it
    // spans 45 to 285, entirely within the total row's 0 to 300, and has to be put below that grid
    // or it would cover its figures.
    LbTitolo[1] = titoloGriglia(QStringLiteral("PERFORMANCE"), QStringLiteral("LbTitolo1"), Picture1);
    colloca(LbTitolo[1], 8730, 45, 1455, 240);
    LbTitolo[0] = titoloGriglia(QStringLiteral("PERFORMANCE"), QStringLiteral("LbTitolo0"), Picture1);
    colloca(LbTitolo[0], 8775, 1530, 1455, 240);
    // Over the group grid's columns; the total row, when shown, lies on top of it.
    LbTitolo[1]->stackUnder(TDBGrid1[2]);
    LbTitAll[1] = titoloGriglia(QStringLiteral("ALLOCATION"), QStringLiteral("LbTitAll1"), Picture1);
    // Needs no restacking: it starts at 10260, while the total row at this width ends at 10230.
    colloca(LbTitAll[1], 10260, 40, 1450, 240);
    LbTitAll[0] = titoloGriglia(QStringLiteral("ALLOCATION"), QStringLiteral("LbTitAll0"), Picture1);
    colloca(LbTitAll[0], 10260, 1530, 1450, 240);
    pctLine = new QWidget(Picture1);
    pctLine->setObjectName(QStringLiteral("pctLine"));
    pctLine->setAutoFillBackground(true);
    pctLine->setStyleSheet(QStringLiteral("background:#000080"));
    // The vertical rule covers 10170 to 10210, just left of the allocation headings at 10260, and
    // so parts the performance columns from the allocation ones.
    colloca(pctLine, 10170, 40, 40, 2985);

    PctGrdCli = new QWidget(corpo);
    PctGrdCli->setObjectName(QStringLiteral("PctGrdCli"));
    PctGrdCli->setAutoFillBackground(true);
    // Starts 45 twips below Picture1, which ends at 750 + 3975 = 4725.
    colloca(PctGrdCli, 0, 4770, 12300, 1770);
    std::vector<grid::GridColumn> colonne;
    // The size of the vector so far serves as the number of the column being built, so the
    // push_back must stay last in the loop. Size 12 is INVESTITO and size 17 is EARN %, the first
    // and last columns to get the amount format.
    for (const ColonnaCliente &c : kColonneClienti) {
        grid::GridColumn col;
        col.caption = QString::fromLatin1(c.titolo);
        col.field = QString::fromLatin1(c.campo);
        col.width = c.larghezza;
        col.visible = c.visibile;
        // Amounts and percentages as the detail grids show them.
        if (colonne.size() >= 12 && colonne.size() <= 17) col.format = QStringLiteral("Standard");
        colonne.push_back(col);
    }
    mModelloClienti = new grid::DataGridModel(std::move(colonne), this);
    TDBGridCli = new grid::DataGrid(PctGrdCli);
    TDBGridCli->setObjectName(QStringLiteral("TDBGridCli"));
    TDBGridCli->setModel(mModelloClienti);
    // Code and name stay in view while the flags and the figures scroll beside them.
    std::vector<int> cifre;
    for (int c = 2; c < int(kColonneClienti.size()); ++c)
        cifre.push_back(c);
    // The second split receives columns 2 to 18, the hidden address columns included, so every
    // column of the model belongs to exactly one split.
    TDBGridCli->setSplits({{0, 1}, cifre});
    colloca(TDBGridCli, 0, 360, 12210, 1320);
    cmdGrdCli[0] = new QPushButton(QStringLiteral("X CHI&UDI"), PctGrdCli);
    cmdGrdCli[1] = new QPushButton(QStringLiteral("&STAMPA"), PctGrdCli);
    cmdVediVal = new QPushButton(QStringLiteral("VALORI"), PctGrdCli);
    cmdVediVal->setObjectName(QStringLiteral("cmdVediVal"));
    for (int k = 0; k < 2; ++k) {
        cmdGrdCli[std::size_t(k)]->setObjectName(QStringLiteral("cmdGrdCli%1").arg(k));
        SegnaSenzaControllo(cmdGrdCli[std::size_t(k)]);
    }
    colloca(cmdGrdCli[0], 0, 0, 1300, 345);
    colloca(cmdGrdCli[1], 1330, 0, 1300, 345);
    colloca(cmdVediVal, 2660, 0, 1900, 345);
    // Elenco both opens and closes the list; as this button can be reached just while the list is
    // shown, here it closes it.
    connect(cmdGrdCli[0], &QPushButton::clicked, this, [this] { Elenco(); });
    // The choice of print is made at each click from the state of chkScSaldo. That box is created
    // in costruisciPannelli, not here, so the panels have to be built before this button can be
    // used.
    connect(cmdGrdCli[1], &QPushButton::clicked, this, [this] {
        if (chkScSaldo->isChecked())
            StampaMandatiNeiLimiti();
        else
            StampaElencoClienti();
    });
    connect(cmdVediVal, &QPushButton::clicked, this, [this] { cmdVediVal_Click(); });
    // Over the flag columns: allocation (6, 7) and performance (8 to 10).
    lbAllloc = titoloGriglia(QStringLiteral("Alloc."), QStringLiteral("lbAllloc"), PctGrdCli);
    // Neither of these two labels is given a position in this method; they stay at Qt's default
    // geometry until other code places them over their columns.
    lbAlcPrf = titoloGriglia(QStringLiteral("Perform."), QStringLiteral("lbAlcPrf"), PctGrdCli);
    PctGrdCli->hide();

    // Both message labels are children of corpo created after Picture1 and the list, so they lie
    // over them. They do not cover each other: this one ends at 2160 + 300 = 2460 and MsgNCli
    // starts at 2520. Neither is hidden here.
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), corpo);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MsgAspetta->setAlignment(Qt::AlignCenter);
    MsgAspetta->setFrameShape(QFrame::Box);
    MsgAspetta->setAutoFillBackground(true);
    colloca(MsgAspetta, 3690, 2160, 3645, 300);
    MsgNCli = new QLabel(corpo);
    MsgNCli->setObjectName(QStringLiteral("MsgNCli"));
    MsgNCli->setFrameShape(QFrame::Box);
    MsgNCli->setAutoFillBackground(true);
    colloca(MsgNCli, 2925, 2520, 8835, 300);
}

// Makes an empty floating panel, hidden and owned by corpo, with its title as the first item of a
// vertical layout. Callers fetch that layout back and cast it to QVBoxLayout without a check, so
// its type must not change. The title label is not returned; it can be found through nomeTitolo.
QFrame *CkPersCl::nuovoPannello(const QString &nome, const QString &titolo, const QString &nomeTitolo,
                                long larghezza, long altezza)
{
    auto *p = new QFrame(corpo);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setLineWidth(2);
    p->setAutoFillBackground(true);
    // The design size is a minimum. At the end of costruisciPannelli each side is raised to the
    // size hint if that is larger: a 200 by 100 panel with a hint of 180 by 130 would become 200
    // by 130.
    colloca(p, 0, 0, larghezza, altezza);
    auto *lb = new QLabel(titolo, p);
    lb->setObjectName(nomeTitolo);
    lb->setAlignment(Qt::AlignCenter);
    lb->setAutoFillBackground(true);
    lb->setStyleSheet(QStringLiteral("background:#000080;color:white;font-weight:bold"));
    lb->setCursor(Qt::SizeAllCursor);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    v->addWidget(lb);
    TrascinaPannello(p, lb);
    p->installEventFilter(this);
    // The explicit hide matters: Qt shows child widgets together with their parent unless they
    // were hidden by a call of their own.
    p->hide();
    return p;
}

// Fills six panels made by nuovoPannello, then enlarges them to fit their contents. Control states
// and the entries of cmbRend and Combo1 are not set here. Most handlers capture the button's
// index, so the order in which an array is filled decides what each button does.
void CkPersCl::costruisciPannelli()
{
    auto bottone = [](const QString &testo, const QString &nome, QWidget *genitore) {
        auto *b = new QPushButton(testo, genitore);
        b->setObjectName(nome);
        return b;
    };
    // Radio buttons under the same parent exclude one another in Qt, so each pair needs a parent
    // of its own. That is why pctAdeg and the two group boxes exist; with pctParam as common
    // parent, choosing a mandate option would clear the client option.
    auto scelta = [](const QString &testo, const QString &nome, QWidget *genitore) {
        auto *b = new QRadioButton(testo, genitore);
        b->setObjectName(nome);
        return b;
    };

    // Parameters, docked at the bottom left.
    pctParam = nuovoPannello(QStringLiteral("pctParam"), QStringLiteral("PARAMETRI DI VISUALIZZAZIONE"),
                             QStringLiteral("lbParam"), 10980, 1155);
    {
        auto *riga1 = new QHBoxLayout;
        chkMarry = new QCheckBox(QStringLiteral("Marriage"), pctParam);
        chkMarry->setObjectName(QStringLiteral("chkMarry"));
        riga1->addWidget(chkMarry);
        auto *Picture2 = new QFrame(pctParam);
        Picture2->setObjectName(QStringLiteral("Picture2"));
        Picture2->setFrameShape(QFrame::StyledPanel);
        auto *controllo = new QHBoxLayout(Picture2);
        controllo->setContentsMargins(4, 0, 4, 0);
        controllo->addWidget(new QLabel(QStringLiteral("Controllo su:"), Picture2));
        const std::array<const char *, 5> voci{"Mandati", "Gruppi", "Saldo", "M", "G"};
        for (int k = 0; k < 5; ++k) {
            chkCheCK[std::size_t(k)] = new QCheckBox(QString::fromLatin1(voci[std::size_t(k)]), Picture2);
            chkCheCK[std::size_t(k)]->setObjectName(QStringLiteral("chkCheCK%1").arg(k));
            controllo->addWidget(chkCheCK[std::size_t(k)]);
            // The last two boxes get no click handler, in keeping with their being disabled just
            // below.
            if (k < 3)
                connect(chkCheCK[std::size_t(k)], &QCheckBox::clicked, this,
                        [this, k] { chkCheCK_Click(k); });
        }
        // The two allocation kinds follow the allocation columns.
        chkCheCK[3]->setEnabled(false);
        chkCheCK[4]->setEnabled(false);
        riga1->addWidget(Picture2);
        chkScSaldo = new QCheckBox(QStringLiteral("Analisi per Scostamento Saldo"), pctParam);
        chkScSaldo->setObjectName(QStringLiteral("chkScSaldo"));
        riga1->addWidget(chkScSaldo);
        riga1->addStretch(1);
        // Adding the row to the panel's layout also hands over its ownership, so the rows can be
        // created without a parent. The cast holds because nuovoPannello gave the panel a
        // QVBoxLayout.
        static_cast<QVBoxLayout *>(pctParam->layout())->addLayout(riga1);
        auto *riga2 = new QHBoxLayout;
        riga2->addWidget(new QLabel(QStringLiteral("Calcolo % Assoluta: divisore ="), pctParam));
        cmbPercAss = new QComboBox(pctParam);
        cmbPercAss->setObjectName(QStringLiteral("cmbPercAss"));
        cmbPercAss->addItems({QStringLiteral("Investito"), QStringLiteral("Versato")});
        cmbPercAss->installEventFilter(this);
        riga2->addWidget(cmbPercAss);
        chkVedi = new QCheckBox(QStringLiteral("Esponi Adeguamento"), pctParam);
        chkVedi->setObjectName(QStringLiteral("chkVedi"));
        chkValori = new QCheckBox(QStringLiteral("Esponi Valori"), pctParam);
        chkValori->setObjectName(QStringLiteral("chkValori"));
        riga2->addWidget(chkVedi);
        riga2->addWidget(chkValori);
        pctRend = new QWidget(pctParam);
        pctRend->setObjectName(QStringLiteral("pctRend"));
        auto *rend = new QHBoxLayout(pctRend);
        rend->setContentsMargins(0, 0, 0, 0);
        rend->addWidget(new QLabel(QStringLiteral("Rendimento:"), pctRend));
        cmbRend = new QComboBox(pctRend);
        cmbRend->setObjectName(QStringLiteral("cmbRend"));
        rend->addWidget(cmbRend);
        riga2->addWidget(pctRend);
        pctAdeg = new QWidget(pctParam);
        pctAdeg->setObjectName(QStringLiteral("pctAdeg"));
        auto *adeg = new QHBoxLayout(pctAdeg);
        adeg->setContentsMargins(0, 0, 0, 0);
        adeg->addWidget(new QLabel(QStringLiteral("Analisi:"), pctAdeg));
        optAdeg[0] = scelta(QStringLiteral("Sui limiti base"), QStringLiteral("optAdeg0"), pctAdeg);
        optAdeg[1] = scelta(QStringLiteral("Con adeguamento"), QStringLiteral("optAdeg1"), pctAdeg);
        adeg->addWidget(optAdeg[0]);
        adeg->addWidget(optAdeg[1]);
        riga2->addWidget(pctAdeg);
        riga2->addStretch(1);
        static_cast<QVBoxLayout *>(pctParam->layout())->addLayout(riga2);
        auto *riga3 = new QHBoxLayout;
        // In both pairs index 0 means just those beyond the limits and index 1 means all. The
        // arrays are passed by reference, so the lambda fills the screen's own members.
        auto gruppo = [&](const QString &titolo, std::array<QRadioButton *, 2> &opzioni,
                          const QString &prefisso) {
            auto *box = new QGroupBox(titolo, pctParam);
            auto *l = new QHBoxLayout(box);
            l->setContentsMargins(4, 0, 4, 0);
            opzioni[0] = scelta(QStringLiteral("Solo oltre i limiti"), prefisso + QLatin1Char('0'), box);
            opzioni[1] = scelta(QStringLiteral("Tutti"), prefisso + QLatin1Char('1'), box);
            l->addWidget(opzioni[0]);
            l->addWidget(opzioni[1]);
            riga3->addWidget(box);
        };
        gruppo(QStringLiteral("Mandati"), optMand, QStringLiteral("optMand"));
        gruppo(QStringLiteral("Clienti"), optCli, QStringLiteral("optCli"));
        riga3->addWidget(new QLabel(QStringLiteral("sul"), pctParam));
        Combo1 = new QComboBox(pctParam);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        riga3->addWidget(Combo1);
        riga3->addStretch(1);
        Command1 = bottone(QStringLiteral("CHI&UDI"), QStringLiteral("Command1"), pctParam);
        // Closing the panel leaves a code typed in the box to be checked when the box is left.
        SenzaClienteDigitato(Command1);
        riga3->addWidget(Command1);
        static_cast<QVBoxLayout *>(pctParam->layout())->addLayout(riga3);

        // The flag is stored even when there is no client; a code of zero or less simply starts no
        // analysis. The global client code is overwritten with the screen's in either case.
        connect(chkMarry, &QCheckBox::clicked, this, [this] {
            gMarriage = chkMarry->isChecked();
            gCodCliente = clienteSchermo().codice;
            if (gCodCliente > 0) AnalizzaCliente(QLatin1Char('='));
        });
        connect(chkScSaldo, &QCheckBox::clicked, this, [this] { chkScSaldo_Click(); });
        connect(cmbPercAss, qOverload<int>(&QComboBox::activated), this, [this] {
            // The setting is the first letter of the entry, "I" for Investito and "V" for Versato,
            // so the entries must begin with different letters and none may be empty.
            const QChar c = cmbPercAss->currentText().at(0);
            // activated also fires when the user picks the entry already chosen; the comparison
            // avoids analysing again for nothing.
            if (c != mPercAssoluta) {
                mPercAssoluta = c;
                RielaboraCliente();
            }
        });
        connect(chkVedi, &QCheckBox::clicked, this, [this] { chkVedi_Click(); });
        connect(chkValori, &QCheckBox::clicked, this, [this] { chkValori_Click(); });
        // Unlike the other two combo boxes, this one listens to currentIndexChanged, which also
        // fires when code fills the box or sets its index. cmbRend_Click can therefore run without
        // any action by the user.
        connect(cmbRend, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbRend_Click(); });
        // Works like cmbPercAss: the first letter of the entry becomes mNettoLordo, so the entries
        // added to this box need distinct first letters.
        connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] {
            const QChar c = Combo1->currentText().at(0);
            if (c != mNettoLordo) {
                mNettoLordo = c;
                RielaboraCliente();
            }
        });
        for (int k = 0; k < 2; ++k) {
            connect(optAdeg[std::size_t(k)], &QRadioButton::clicked, this, [this] {
                // Done before the loading test, so the column backgrounds follow the option even
                // while mCaricamento is set; the analysis does not.
                applicaSfondoAdeguamento();
                if (mCaricamento) return;
                RielaboraCliente();
                PosizioneCliente();
            });
            connect(optMand[std::size_t(k)], &QRadioButton::clicked, this, [this, k] {
                if (mCaricamento) return;
                // Stores the button's index: 0 for mandates beyond the limits, 1 for all of them.
                scriviChiave(QStringLiteral("CHKTUTTI"), QString::number(k));
                RielaboraCliente();
                PosizioneCliente();
            });
            connect(optCli[std::size_t(k)], &QRadioButton::clicked, this, [this] {
                if (mCaricamento) return;
                // The list is filtered first, then the analysis gets the same "P" that the
                // first-client arrow sends, so a change of filter starts again from the head of
                // the list instead of staying on the current client.
                FiltraElencoClienti();
                AnalizzaCliente(QLatin1Char('P'));
            });
        }
        connect(Command1, &QPushButton::clicked, this, [this] {
            // While this flag is set, the client and date boxes ignore being left. Clearing it
            // here makes their exit check work again once the panel is closed.
            mSaltaControllo = false;
            mParametriAperti = false;
            pctParam->hide();
            // The bar and the detail grids are enabled again together with the closing. Another
            // way of closing the panel would need the same two calls if they had been disabled.
            pctBase->setEnabled(true);
            Picture1->setEnabled(true);
        });
    }

    // Colours below the minimum and above the maximum.
    pctColori = nuovoPannello(QStringLiteral("pctColori"), QStringLiteral("DEFINIZIONE COLORI"),
                              QStringLiteral("Label5"), 2565, 2205);
    {
        // Both bounds run from 1 to 2, so the cells are numbered from 1. The four figures are
        // fixed samples that just give the colours something to be seen on.
        mColoriEsempio.redim(1, 2, 1, 2);
        mColoriEsempio.at(1, 1) = vb::Variant(QStringLiteral("11,56"));
        mColoriEsempio.at(1, 2) = vb::Variant(QStringLiteral("23,45"));
        mColoriEsempio.at(2, 1) = vb::Variant(QStringLiteral("21,56"));
        mColoriEsempio.at(2, 2) = vb::Variant(QStringLiteral("23,45"));
        std::vector<grid::GridColumn> colonne(2);
        colonne[0].caption = QStringLiteral("MINIMO");
        colonne[1].caption = QStringLiteral("MASSIMO");
        colonne[0].width = colonne[1].width = 1100;
        colonne[0].alignment = colonne[1].alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        // The model keeps working on the matrix through this pointer. mColoriEsempio is declared
        // before mModelloColori in the class, so it is destroyed after it; swapping the two
        // declarations would reverse that.
        mModelloColori = std::make_unique<grid::ArrayGridModel>(std::move(colonne), &mColoriEsempio);
        // Columns count from 0 here, unlike in the matrix: 0 is the minimum and 1 the maximum. The
        // colours are read from the members at each call, so a changed colour needs a repaint and
        // not a new model.
        mModelloColori->setCellStyle([this](int, int col) {
            grid::CellStyle s;
            s.back = coloreDa(col == 0 ? mColoreMinSfondo : mColoreMaxSfondo);
            s.fore = coloreDa(col == 0 ? mColoreMinTesto : mColoreMaxTesto);
            return s;
        });
        TDBGridColor = new grid::DataGrid(pctColori);
        TDBGridColor->setObjectName(QStringLiteral("TDBGridColor"));
        TDBGridColor->setModel(mModelloColori.get());
        auto *v = static_cast<QVBoxLayout *>(pctColori->layout());
        v->addWidget(TDBGridColor, 1);
        auto *g = new QHBoxLayout;
        // The captions repeat, so the index passed to cmdColor_Click is what tells the buttons
        // apart.
        const std::array<const char *, 4> titoli{"Sfondo", "Carattere", "Sfondo", "Carattere"};
        for (int k = 0; k < 4; ++k) {
            cmdColor[std::size_t(k)] = bottone(QString::fromLatin1(titoli[std::size_t(k)]),
                                               QStringLiteral("cmdColor%1").arg(k), pctColori);
            g->addWidget(cmdColor[std::size_t(k)]);
            connect(cmdColor[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdColor_Click(k); });
        }
        v->addLayout(g);
        auto *b = new QHBoxLayout;
        cmdColorSN[0] = bottone(QStringLiteral("&CONFERMA"), QStringLiteral("cmdColorSN0"), pctColori);
        cmdColorSN[1] = bottone(QStringLiteral("&USCITA"), QStringLiteral("cmdColorSN1"), pctColori);
        for (int k = 0; k < 2; ++k) {
            b->addWidget(cmdColorSN[std::size_t(k)]);
            connect(cmdColorSN[std::size_t(k)], &QPushButton::clicked, this,
                    [this, k] { cmdColorSN_Click(k); });
        }
        v->addLayout(b);
    }

    // Days within which a mandate is recent.
    pctGiovane = nuovoPannello(QStringLiteral("pctGiovane"), QStringLiteral("MANDATI RECENTI"),
                               QStringLiteral("Label6"), 2400, 1905);
    {
        auto *v = static_cast<QVBoxLayout *>(pctGiovane->layout());
        auto *l = new QLabel(QStringLiteral("Numero di giorni entro i quali è recente"), pctGiovane);
        l->setObjectName(QStringLiteral("Label8"));
        l->setWordWrap(true);
        v->addWidget(l);
        txtGgGiovane = new QLineEdit(pctGiovane);
        txtGgGiovane->setObjectName(QStringLiteral("txtGgGiovane"));
        // Two digits limit the entry to 99 days.
        txtGgGiovane->setMaxLength(2);
        CampoTesto::applica(txtGgGiovane, Filtro::Cifre);
        v->addWidget(txtGgGiovane);
        auto *b = new QHBoxLayout;
        // The indexes are the reverse of the other panels: 1 confirms and 0 leaves, though the
        // confirm button still comes first in the row.
        cmdGiovane[1] = bottone(QStringLiteral("&CONFERMA"), QStringLiteral("cmdGiovane1"), pctGiovane);
        cmdGiovane[0] = bottone(QStringLiteral("&USCITA"), QStringLiteral("cmdGiovane0"), pctGiovane);
        // The new days start again from the first client of the list, whatever the box holds.
        SenzaClienteDigitato(cmdGiovane[1]);
        b->addWidget(cmdGiovane[1]);
        b->addWidget(cmdGiovane[0]);
        for (int k = 0; k < 2; ++k)
            connect(cmdGiovane[std::size_t(k)], &QPushButton::clicked, this,
                    [this, k] { cmdGiovane_Click(k); });
        v->addLayout(b);
    }

    // The all-clients run.
    pctPP = nuovoPannello(QStringLiteral("pctPP"), QString(), QStringLiteral("lbTitPP"), 3900, 1635);
    {
        // nuovoPannello returns just the frame, so the title is found by the object name passed to
        // it. The two strings must match or lbTitPP would be null. The caption is empty at this
        // point.
        lbTitPP = pctPP->findChild<QLabel *>(QStringLiteral("lbTitPP"));
        auto *v = static_cast<QVBoxLayout *>(pctPP->layout());
        optPP[0] = scelta(QStringLiteral("Analisi con Adeguamento"), QStringLiteral("optPP0"), pctPP);
        optPP[1] =
            scelta(QStringLiteral("Analisi senza Adeguamento (dati base)"), QStringLiteral("optPP1"), pctPP);
        v->addWidget(optPP[0]);
        v->addWidget(optPP[1]);
        auto *b = new QHBoxLayout;
        // Here index 1 is the exit button, while in the two deviation panels it is the restore
        // button and exit is 2.
        const std::array<const char *, 3> titoli{"&CONFERMA", "&USCITA", "&ANNULLA"};
        for (int k = 0; k < 3; ++k) {
            cmdPP[std::size_t(k)] =
                bottone(QString::fromLatin1(titoli[std::size_t(k)]), QStringLiteral("cmdPP%1").arg(k), pctPP);
            b->addWidget(cmdPP[std::size_t(k)]);
            connect(cmdPP[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdPP_Click(k); });
        }
        v->addLayout(b);
    }

    // The two deviation panels.
    auto deviazione = [&](QFrame *&pannello, const QString &nome, const QString &titolo,
                          const QString &nomeTitolo, std::array<QLineEdit *, 3> &caselle,
                          const QString &prefisso, const QString &t1, const QString &t2,
                          std::array<QPushButton *, 3> &bottoni, const QString &prefissoBottoni, long altezza,
                          Filtro filtro) {
        // The panel, box and button parameters are references to the screen's members, so one
        // lambda builds both deviation panels. It connects nothing, because the two panels have
        // different handlers.
        pannello = nuovoPannello(nome, titolo, nomeTitolo, 3000, altezza);
        auto *v = static_cast<QVBoxLayout *>(pannello->layout());
        auto *cornice = new QGroupBox(pannello);
        auto *g = new QHBoxLayout(cornice);
        // The boxes are numbered 1 and 2, lower and upper bound; slot 0 of the array stays null
        // and must not be used.
        for (int k = 1; k <= 2; ++k) {
            g->addWidget(new QLabel(k == 1 ? t1 : t2, cornice));
            caselle[std::size_t(k)] = new QLineEdit(cornice);
            caselle[std::size_t(k)]->setObjectName(prefisso + QString::number(k));
            caselle[std::size_t(k)]->setMaxLength(5);
            CampoTesto *campo = CampoTesto::applica(caselle[std::size_t(k)], filtro);
            campo->impostaInvioAvanza(false);
            g->addWidget(caselle[std::size_t(k)]);
        }
        v->addWidget(cornice);
        // The gauge goes into the variance panel alone, recognised by its object name. If that
        // name changed in the call below but not here, Picture3 would stay null.
        if (pannello->objectName() == QStringLiteral("pctScVarz")) {
            Picture3 = new check::IndicatoreScostamento(pannello);
            Picture3->setObjectName(QStringLiteral("Picture3"));
            v->addWidget(Picture3, 0, Qt::AlignHCenter);
        }
        auto *b = new QHBoxLayout;
        const std::array<const char *, 3> titoli{"&CONFERMA", "&RIPRISTINA", "&USCITA"};
        for (int k = 0; k < 3; ++k) {
            bottoni[std::size_t(k)] = bottone(QString::fromLatin1(titoli[std::size_t(k)]),
                                              prefissoBottoni + QString::number(k), pannello);
            b->addWidget(bottoni[std::size_t(k)]);
        }
        v->addLayout(b);
    };
    deviazione(pctScSaldo, QStringLiteral("pctScSaldo"), QStringLiteral("SCOSTAMENTO SALDO"),
               QStringLiteral("lbScosSald"), txtScSaldo, QStringLiteral("txtScSaldo"), QStringLiteral("dal"),
               QStringLiteral("% al"), cmdScSld, QStringLiteral("cmdScSld"), 1695, Filtro::Decimali);
    deviazione(pctScVarz, QStringLiteral("pctScVarz"), QStringLiteral("SCOSTAMENTO VARIANZA"),
               QStringLiteral("lbScosVari"), txtScVarz, QStringLiteral("txtScVarz"),
               QStringLiteral("% inferiore"), QStringLiteral("%superiore"), cmdScVarz,
               QStringLiteral("cmdScVarz"), 2200, Filtro::Cifre);
    // Either box left: the band for both values, each held within -100 and 100; a refused pair
    // puts the last one drawn back into the boxes.
    for (int k = 1; k <= 2; ++k)
        CampoTesto::di(txtScVarz[std::size_t(k)])->impostaControlloUscita([this] { DisegnaScostamento(); });
    // The panels grow to what their controls need at the display's font.
    for (QFrame *p : {pctParam, pctColori, pctGiovane, pctPP, pctScSaldo, pctScVarz})
        p->resize(p->size().expandedTo(p->sizeHint()));
    // Connected here, once both arrays are filled. The index follows the captions: 0 confirms, 1
    // restores and 2 leaves.
    for (int k = 0; k < 3; ++k) {
        connect(cmdScSld[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdScSld_Click(k); });
        connect(cmdScVarz[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdScVarz_Click(k); });
    }
}

} // namespace nivaro
