#include "check/CkPersCl.h"

#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/ElencoClienti.h"
#include "check/engine/LavoroControllo.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/ChiudiProgramma.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/Posizionamento.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace nivaro
{

using check::kSezioneParametri;

namespace
{

const QString kTitolo = QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO");

QColor coloreDa(const QString &testo)
{
    return ColoreVb(vb::Trim(testo).toLongLong());
}

void colloca(QWidget *w, long left, long top, long width, long height)
{
    forms::placeTwips(*w, double(left), double(top), double(width), double(height));
}

long twips(int pixel, const QWidget *w)
{
    return long(forms::pixelsToTwips(pixel, w));
}

// The detail grids' columns: caption, field, design width, format.
struct ColonnaDettaglio {
    const char *titolo;
    const char *campo;
    int larghezza;
    const char *formato;
};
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
    bool visibile;
};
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

QString sqlDettaglio(int griglia)
{
    const QString inizio = QStringLiteral("SELECT * FROM ") + check::kTabellaLavoro;
    switch (griglia) {
    case 0:
        return inizio +
               QStringLiteral(
                   " WHERE ((WkMandato > '   z') AND IsNumeric(WkColore)) ORDER BY WkGruppo, WkProdotto");
    case 1:
        return inizio +
               QStringLiteral(
                   " WHERE ((WkMandato < '   z') AND IsNumeric(WkColore)) ORDER BY WkGruppo, WkProdotto");
    default:
        return inizio + QStringLiteral(" WHERE (WkMandato = '   z')");
    }
}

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

CkPersCl::CkPersCl(QWidget *parent) : Schermata(QStringLiteral("CkPersCl"), parent)
{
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
    qApp->installEventFilter(this);
    Carica();
}

CkPersCl::~CkPersCl() = default;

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
    const std::array<long, 9> left{0, 740, 1460, 740, 1055, 1370, 2585, 2900, 3215};
    const std::array<long, 9> larg{0, 735, 5595, 350, 350, 600, 350, 350, 600};
    const std::array<int, 9> lung{0, 7, 35, 2, 2, 4, 2, 2, 4};
    for (int i = 1; i <= 8; ++i) {
        auto *box = new QLineEdit(pctBase);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lung[std::size_t(i)]);
        colloca(box, left[std::size_t(i)], i <= 2 ? 0 : 360, larg[std::size_t(i)], 330);
        Txt[std::size_t(i)] = box;
        CampoTesto *campo = CampoTesto::applica(box, i == 2 ? Filtro::Maiuscole : Filtro::Cifre);
        // The screen moves between its boxes itself (Up, Down, Enter).
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { campoUscito(i); });
        box->installEventFilter(this);
    }
    CampoTesto::di(Txt[1])->impostaRicerca([this] { RicercaCampo(); });
    for (int k = 0; k < 2; ++k) {
        cmdData[std::size_t(k)] = new QPushButton(QStringLiteral(">"), pctBase);
        cmdData[std::size_t(k)]->setObjectName(QStringLiteral("cmdData%1").arg(k));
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
        colloca(LbRec[std::size_t(k)], 4115 + 630 * k, 390, 480, 285);
    }
    for (int k = 0; k < 2; ++k) {
        Label1[std::size_t(k)] = new QLabel(QStringLiteral("/"), pctBase);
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
    const QString direzioni = QStringLiteral("P-+U");
    std::array<QToolButton *, 4> bottoni{};
    for (int k = 0; k < 4; ++k) {
        auto *b = new QToolButton(pctUpDw1);
        b->setObjectName(QString::fromLatin1(immagini[std::size_t(k)].first));
        b->setIcon(style()->standardIcon(immagini[std::size_t(k)].second));
        b->setAutoRaise(true);
        SegnaSenzaControllo(b);
        frecce->addWidget(b);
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
    connect(CmdEsci, &QPushButton::pressed, this, [this] { mSaltaControllo = true; });
    connect(CmdEsci, &QPushButton::clicked, this, [this] { CmdEsci_Click(); });
    LbTitolo[2] = titoloGriglia(QString(), QStringLiteral("LbTitolo2"), pctBase);
    colloca(LbTitolo[2], 8715, 510, 1410, 240);
}

void CkPersCl::costruisciArea()
{
    Picture1 = new QWidget(corpo);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    colloca(Picture1, 0, 750, 11850, 3975);
    const QStringList nomi{QStringLiteral("mandati"), QStringLiteral("gruppi"), QStringLiteral("totale")};
    for (int g = 0; g < 3; ++g) {
        std::vector<grid::GridColumn> colonne;
        for (std::size_t c = 0; c < kColonneDettaglio.size(); ++c) {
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
            if (g == 2 && ((c >= 7 && c <= 10) || c == 13 || c == 14))
                col.format = QStringLiteral("Standard");
            if (g == 2 && c == 11) col.format.clear();
            col.visible = !(c == 0 || c == 1 || c >= 15);
            colonne.push_back(col);
        }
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
    LbTitolo[1] = titoloGriglia(QStringLiteral("PERFORMANCE"), QStringLiteral("LbTitolo1"), Picture1);
    colloca(LbTitolo[1], 8730, 45, 1455, 240);
    LbTitolo[0] = titoloGriglia(QStringLiteral("PERFORMANCE"), QStringLiteral("LbTitolo0"), Picture1);
    colloca(LbTitolo[0], 8775, 1530, 1455, 240);
    // Over the group grid's columns; the total row, when shown, lies on top of it.
    LbTitolo[1]->stackUnder(TDBGrid1[2]);
    LbTitAll[1] = titoloGriglia(QStringLiteral("ALLOCATION"), QStringLiteral("LbTitAll1"), Picture1);
    colloca(LbTitAll[1], 10260, 40, 1450, 240);
    LbTitAll[0] = titoloGriglia(QStringLiteral("ALLOCATION"), QStringLiteral("LbTitAll0"), Picture1);
    colloca(LbTitAll[0], 10260, 1530, 1450, 240);
    pctLine = new QWidget(Picture1);
    pctLine->setObjectName(QStringLiteral("pctLine"));
    pctLine->setAutoFillBackground(true);
    pctLine->setStyleSheet(QStringLiteral("background:#000080"));
    colloca(pctLine, 10170, 40, 40, 2985);

    PctGrdCli = new QWidget(corpo);
    PctGrdCli->setObjectName(QStringLiteral("PctGrdCli"));
    PctGrdCli->setAutoFillBackground(true);
    colloca(PctGrdCli, 0, 4770, 12300, 1770);
    std::vector<grid::GridColumn> colonne;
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
    connect(cmdGrdCli[0], &QPushButton::clicked, this, [this] { Elenco(); });
    connect(cmdGrdCli[1], &QPushButton::clicked, this, [this] {
        if (chkScSaldo->isChecked())
            StampaMandatiNeiLimiti();
        else
            StampaElencoClienti();
    });
    connect(cmdVediVal, &QPushButton::clicked, this, [this] { cmdVediVal_Click(); });
    // Over the flag columns: allocation (6, 7) and performance (8 to 10).
    lbAllloc = titoloGriglia(QStringLiteral("Alloc."), QStringLiteral("lbAllloc"), PctGrdCli);
    lbAlcPrf = titoloGriglia(QStringLiteral("Perform."), QStringLiteral("lbAlcPrf"), PctGrdCli);
    PctGrdCli->hide();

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

QFrame *CkPersCl::nuovoPannello(const QString &nome, const QString &titolo, const QString &nomeTitolo,
                                long larghezza, long altezza)
{
    auto *p = new QFrame(corpo);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setLineWidth(2);
    p->setAutoFillBackground(true);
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
    p->hide();
    return p;
}

void CkPersCl::costruisciPannelli()
{
    auto bottone = [](const QString &testo, const QString &nome, QWidget *genitore) {
        auto *b = new QPushButton(testo, genitore);
        b->setObjectName(nome);
        return b;
    };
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
        riga3->addWidget(Command1);
        static_cast<QVBoxLayout *>(pctParam->layout())->addLayout(riga3);

        connect(chkMarry, &QCheckBox::clicked, this, [this] {
            gMarriage = chkMarry->isChecked();
            if (gCodCliente > 0) AnalizzaCliente(QLatin1Char('='));
        });
        connect(chkScSaldo, &QCheckBox::clicked, this, [this] { chkScSaldo_Click(); });
        connect(cmbPercAss, qOverload<int>(&QComboBox::activated), this, [this] {
            const QChar c = cmbPercAss->currentText().at(0);
            if (c != mPercAssoluta) {
                mPercAssoluta = c;
                ElaboraControllo();
            }
        });
        connect(chkVedi, &QCheckBox::clicked, this, [this] { chkVedi_Click(); });
        connect(chkValori, &QCheckBox::clicked, this, [this] { chkValori_Click(); });
        connect(cmbRend, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbRend_Click(); });
        connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] {
            const QChar c = Combo1->currentText().at(0);
            if (c != mNettoLordo) {
                mNettoLordo = c;
                ElaboraControllo();
            }
        });
        for (int k = 0; k < 2; ++k) {
            connect(optAdeg[std::size_t(k)], &QRadioButton::clicked, this, [this] {
                applicaSfondoAdeguamento();
                if (mCaricamento) return;
                ElaboraControllo();
                PosizioneCliente();
            });
            connect(optMand[std::size_t(k)], &QRadioButton::clicked, this, [this, k] {
                if (mCaricamento) return;
                scriviChiave(QStringLiteral("CHKTUTTI"), QString::number(k));
                ElaboraControllo();
                PosizioneCliente();
            });
            connect(optCli[std::size_t(k)], &QRadioButton::clicked, this, [this] {
                if (mCaricamento) return;
                FiltraElencoClienti();
                AnalizzaCliente(QLatin1Char('P'));
            });
        }
        connect(Command1, &QPushButton::clicked, this, [this] {
            mSaltaControllo = false;
            mParametriAperti = false;
            pctParam->hide();
            pctBase->setEnabled(true);
            Picture1->setEnabled(true);
        });
    }

    // Colours below the minimum and above the maximum.
    pctColori = nuovoPannello(QStringLiteral("pctColori"), QStringLiteral("DEFINIZIONE COLORI"),
                              QStringLiteral("Label5"), 2565, 2205);
    {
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
        mModelloColori = std::make_unique<grid::ArrayGridModel>(std::move(colonne), &mColoriEsempio);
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
        txtGgGiovane->setMaxLength(2);
        CampoTesto::applica(txtGgGiovane, Filtro::Cifre);
        v->addWidget(txtGgGiovane);
        auto *b = new QHBoxLayout;
        cmdGiovane[1] = bottone(QStringLiteral("&CONFERMA"), QStringLiteral("cmdGiovane1"), pctGiovane);
        cmdGiovane[0] = bottone(QStringLiteral("&USCITA"), QStringLiteral("cmdGiovane0"), pctGiovane);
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
        lbTitPP = pctPP->findChild<QLabel *>(QStringLiteral("lbTitPP"));
        auto *v = static_cast<QVBoxLayout *>(pctPP->layout());
        optPP[0] = scelta(QStringLiteral("Analisi con Adeguamento"), QStringLiteral("optPP0"), pctPP);
        optPP[1] =
            scelta(QStringLiteral("Analisi senza Adeguamento (dati base)"), QStringLiteral("optPP1"), pctPP);
        v->addWidget(optPP[0]);
        v->addWidget(optPP[1]);
        auto *b = new QHBoxLayout;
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
        pannello = nuovoPannello(nome, titolo, nomeTitolo, 3000, altezza);
        auto *v = static_cast<QVBoxLayout *>(pannello->layout());
        auto *cornice = new QGroupBox(pannello);
        auto *g = new QHBoxLayout(cornice);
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
    for (int k = 0; k < 3; ++k) {
        connect(cmdScSld[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdScSld_Click(k); });
        connect(cmdScVarz[std::size_t(k)], &QPushButton::clicked, this, [this, k] { cmdScVarz_Click(k); });
    }
}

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
            dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli"),
                                                      dao::RecordsetType::Snapshot);
            const bool vuoto = rs.eof() || rs.field(0).toLong() == 0;
            rs.close();
            if (vuoto) check::RicreaElencoClienti(gDbWork);
        }
        mTestoElenco = QStringLiteral("SELECT * FROM CliCkPersCli ORDER BY CliRagsoc");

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

void CkPersCl::PulisciCampi()
{
    gParametro = 0;
    mSaltaControllo = false;
    mCampoCorrente = 1;
    for (int i = 1; i <= 8; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    gCodMandato.clear();
}

void CkPersCl::ImpostaColonne()
{
    const long descrizione = check::LarghezzaDescrizione(gLarghezzaSchermo);
    for (int g = 0; g < 3; ++g) {
        grid::DataGrid *griglia = TDBGrid1[std::size_t(g)];
        griglia->setColumnWidth(2, int(descrizione));
        const bool adeg = gPersonalizzazione == 0 && chkVedi->isChecked();
        griglia->setColumnVisible(8, adeg);
        griglia->setColumnVisible(10, adeg);
        if (g == 2)
            for (int c = 11; c <= 14; ++c)
                griglia->setColumnVisible(c, false);
    }
    LarghezzaTotali();
    CalcolaSomme();
    if (gLarghezzaSchermo < 10000)
        for (QLabel *l : LbTitolo)
            l->hide();
}

void CkPersCl::CalcolaSomme()
{
    std::vector<check::LarghezzaColonna> colonne;
    for (int c = 0; c < TDBGrid1[0]->columnCount(); ++c)
        colonne.push_back({TDBGrid1[0]->columnWidth(c), TDBGrid1[0]->columnVisible(c)});
    mSomme = check::CalcolaSomme(colonne);
    CalcolaLarghezza();
}

void CkPersCl::CalcolaLarghezza()
{
    if (PctGrdCli->isVisible()) return;
    mLarghezzaNecessaria = check::LarghezzaNecessaria(mSomme, mEsponiAllocation);
}

void CkPersCl::LarghezzaTotali()
{
    std::vector<check::LarghezzaColonna> colonne;
    for (int c = 0; c < TDBGrid1[2]->columnCount(); ++c)
        colonne.push_back({TDBGrid1[2]->columnWidth(c), TDBGrid1[2]->columnVisible(c)});
    const QRect r = TDBGrid1[2]->geometry();
    // The total row's grid has no heading: one row and a frame.
    TDBGrid1[2]->setGeometry(r.x(), r.y(),
                             forms::twipsToPixels(double(check::LarghezzaTotali(colonne)), this), r.height());
}

void CkPersCl::PosizionaTitoli()
{
    auto px = [this](long t) { return forms::twipsToPixels(double(t), this); };
    for (int i = 0; i < 2; ++i) {
        LbTitolo[std::size_t(i)]->move(px(mSomme.leftPerformance), LbTitolo[std::size_t(i)]->y());
        LbTitolo[std::size_t(i)]->resize(px(mSomme.larghezzaPerformance), LbTitolo[std::size_t(i)]->height());
        LbTitAll[std::size_t(i)]->move(px(mSomme.leftAllocation), LbTitAll[std::size_t(i)]->y());
        LbTitAll[std::size_t(i)]->resize(px(mSomme.larghezzaAllocation), LbTitAll[std::size_t(i)]->height());
    }
    // The total row's title sits in the bar, over the performance columns.
    LbTitolo[2]->move(px(mSomme.leftPerformance), LbTitolo[2]->y());
    LbTitolo[2]->resize(px(mSomme.larghezzaPerformance + 20), LbTitolo[2]->height());
    pctLine->move(px(mSomme.leftPerformance) - pctLine->width(), pctLine->y());
    for (int i = 0; i < 2; ++i)
        LbTitAll[std::size_t(i)]->setVisible(mEsponiAllocation);
}

void CkPersCl::ApriGriglie()
{
    for (int g = 0; g < 3; ++g)
        mModelli[std::size_t(g)]->open({gDbWork, sqlDettaglio(g), {}, {}, {}, {}});
    mModelloClienti->open({gDbWork, mTestoElenco, {}, {}, {}, {}});
}

void CkPersCl::AggiornaGriglie()
{
    for (grid::DataGridModel *m : mModelli)
        m->refresh();
    mModelloClienti->refresh();
}

void CkPersCl::SvuotaLavoro()
{
    check::SvuotaLavoro(gDbWork);
    mRigheGruppi = 0;
    for (grid::DataGridModel *m : mModelli)
        m->refresh();
}

void CkPersCl::ContaClienti()
{
    DisponiGriglie();
    check::ConteggioClienti c;
    try {
        c = check::ContaClienti(gDbWork, opzioni().controllaSu);
    } catch (const std::exception &) {
        // The counters keep what could be read; the list itself shows the table as it is.
    }
    mNumeroClienti = c.numeroClienti;
    mClientiFuoriLimiti = c.fuoriLimiti;
    LbRec[1]->setText(QString::number(mClientiFuoriLimiti));
    LbRec[2]->setText(QString::number(mNumeroClienti));
    // "Solo oltre i limiti" means something only once every client has been analysed.
    if (c.analizzati < mNumeroClienti)
        optCli[0]->hide();
    else if (mClientiFuoriLimiti > 0)
        optCli[0]->show();
    if (mNumeroClienti > 1) mModoElenco = true;
    if (Mcp_elenco) Mcp_elenco->setEnabled(mNumeroClienti > 0);
    MostraFrecce();
}

void CkPersCl::MostraFrecce()
{
    pctUpDw1->setVisible(mModoElenco);
    imgPrimo->show();
    imgUltimo->show();
    const int posizione = int(vb::Val(LbRec[0]->text()));
    if (posizione == mNumeroClienti) imgUltimo->hide();
    if (posizione == 1) imgPrimo->hide();
    if (mModelloClienti && mModelloClienti->rowCount() == 1) pctUpDw1->hide();
}

void CkPersCl::DisponiGriglie()
{
    check::IngressoDisposizione in;
    in.larghezza = twips(corpo->width(), this);
    in.altezza = twips(corpo->height(), this);
    in.topPicture1 = twips(Picture1->y(), this);
    in.rigaGruppi = twips(TDBGrid1[1]->fontMetrics().height() + 8, this);
    in.righeGruppi = mRigheGruppi;
    in.larghezzaNecessaria = mLarghezzaNecessaria;
    in.topGruppi = twips(TDBGrid1[1]->y(), this);
    in.topMandati = twips(TDBGrid1[0]->y(), this);
    in.altezzaTitolo = twips(LbTitolo[0]->height(), this);
    in.gruppi = chkCheCK[1]->isChecked();
    in.mandati = chkCheCK[0]->isChecked();
    in.saldo = chkCheCK[2]->isChecked();
    in.esponiAllocation = mEsponiAllocation;
    const check::Disposizione d = check::DisponiGriglie(in);
    mDisposizione = d;
    auto px = [this](long t) { return forms::twipsToPixels(double(t), this); };
    TDBGrid1[1]->resize(TDBGrid1[1]->width(), px(d.altezzaGruppi));
    pctBase->resize(px(d.larghezzaBarra), pctBase->height());
    Picture1->resize(px(d.larghezzaBarra), Picture1->height());
    if (!d.completa) return;
    Picture1->resize(Picture1->width(), px(d.altezzaPicture1));
    TDBGrid1[0]->resize(px(d.larghezzaGriglie), TDBGrid1[0]->height());
    TDBGrid1[1]->resize(px(d.larghezzaGriglie), TDBGrid1[1]->height());
    PctGrdCli->setGeometry(0, 0, px(d.larghezzaElenco), px(d.altezzaElenco));
    TDBGridCli->resize(px(d.larghezzaGrigliaElenco), px(d.altezzaGrigliaElenco));
    LbTitolo[0]->move(LbTitolo[0]->x(), px(d.topTitolo0));
    LbTitAll[0]->move(LbTitAll[0]->x(), px(d.topTitolo0));
    TDBGrid1[0]->setGeometry(TDBGrid1[0]->x(), px(d.topMandati), TDBGrid1[0]->width(), px(d.altezzaMandati));
    mTopGruppi = d.topGruppi;
    TDBGrid1[1]->setVisible(d.gruppiVisibili);
    LbTitolo[0]->setVisible(d.titolo0Visibile && gLarghezzaSchermo >= 10000);
    LbTitAll[0]->setVisible(d.titAll0Visibile);
    LbTitAll[1]->setVisible(d.titAll1Visibile);
    TDBGrid1[0]->setVisible(d.mandatiVisibili);
    TDBGrid1[2]->setVisible(d.totaleVisibile);
    LbTitolo[2]->setVisible(d.totaleVisibile && !Picture1->isHidden() && gLarghezzaSchermo >= 10000);
    pctLine->setGeometry(pctLine->x(), px(d.topLinea), pctLine->width(), px(d.altezzaLinea));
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
        regole.modoElenco = mModoElenco;
        regole.controllaSu = opzioni().controllaSu;
        const std::size_t da = mPosizioneElenco > 0 ? std::size_t(mPosizioneElenco - 1) : 0;
        const auto riga = check::MuoviElenco(elenco, da, direzione, gCodCliente > 0, regole);
        if (riga) gCodCliente = elenco[*riga].codice;
    }
    if (gCodCliente <= 0) {
        SvuotaLavoro();
        return;
    }
    ClessidraOn();
    mCaricamento = true;
    LeggiTestataCliente(gCodCliente);
    if (gCodCliente > 0) {
        mCampi.codCliente = gCodCliente;
        Txt[1]->setText(QString::number(gCodCliente));
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        ImpostaDataIniziale();
        LeggiPeriodo();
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
        MsgAspetta->hide();
        ElaboraControllo();
    }
    mClienteAnalizzato = gCodCliente;
    PosizioneCliente();
    MostraFrecce();
    ClessidraOff();
    if (!PctGrdCli->isVisible()) MostraMenuCliente(vb::Val(vb::Trim(Txt[1]->text())) > 0);
}

void CkPersCl::ElaboraControllo()
{
    if (gCodCliente <= 0 || mCaricamento) return;
    if (Mcp_stampa) Mcp_stampa->setEnabled(false);
    check::RisultatoAnalisi r;
    try {
        check::ControlloPersonalizzazione controllo(WorkspacePredefinito(), opzioni());
        r = controllo.ElaboraControllo(gCodCliente, Txt[2]->text(), mDataDal, mDataAl, mAnalisiAutomatica);
        mRigheGruppi = r.righeGruppi;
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

// ---- The client and period boxes ----

FonteClienti CkPersCl::fonteClienti()
{
    FonteClienti f;
    f.leggiCodice = TestataCliente;
    f.cercaNomi = [](const QString &nome) { return ClientiConPrefisso(gDbDati, nome, false); };
    f.scegli = [this](const std::vector<ClienteCercato> &trovati) -> std::int32_t {
        // The run's one client list pop-up, as every name box picks.
        if (trovati.empty() || !ServiziCliente().scegliDaLista) return 0;
        gCodCliente = 0;
        return ServiziCliente().scegliDaLista(vb::Trim(Txt[2]->text()), Txt[2]);
    };
    return f;
}

void CkPersCl::sincronizzaCampi(bool daiBox)
{
    for (int i = 1; i <= 8; ++i) {
        if (daiBox)
            mCampi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
        else if (Txt[std::size_t(i)]->text() != mCampi.txt[std::size_t(i)])
            Txt[std::size_t(i)]->setText(mCampi.txt[std::size_t(i)]);
    }
    if (daiBox) mCampi.codCliente = gCodCliente;
}

bool CkPersCl::controllaCampo(int indice)
{
    mCaricamento = true;
    gParametro = 0;
    sincronizzaCampi(true);
    const int errore = mCampi.ControllaCampo(indice, fonteClienti());
    if (indice <= 2) {
        gCodCliente = mCampi.codCliente;
        // The code's check read the heading already; a name found gives only the code.
        if (indice == 2 && gCodCliente > 0) LeggiTestataCliente(gCodCliente);
    }
    sincronizzaCampi(false);
    gParametro = std::int16_t(errore);
    return errore == 0;
}

void CkPersCl::SegnalaErrore()
{
    const int numero = gParametro;
    gMessaggio = CampiControllo::MessaggioErrore(numero);
    gRisposta = std::int16_t(forms::MsgBox(gMessaggio, forms::vbCritical, titoloErrore(numero)));
    gParametro = std::int16_t(CampiControllo::CampoErrore(numero));
}

void CkPersCl::campoEntrato(int indice)
{
    if (mSaltaControllo) return;
    gParametro = 0;
    mCampoCorrente = indice;
}

void CkPersCl::campoUscito(int indice)
{
    if (mSaltaControllo) {
        mSaltaControllo = false;
        return;
    }
    if (gParametro > 0) return;
    controllaCampo(indice);
    mCaricamento = false;
    if (gParametro == 0) {
        if (indice == 2 && mCampi.nomeSenzaScelta) {
            Txt[2]->setFocus();
            return;
        }
        if (indice <= 2 && gCodCliente != mClienteAnalizzato) {
            mClienteAnalizzato = gCodCliente;
            AnalizzaCliente(QLatin1Char('='));
        }
        return;
    }
    SegnalaErrore();
    const int campo = gParametro;
    mCampoCorrente = campo;
    CampoTesto::SospendiControlli sospesi;
    Txt[std::size_t(campo)]->setFocus();
    Txt[std::size_t(campo)]->selectAll();
}

void CkPersCl::RicercaCampo()
{
    if (mCampoCorrente != 1) return;
    // The client search; a pick goes through the code box's own check, as a typed code would.
    if (ClienteDaRicerca(this, Txt[1], Txt[2]) == EsitoCliente::Preso) campoUscito(1);
}

void CkPersCl::SpostaCampo(int verso)
{
    std::array<bool, 9> abilitati{};
    for (int i = 1; i <= 8; ++i)
        abilitati[std::size_t(i)] = Txt[std::size_t(i)]->isEnabled();
    const int campo = CampiControllo::SpostaCampo(mCampoCorrente, verso, abilitati);
    if (campo == 0) return;
    mCampoCorrente = campo;
    Txt[std::size_t(campo)]->setFocus();
}

void CkPersCl::LeggiPeriodo()
{
    const bool prima = mCaricamento;
    mCaricamento = true;
    sincronizzaCampi(true);
    const PeriodoLetto p = mCampi.LeggiPeriodo(std::int32_t(Oggi().day()));
    sincronizzaCampi(false);
    mDataDal = p.dal;
    mDataAl = p.al;
    mCaricamento = prima;
}

void CkPersCl::ImpostaDataIniziale()
{
    if (gCodCliente <= 0 || gTipoPeriodo > 0) return;
    const bool prima = mCaricamento;
    mCaricamento = true;
    sincronizzaCampi(true);
    const auto primo = std::int32_t(DataMovimentiCliente(4, false).day());
    if (mCampi.ImpostaDataIniziale(gTipoPeriodo, primo)) sincronizzaCampi(false);
    mCaricamento = prima;
}

// ---- Panels ----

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
    mSaltaControllo = true;
    mParametriAperti = true;
    pctParam->resize(std::min(pctParam->sizeHint().width(), corpo->width()), pctParam->height());
    pctParam->move(0, corpo->height() - pctParam->height());
    pctParam->show();
    pctParam->raise();
}

static void inAltoAlCentro(QWidget *pannello, QWidget *esci)
{
    pannello->move(esci->mapTo(pannello->parentWidget(), QPoint(0, 0)).x(), 0);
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
    txtScSaldo[1]->setText(QString::number(double(mScostSaldoMin)));
    txtScSaldo[2]->setText(QString::number(double(mScostSaldoMax)));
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
    txtScVarz[1]->setText(QString::number(b.coppia[0]));
    txtScVarz[2]->setText(QString::number(b.coppia[1]));
}

void CkPersCl::ApriScostamentoVarianza()
{
    txtScVarz[1]->setText(QString::number(double(mScostVarInf)));
    txtScVarz[2]->setText(QString::number(double(mScostVarSup)));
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
    gCodCliente = std::int32_t(vb::Val(vb::Trim(Txt[1]->text())));
    ElaboraControllo();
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
    if (mCaricamento || gCodCliente <= 0) return;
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
        if (gCodCliente > 0) AnalizzaCliente(QLatin1Char('='));
    }
    pctColori->hide();
}

void CkPersCl::cmdGiovane_Click(int k)
{
    if (k == 1) {
        mGiorniRecenti = std::int32_t(vb::Val(vb::Trim(txtGgGiovane->text())));
        if (mGiorniRecenti == 0) mGiorniRecenti = 30;
        scriviChiave(QStringLiteral("GGGIOVANE"), QString::number(mGiorniRecenti));
        gCodCliente = std::int32_t(vb::Val(vb::Trim(Txt[1]->text())));
        mSaltaControllo = true;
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
        mClienteAnalizzato = gCodCliente;
        Picture1->hide();
        LbTitolo[2]->hide();
        MostraMenuCliente(false);
        cmdPP[2]->show();
        MsgNCli->show();
        MsgNCli->raise();
        try {
            check::ControlloPersonalizzazione controllo(WorkspacePredefinito(), opzioni());
            controllo.AnalisiAutomatica(
                std::int32_t(Oggi().day()),
                [this](const check::AvanzamentoElenco &a) {
                    MsgNCli->setText(
                        QStringLiteral("Cliente %1 di %2: %3").arg(a.numero).arg(a.totale).arg(a.cliente));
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
        ContaClienti();
    }
    pctBase->setEnabled(true);
    Picture1->setEnabled(true);
    pctPP->hide();
    cmdPP[2]->hide();
}

void CkPersCl::cmdScSld_Click(int k)
{
    if (k == 1) {
        txtScSaldo[1]->setText(QString::number(double(mScostSaldoMin)));
        txtScSaldo[2]->setText(QString::number(double(mScostSaldoMax)));
        return;
    }
    pctBase->setEnabled(true);
    Picture1->setEnabled(true);
    pctScSaldo->hide();
    if (k == 2) return;
    mScostSaldoMin =
        float(vb::Val(vb::Trim(txtScSaldo[1]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    mScostSaldoMax =
        float(vb::Val(vb::Trim(txtScSaldo[2]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    scriviChiave(QStringLiteral("sldmin"), QString::number(double(mScostSaldoMin)));
    scriviChiave(QStringLiteral("sldmax"), QString::number(double(mScostSaldoMax)));
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::cmdScVarz_Click(int k)
{
    if (k == 1) {
        txtScVarz[1]->setText(QString::number(double(mScostVarInf)));
        txtScVarz[2]->setText(QString::number(double(mScostVarSup)));
        DisegnaScostamento(std::pair{double(mScostVarInf), double(mScostVarSup)});
        return;
    }
    pctBase->setEnabled(true);
    Picture1->setEnabled(true);
    pctScVarz->hide();
    if (k == 2) return;
    mScostVarInf = float(vb::Val(vb::Trim(txtScVarz[1]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    mScostVarSup = float(vb::Val(vb::Trim(txtScVarz[2]->text()).replace(QLatin1Char(','), QLatin1Char('.'))));
    scriviChiave(QStringLiteral("varmin"), QString::number(double(mScostVarInf)));
    scriviChiave(QStringLiteral("varmax"), QString::number(double(mScostVarSup)));
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::cmdData_Click(int k)
{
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
    gCodCliente = std::int32_t(vb::Val(vb::Trim(Txt[1]->text())));
    mSaltaControllo = true;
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
    if (QMainWindow *principale = qobject_cast<QMainWindow *>(window()))
        if (!principale->isMaximized() && !principale->isMinimized() &&
            mLarghezzaNecessaria < gLarghezzaSchermo)
            principale->resize(forms::twipsToPixels(double(mLarghezzaNecessaria + 450), this),
                               principale->height());
    if (!vb::Trim(Txt[1]->text()).isEmpty()) {
        const auto elenco = check::leggiElenco(gDbWork, mTestoElenco);
        mPosizioneElenco = check::PosizioneCliente(elenco, gCodCliente, int(elenco.size()));
    }
}

// ---- Activation, keys, the end ----

void CkPersCl::Attivazione()
{
    if (mScaricata) return;
    mClienteAnalizzato = gCodCliente;
    if (gCodClienteCmd < 0) {
        // Ending without a word left the adviser guessing which client was wrong.
        forms::MsgBox(QStringLiteral("IL CLIENTE %1 NON E' NELL'ELENCO DEI CLIENTI PERSONALIZZATI")
                          .arg(mCodiceCmdMancante),
                      forms::vbCritical, kTitolo);
        done(QDialog::Rejected);
        return;
    }
    gTabMovTemp = check::kTabMovControllo;
    if (gDatiModificati == 0) return;
    ClessidraOn();
    if (gDatiModificati == 1) {
        gDatiModificati = 0;
        gCodCliente = mClienteAnalizzato;
        AnalizzaCliente(QLatin1Char('='));
    } else {
        gDatiModificati = 0;
        try {
            check::RicreaElencoClienti(gDbWork);
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitolo);
        }
        mModelloClienti->refresh();
        gCodCliente = 0;
        mPosizioneElenco = 0;
        LbRec[0]->setText(QStringLiteral("0"));
        ContaClienti();
        mCaricamento = true;
        Txt[1]->clear();
        Txt[2]->clear();
        mCaricamento = false;
    }
    ClessidraOff();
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
    if (mCampoCorrente == 0) return false;
    if (codiceTasto == kTastoF4) {
        RicercaCampo();
        return true;
    }
    if (codiceTasto == kTastoInvio || codiceTasto == kTastoGiu) {
        SpostaCampo(1);
        return true;
    }
    if (codiceTasto == kTastoSu) {
        SpostaCampo(-1);
        return true;
    }
    return false;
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
        if (oggetto == TDBGridCli->splitView(0)->viewport()) mSaltaControllo = false;
        for (grid::DataGrid *g : TDBGrid1)
            if (oggetto == g->splitView(0)->viewport()) g->splitView(0)->setFocus();
    } else if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 8; ++i)
            if (oggetto == Txt[std::size_t(i)]) campoEntrato(i);
        for (grid::DataGrid *g : TDBGrid1)
            if (oggetto == g || oggetto == g->splitView(0)) mCampoCorrente = 0;
        if (oggetto == TDBGridCli->splitView(0)) mCampoCorrente = 0;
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
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMaximized();
    else
        setWindowState(windowState() | Qt::WindowMaximized);
    AdattaFinestraPrincipale();
    DisponiGriglie();
}

void CkPersCl::AdattaFinestraPrincipale()
{
    // The main window in its normal state takes the width the grids need, as after the client
    // list closes, so that the check opens with its columns in view.
    auto *principale = qobject_cast<QMainWindow *>(window());
    if (!principale || principale->isMaximized() || principale->isMinimized()) return;
    const long schermo = long(AreaDisponibileTwips(principale).width());
    if (mLarghezzaNecessaria >= schermo) return;
    const int larghezza = forms::twipsToPixels(double(mLarghezzaNecessaria + 450), this);
    if (larghezza > principale->width()) principale->resize(larghezza, principale->height());
    const QRect area = principale->screen() ? principale->screen()->availableGeometry() : QRect();
    if (area.isValid() && principale->frameGeometry().right() > area.right())
        principale->move(std::max(area.left(), area.right() - principale->frameGeometry().width()),
                         principale->y());
}

void CkPersCl::done(int risultato)
{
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
