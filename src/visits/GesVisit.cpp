/*
 * Shows one client's visit log in two interchangeable grids, absolute or relative, and lets a
 * visit be added, changed or deleted. carica reads the client and makes a work copy of the visits;
 * the absolute grid reads that copy, while the relative one is computed from gDbVisite. Opening a
 * row or starting a new visit fills the boxes of the entry panel, conferma checks them and hands
 * them to the copy, and ripristina makes the copy afresh. statoNavigazione and statoInserimento
 * switch between browsing and entry. The globals gParametro, gCodCliente and gTipoPeriodo are
 * shared with other screens, so the order in which they are set matters.
 */
#include "visits/GesVisit.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Numbers.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"
#include "visits/StampaVisite.h"
#include "visits/engine/CopiaVisite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

namespace nivaro
{

namespace
{

constexpr long kLarghezzaAttiva = 10960;
constexpr long kAltezzaAttiva = 6480;
constexpr long kLarghezzaMinima = 9640;
constexpr long kAltezzaMinima = 5200;
constexpr int kCimaGriglie = 540;
constexpr int kSinistra = 120;
constexpr int kBordoGriglie = 45;
const QString kSezione = QStringLiteral("PARAMETRI");
const QString kChiaveVista = QStringLiteral("VISASSREL");
const QString kFormatoCifre = QStringLiteral("#,###,###,##0.00");

// The values index cmdCli and are the numbers premuto receives, so they must keep the order of the
// captions in costruisci.
enum Bottone { Uscita, Ripristina, Conferma, Stampa, Inserisci };

// Builds the absolute grid's columns from one table, whose field names must exist in VisiteNBk.
// The two date columns are then set up by position, 1 for VsData and 7 for VsDataSaldo, so moving
// a table row means changing those indices too.
std::vector<grid::GridColumn> colonneAssolute()
{
    const struct {
        const char *titolo;
        const char *campo;
        int larghezza;
        bool cifre;
    } tabella[] = {
        {"CLIENTE", "VsCliente", 900, false},
        {"DATA", "VsData", 1150, false},
        {"VERSATO", "VsVersato", 1300, true},
        {"TRASFER. +", "VsTrasferitoP", 1300, true},
        {"TRASFER. -", "VsTrasferitoN", 1300, true},
        {"PRELEVATO", "VsPrelevato", 1300, true},
        {"SALDO", "VsSaldo", 1300, true},
        {"DEL", "VsDataSaldo", 1000, false},
        {"% ASS", "VsPercAss", 700, true},
        {"% TIR", "VsPercTir", 700, true},
        {"TIPO ELENCO", "VsTipoElenco", 1100, false},
    };
    std::vector<grid::GridColumn> c;
    for (const auto &t : tabella) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(t.titolo);
        g.field = QString::fromLatin1(t.campo);
        g.width = t.larghezza;
        if (t.cifre) g.format = QStringLiteral("Standard");
        c.push_back(g);
    }
    // The visit day is a date field; the balance day is a day number, shown as the relative view
    // shows it.
    c[1].format = QStringLiteral("dd/mm/yyyy");
    c[7].kind = grid::ColumnKind::Date;
    c[7].format = QStringLiteral("dd/mm/yy");
    return c;
}

QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, int x, int y, int larghezza)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    forms::placeTwips(*l, x, y, larghezza, 285);
    return l;
}

QString cifre(double valore)
{
    return vb::Format(valore, kFormatoCifre);
}

} // namespace

// impostaTasti runs before the widgets exist; this works because its lambdas read them only when a
// key is pressed. costruisci must precede carica, which writes into the labels, grids and panel.
GesVisit::GesVisit(QWidget *parent) : Schermata(QStringLiteral("GesVisit"), parent)
{
    impostaPiazzamento(Piazzamento::Memorizzata);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    impostaTasti();
    // No control box: the screen closes only through "&USCITA".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(forms::twipsToPixels(kLarghezzaAttiva, this), forms::twipsToPixels(kAltezzaAttiva, this));
    impostaDimensioneMinima(kLarghezzaMinima, kAltezzaMinima);
    costruisci();
    carica();
}

GesVisit::~GesVisit() = default;

// Creates the widgets without reading any visits. The entry panel is built before the lines that
// mark its buttons and filter its labels, and the status bar comes last, which resizeEvent relies
// on.
void GesVisit::costruisci()
{
    Label2 = etichetta(this, "Label2", QStringLiteral("Cliente"), kSinistra, 150, 700);
    LbCod = etichetta(this, "LbCod", QString(), 840, 150, 1000);
    LbCod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbCliente = etichetta(this, "LbCliente", QString(), 1900, 150, 4300);
    for (QLabel *l : {LbCod, LbCliente})
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    forms::placeTwips(*Frame1, 6600, 30, 3900, 450);
    const char *opzioni[] = {"Assoluti", "Relativi u.v."};
    for (int i = 0; i < 2; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(QString::fromLatin1(opzioni[i]), Frame1);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        forms::placeTwips(*Option1[std::size_t(i)], 150 + i * 1800, 100, 1700, 285);
        // clicked comes from a click and not from setChecked, so carica has to load and show the
        // relative view itself. Choosing the relative view computes its rows again from gDbVisite
        // instead of reusing the earlier ones.
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (i == 1) CaricaRelativi();
            Grid1->setVisible(i == 1);
            TDBGrid1->setVisible(i == 0);
        });
    }
    Option1[0]->setChecked(true);
    // Which figures the log shows: a choice of view, no work to keep.
    SoloRicerca(Frame1);

    m_data1 = new grid::DataGridModel(colonneAssolute(), this);
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_data1);
    connect(TDBGrid1, &grid::DataGrid::activated, this, [this](int riga, int) { apriVisita(riga); });
    TDBGrid1->splitView(0)->viewport()->installEventFilter(this);

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(visite::RelColonne);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    const struct {
        const char *titolo;
        int larghezza;
    } intestazioni[] = {{"  DATA", 940},       {"   VERSATO", 1530},  {"   TRASF. +", 1530},
                        {"   TRASF. -", 1530}, {"  PRELEVATO", 1530}, {"    SALDO", 1530},
                        {"   DEL", 940},       {" DIFF. %", 920}};
    for (int c = 0; c < visite::RelColonne; ++c) {
        Grid1->setTextMatrix(0, c, QString::fromLatin1(intestazioni[c].titolo));
        Grid1->setColWidth(c, intestazioni[c].larghezza);
    }
    for (int c = visite::RelVersato; c <= visite::RelSaldo; ++c)
        Grid1->setColAlignment(c, grid::AlignRightCenter);
    Grid1->setColAlignment(visite::RelDiff, grid::AlignRightCenter);
    Grid1->hide();
    connect(Grid1, &grid::TextGrid::activated, this, [this](int riga, int) { apriMovimenti(riga); });

    costruisciPannello();

    const char *didascalie[] = {"&USCITA", "&RIPRISTINA", "&CONFERMA", "&STAMPA", "&INSERISCI"};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        b->setObjectName(QStringLiteral("cmdCli_%1").arg(i));
        cmdCli[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { premuto(i); });
        b->installEventFilter(this);
    }
    impostaBottoneUscita(cmdCli[Uscita]);
    CmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    CmdExcel->installEventFilter(this);
    // Exports the absolute grid, whichever view is showing. fetchAll comes first so that rows not
    // yet loaded into the model reach the sheet too; an error in either step ends in a notice and
    // leaves the screen open.
    connect(CmdExcel, &QPushButton::clicked, this, [this] {
        try {
            m_data1->fetchAll();
            EsportaExcel(*TDBGrid1, QStringLiteral("Visite"));
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, {}});
        }
    });
    // These leave a box without its check: they abandon or re-check the panel themselves.
    for (QWidget *b : {static_cast<QWidget *>(CmdExcel), static_cast<QWidget *>(cmdCli[Ripristina]),
                       static_cast<QWidget *>(cmdCli[Conferma]), static_cast<QWidget *>(cmdCli[Inserisci]),
                       static_cast<QWidget *>(Command1), static_cast<QWidget *>(cmdData),
                       static_cast<QWidget *>(cmdDataSld)})
        SegnaSenzaControllo(b);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(StatusBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addPermanentWidget(Panel2);
    // The screen, the panel and the plain labels have no tip of their own: they are filtered so
    // that suggerimento clears the old tip when the mouse moves onto them.
    for (QWidget *w :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(pctModifica), static_cast<QWidget *>(Label2),
          static_cast<QWidget *>(LbCod), static_cast<QWidget *>(LbCliente)})
        w->installEventFilter(this);
    for (QLabel *l : pctModifica->findChildren<QLabel *>())
        l->installEventFilter(this);
    setMouseTracking(true);
}

// Makes the boxes from one table, box i from entry i - 1: 1 to 3 hold the visit date, 4 to 8 the
// figures, 9 to 11 the balance date, 12 and 13 the percentages. An entry without a caption
// continues the date begun before it. The checks, the texts and the tab order use the same
// numbers.
void GesVisit::costruisciPannello()
{
    pctModifica = new QFrame(this);
    pctModifica->setObjectName(QStringLiteral("pctModifica"));
    pctModifica->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // It lies over the grid: the grid must not show through.
    pctModifica->setAutoFillBackground(true);
    // Label, left, top, width of each box; the dates' three boxes follow one label.
    const struct {
        const char *etichetta;
        int x, y, larghezza, lunghezza;
    } caselle[] = {
        {"Data", 600, 90, 330, 2},     {nullptr, 940, 90, 330, 2},      {nullptr, 1280, 90, 560, 4},
        {"Vers.", 2880, 90, 1500, 14}, {"Trasf.+", 5220, 90, 1500, 14}, {"Trasf.-", 7560, 90, 1500, 14},
        {"Prel.", 600, 480, 1500, 14}, {"Saldo", 2880, 480, 1500, 14},  {"del", 4880, 480, 330, 2},
        {nullptr, 5220, 480, 330, 2},  {nullptr, 5560, 480, 560, 4},    {"%Ass", 7560, 480, 800, 8},
        {"%TIR", 9000, 480, 800, 8},
    };
    QWidget *prima = nullptr;
    auto segue = [&](QWidget *w) {
        if (prima) setTabOrder(prima, w);
        prima = w;
    };
    for (int i = 1; i <= visite::kCaselleVisita; ++i) {
        const auto &c = caselle[i - 1];
        if (c.etichetta) {
            auto *l = new QLabel(QString::fromLatin1(c.etichetta), pctModifica);
            l->setObjectName(QStringLiteral("Label1_%1").arg(i));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            forms::placeTwips(*l, c.x - 780, c.y, 740, 285);
        }
        auto *box = new QLineEdit(pctModifica);
        box->setObjectName(QStringLiteral("Txt_%1").arg(i));
        box->setMaxLength(c.lunghezza);
        forms::placeTwips(*box, c.x, c.y, c.larghezza, 315);
        const bool data = i <= 3 || (i >= 9 && i <= 11);
        if (!data) box->setAlignment(Qt::AlignRight);
        Txt[std::size_t(i)] = box;
        CampoTesto *campo = CampoTesto::applica(box, data ? Filtro::Cifre : Filtro::Decimali);
        // Enter is handled for the whole panel in impostaTasti; if the box advanced on it as well,
        // one press could move twice.
        campo->impostaInvioAvanza(false);
        // Only the dates have a check: a box without one is never waiting for it.
        if (data) campo->impostaControlloUscita([this, i] { lasciato(i); });
        box->installEventFilter(this);
        segue(box);
        if (i == 3 || i == 11) {
            auto *b = new QPushButton(QStringLiteral(">"), pctModifica);
            b->setObjectName(QString::fromLatin1(i == 3 ? "cmdData" : "cmdDataSld"));
            forms::placeTwips(*b, c.x + c.larghezza + 30, c.y, 300, 315);
            (i == 3 ? cmdData : cmdDataSld) = b;
            // The button follows the year box, so i - 2 is the day box: 3 gives 1 and 11 gives 9,
            // the start of the triple scegliData reads and writes.
            connect(b, &QPushButton::clicked, this, [this, i] { scegliData(i - 2); });
        }
    }
    Command1 = new QPushButton(QStringLiteral("&ESCI"), pctModifica);
    Command1->setObjectName(QStringLiteral("Command1"));
    forms::placeTwips(*Command1, 9300, 60, 1100, 375);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The panel goes over typed work only when the user lets it go.
        if (!abbandonaDigitato()) return;
        pctModifica->hide();
        ripristina();
    });
    pctModifica->hide();
}

// Each database step has its own catch: a failure is shown and the next steps still run, so the
// screen still opens. gTipoPeriodo is kept aside here because it is overwritten; done puts it
// back.
void GesVisit::carica()
{
    m_tipoPeriodo = gTipoPeriodo;
    // The date buttons then offer a plain date.
    gTipoPeriodo = -99;
    setWindowTitle(QStringLiteral("GESTIONE DELLE VISITE AI CLIENTI") + QStringLiteral("   | Tipo: ") +
                   gTipoEC[1]);
    m_visiteModificate = false;
    Panel2->setText(vb::Format(Oggi(), QStringLiteral("dd/mm/yyyy")));

    // Kept before the heading is read, since that may leave another code in gCodCliente.
    // m_codiceLetto is the code shown, printed and handed to the movements screen; m_cliente is
    // the one whose visits are read and copied.
    m_codiceLetto = gCodCliente;
    LbCod->setText(QString::number(m_codiceLetto) + QLatin1Char(' '));
    try {
        LeggiTestataCliente(m_codiceLetto);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    // A code without a client shows the log of client 0.
    m_cliente = gCodCliente;
    LbCliente->setText(QLatin1Char(' ') + gCliRagsoc.text());
    m_copia = std::make_unique<visite::CopiaVisite>(gDbVisite, gDbWork, m_cliente, gCliAbbinamento);
    try {
        m_copia->crea();
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    try {
        m_data1->open({gDbWork,
                       QStringLiteral("SELECT * FROM VisiteNBk WHERE VsCliente = ? ORDER BY VsData DESC"),
                       {dao::Value(static_cast<long long>(m_cliente))},
                       {},
                       {},
                       {}});
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }

    const double vista = NumeroIni(LeggiIni(gPathIni, kSezione, kChiaveVista));
    if (vista == 1) {
        Option1[1]->setChecked(true);
        CaricaRelativi();
        Grid1->show();
        TDBGrid1->hide();
    }
    statoNavigazione();
    disponi();
}

// Rows come from gDbVisite, not from the work copy. If reading fails they are computed from an
// empty list, so figures of an earlier load do not stay in the grid or in m_relativi, which
// printing and apriMovimenti use.
void GesVisit::CaricaRelativi()
{
    try {
        m_relativi = visite::CaricaRelativi(visite::VisiteRegistrate(gDbVisite, m_cliente), gParametri,
                                            ValutaCorrente());
    } catch (const vb::Error &e) {
        m_relativi = visite::CaricaRelativi({}, gParametri, ValutaCorrente());
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    Grid1->setRedraw(false);
    Grid1->setRows(1 + int(m_relativi.size()));
    for (std::size_t r = 0; r < m_relativi.size(); ++r)
        for (int c = 0; c < visite::RelColonne; ++c)
            Grid1->setTextMatrix(int(r) + 1, c, m_relativi[r].celle[c]);
    Grid1->setRedraw(true);
}

void GesVisit::premuto(int indice)
{
    switch (indice) {
    case Uscita:
        // The caller gets the result in gParametro, 1 when m_visiteModificate is set and 0
        // otherwise. It is set before accept, which closes the screen through done.
        gParametro = m_visiteModificate ? 1 : 0;
        accept();
        return;
    case Ripristina:
        ripristina();
        return;
    case Conferma:
        conferma();
        return;
    case Stampa:
        stampa();
        return;
    case Inserisci:
        m_visiteModificate = true;
        // The fifth button has two jobs: with a visit open in the copy it deletes that visit,
        // otherwise it starts a new one. The copy's state decides, not the caption.
        if (m_copia->visitaAperta()) {
            try {
                gCliUltimaVisita = m_copia->elimina();
            } catch (const visite::VisiteCambiate &e) {
                // VisiteCambiate is itself a vb::Error, so it has to be caught before the general
                // handler, or the log would not be read again.
                rilettura(e);
                return;
            } catch (const vb::Error &e) {
                MostraAvviso({e.text(), vb::vbExclamation, {}});
                return;
            }
            RileggiVisite();
            statoNavigazione();
        } else {
            nuovaVisita();
        }
        return;
    default:
        return;
    }
}

void GesVisit::stampa()
{
    // The code as shown: 0 prints nothing.
    if (m_codiceLetto == 0) return;
    gCodCliente = m_codiceLetto;
    DatiStampaVisite d;
    d.cliente = m_codiceLetto;
    d.dati = gDbDati;
    d.visite = gDbVisite;
    // relativa tells the print which view is selected. The rows passed with it are those
    // CaricaRelativi computed last, and there are none until the relative view has been loaded.
    d.relativa = Option1[1]->isChecked();
    d.righe = m_relativi;
    d.valuta = ValutaCorrente();
    StampaRoutine(RoutineVisite(d), this);
}

// Prepares a visit whose visit date and balance date are both today: starting from 1 and 9, the
// loop fills boxes 1, 2, 3 and 9, 10, 11. The other boxes get a single space. The panel then opens
// without its delete button.
void GesVisit::nuovaVisita()
{
    const vb::Date oggi = Oggi();
    m_inCaricamento = true;
    for (int i : {1, 9}) {
        scriviCasella(i, TestoGiorno(oggi));
        scriviCasella(i + 1, TestoMese(oggi));
        scriviCasella(i + 2, TestoAnno(oggi));
    }
    for (int i = 4; i <= 8; ++i)
        scriviCasella(i, QStringLiteral(" "));
    for (int i : {12, 13})
        scriviCasella(i, QStringLiteral(" "));
    m_inCaricamento = false;
    statoInserimento(false);
    // The new visit with its defaults is the record: nothing typed yet.
    recordCaricato();
}

// Checks the boxes in order, stops at the first error, then turns the texts into a Visita for the
// copy to write. The dates are checked again here because CONFERMA skips the check made on leaving
// a box, and the other boxes have no such check at all.
void GesVisit::conferma()
{
    gParametro = 0;
    const visite::TestiVisita t = testi();
    for (int i = 1; i <= visite::kCaselleVisita; ++i) {
        if (const int errore = visite::ControllaCampoVisita(i, t)) {
            segnalaErrore(errore);
            return;
        }
    }
    visite::Visita v;
    v.data = GiornoDiTripla({t[1], t[2], t[3]}).value_or(0);
    v.dataSaldo = GiornoDiTripla({t[9], t[10], t[11]}).value_or(0);
    v.versato = visite::FiguraDaCasella(t[4]);
    v.trasferitoP = visite::FiguraDaCasella(t[5]);
    v.trasferitoN = visite::FiguraDaCasella(t[6]);
    v.prelevato = visite::FiguraDaCasella(t[7]);
    v.saldo = visite::FiguraDaCasella(t[8]);
    v.percAss = vb::CSng(visite::FiguraDaCasella(t[12]));
    v.percTir = vb::CSng(visite::FiguraDaCasella(t[13]));
    m_visiteModificate = true;
    try {
        // The global is assigned only when the commit returns; if it throws, the earlier last
        // visit stays.
        gCliUltimaVisita = m_copia->conferma(v);
    } catch (const visite::VisiteCambiate &e) {
        rilettura(e);
        return;
    } catch (const vb::Error &e) {
        // Nothing was written: the panel stays as it is.
        MostraAvviso({e.text(), vb::vbExclamation, {}});
        return;
    }
    RileggiVisite();
    statoNavigazione();
}

// Another operator changed a day this commit would write: the log is shown again as stored, and
// the caller is told the visits changed.
void GesVisit::rilettura(const vb::Error &e)
{
    MostraAvviso({e.text(), vb::vbExclamation, {}});
    ripristina();
    // ripristina clears this flag, so it must be set afterwards; in the other order the caller
    // would be told that nothing changed.
    m_visiteModificate = true;
}

// Drops what the panel holds, makes the work copy again and returns to browsing, even when making
// the copy fails. It does not ask about typed work: the ESCI button does that before calling it.
void GesVisit::ripristina()
{
    m_visiteModificate = false;
    try {
        m_copia->crea();
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    RileggiVisite();
    statoNavigazione();
}

// Empties the boxes even when the refresh fails. A caller that wants a visit in the panel must
// therefore fill the boxes afterwards, as apriVisita does.
void GesVisit::RileggiVisite()
{
    try {
        m_data1->refresh();
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    svuotaCaselle();
}

void GesVisit::svuotaCaselle()
{
    m_inCaricamento = true;
    for (int i = 1; i <= visite::kCaselleVisita; ++i)
        scriviCasella(i, QString());
    m_inCaricamento = false;
}

// Signals are blocked so that a text written by the program does not set off the slots meant for
// typing. The block ends when blocco goes out of scope. indice counts from 1.
void GesVisit::scriviCasella(int indice, const QString &testo)
{
    QLineEdit *box = Txt[std::size_t(indice)];
    const QSignalBlocker blocco(box);
    box->setText(testo);
}

visite::TestiVisita GesVisit::testi() const
{
    visite::TestiVisita t;
    for (int i = 1; i <= visite::kCaselleVisita; ++i)
        t[std::size_t(i)] = Txt[std::size_t(i)]->text();
    return t;
}

void GesVisit::statoNavigazione()
{
    // Saved, deleted or read again: the panel holds nothing typed.
    confermaDigitato();
    // Once the panel is hidden lasciato returns at once, so the emptied date boxes raise no error
    // if they lose the focus after this.
    pctModifica->hide();
    Frame1->show();
    cmdCli[Stampa]->show();
    cmdCli[Inserisci]->show();
    CmdExcel->show();
    cmdCli[Ripristina]->hide();
    cmdCli[Conferma]->hide();
    cmdCli[Inserisci]->setText(QStringLiteral("&INSERISCI"));
    m_campoCorrente = 0;
}

// The reverse of statoNavigazione. aperta is true for an existing visit, and the fifth button then
// becomes the delete button; for a new visit it is hidden, as there is nothing to delete.
void GesVisit::statoInserimento(bool aperta)
{
    pctModifica->show();
    pctModifica->raise();
    Frame1->hide();
    CmdExcel->hide();
    cmdCli[Stampa]->hide();
    cmdCli[Ripristina]->show();
    cmdCli[Conferma]->show();
    cmdCli[Inserisci]->setVisible(aperta);
    if (aperta) cmdCli[Inserisci]->setText(QStringLiteral("&ELIMINA"));
    vaiA(1);
}

// Takes the day from the activated row and looks the visit up in the work copy; the boxes are
// filled from the values the copy returns, not from the grid's other cells.
void GesVisit::apriVisita(int riga)
{
    // The panel holds a visit already: a second one would drop the first at the next commit.
    if (pctModifica->isVisible()) return;
    if (riga < 0 || riga >= m_data1->rowCount()) return;
    const auto data = vb::WholeOrZero<std::int32_t>(
        ValoreNumerico(m_data1->field(riga, QStringLiteral("VsData"))).toDouble());
    visite::Visita v;
    visite::CopiaVisite::Apertura esito;
    try {
        esito = m_copia->apri(data, v);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
        return;
    }
    if (esito != visite::CopiaVisite::Apertura::Aperta) {
        MostraAvviso({QStringLiteral("VISITA NON TROVATA"), vb::vbExclamation, {}});
        return;
    }
    RileggiVisite();
    m_inCaricamento = true;
    const vb::Date giorno(static_cast<double>(v.data));
    const vb::Date saldo(static_cast<double>(v.dataSaldo));
    scriviCasella(1, TestoGiorno(giorno));
    scriviCasella(2, TestoMese(giorno));
    scriviCasella(3, TestoAnno(giorno));
    scriviCasella(4, cifre(v.versato));
    scriviCasella(5, cifre(v.trasferitoP));
    scriviCasella(6, cifre(v.trasferitoN));
    scriviCasella(7, cifre(v.prelevato));
    scriviCasella(8, cifre(v.saldo));
    scriviCasella(9, TestoGiorno(saldo));
    scriviCasella(10, TestoMese(saldo));
    scriviCasella(11, TestoAnno(saldo));
    scriviCasella(12, cifre(v.percAss));
    scriviCasella(13, cifre(v.percTir));
    m_inCaricamento = false;
    statoInserimento(true);
    // The visit as read is the record: opening it is no work.
    recordCaricato();
}

// Opens the movements between a visit and the next newer one. Rows run newest first, and grid row
// r is entry r - 1. The top row's interval ends today; row 3 runs from entry 2 to entry 1, the
// visit shown just above it. With days 45200 and 45230 there, gDataDal is 45200 and gDataAl is
// 45230.
void GesVisit::apriMovimenti(int riga)
{
    // For the heading, row 0, the subtraction wraps to a huge index; the riga < 1 test refuses it
    // before the vector is read.
    const std::size_t i = std::size_t(riga - 1);
    // The blank row of a client without visits has no interval.
    if (riga < 1 || i >= m_relativi.size() || m_relativi[i].data <= 0) return;
    gDataDal = m_relativi[i].data;
    gDataAl = i == 0 ? static_cast<std::int32_t>(Oggi().day()) : m_relativi[i - 1].data;
    gCodCliente = m_codiceLetto;
    MostraModale(Schermo::NewMovim, this);
}

// Runs when a box takes the focus. Clearing gParametro lets the box be checked when it is left,
// and the index becomes the starting point for the keys.
void GesVisit::entrato(int indice)
{
    gParametro = 0;
    m_campoCorrente = indice;
}

// The check on leaving a date box. A gParametro above 0 stands for an error already reported, and
// checking again would give a second notice for the same mistake.
void GesVisit::lasciato(int indice)
{
    if (gParametro > 0 || !pctModifica->isVisible()) return;
    if (const int errore = visite::ControllaCampoVisita(indice, testi())) segnalaErrore(errore);
}

// An error number is not a box number: CampoErroreVisita maps one to the other, and its result
// must be a valid box because it indexes Txt. gParametro is above 0 before the notice, so a focus
// change caused by it starts no new check in lasciato.
void GesVisit::segnalaErrore(int numero)
{
    gParametro = std::int16_t(numero);
    gMessaggio = visite::MessaggioErroreVisita(numero);
    gParametro = std::int16_t(visite::CampoErroreVisita(numero));
    erroreCampo(numero, gMessaggio, Txt[std::size_t(gParametro)]);
    m_campoCorrente = gParametro;
}

void GesVisit::vaiA(int indice)
{
    if (indice < 1 || indice > visite::kCaselleVisita) return;
    Txt[std::size_t(indice)]->setFocus(Qt::OtherFocusReason);
    Txt[std::size_t(indice)]->selectAll();
}

// primo is the day box, 1 or 9, with month and year in the next two. The picker starts from the
// date in the boxes or, when they make no valid date, from today.
void GesVisit::scegliData(int primo)
{
    const TriplaData tripla{Txt[std::size_t(primo)]->text(), Txt[std::size_t(primo + 1)]->text(),
                            Txt[std::size_t(primo + 2)]->text()};
    const auto giorno = GiornoDiTripla(tripla);
    const vb::Date iniziale = giorno ? vb::Date(static_cast<double>(*giorno)) : Oggi();
    const auto scelta = ScegliDataSemplice(iniziale);
    // Left without a choice: the boxes keep their date.
    if (!scelta) return;
    m_inCaricamento = true;
    scriviCasella(primo, TestoGiorno(*scelta));
    scriviCasella(primo + 1, TestoMese(*scelta));
    scriviCasella(primo + 2, TestoAnno(*scelta));
    m_inCaricamento = false;
}

void GesVisit::impostaTasti()
{
    // While the entry panel is shown, whatever has the focus: by the box entered last.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString stato = QStringLiteral("il pannello aperto");
    const auto aperto = [this] { return pctModifica->isVisible(); };
    t.aggiungi(kTastoHome, stato, aperto, [this] { vaiA(1); });
    t.aggiungi(kTastoInvio, stato, aperto, [this] {
        // After the last box on as Tab from the control that has the focus, which may be a button
        // after the box.
        const int da = casellaDiPartenza();
        if (da == visite::kCaselleVisita)
            ProssimoCampoDalFuoco(this, Txt[std::size_t(da)]);
        else
            vaiA(da + 1);
    });
    // Down and Up go round: Down from box 13 leads to 1, and Up from 1 leads to 13. With no
    // current box, index 0, Down goes to 1 and Up to 13.
    t.aggiungi(kTastoGiu, stato, aperto, [this] {
        const int da = casellaDiPartenza();
        vaiA(da >= visite::kCaselleVisita ? 1 : da + 1);
    });
    t.aggiungi(kTastoSu, stato, aperto, [this] {
        const int da = casellaDiPartenza();
        vaiA(da <= 1 ? visite::kCaselleVisita : da - 1);
    });
}

// Gives the box the keys count from. When the focus is on a button, it is the last box entered, or
// 0 if there is none.
int GesVisit::casellaDiPartenza() const
{
    // The box that has the keyboard: a refused box gets it back without being entered again.
    for (int i = 1; i <= visite::kCaselleVisita; ++i)
        if (Txt[std::size_t(i)]->hasFocus()) return i;
    return m_campoCorrente;
}

// Watches without consuming: after entrato or the tip has run, the event still goes to the base
// class, whose answer is returned.
bool GesVisit::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= visite::kCaselleVisita; ++i)
            if (oggetto == Txt[std::size_t(i)]) entrato(i);
    }
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) suggerimento(oggetto);
    return Schermata::eventFilter(oggetto, evento);
}

// An object that matches no branch leaves testo empty, and that clears the previous tip.
void GesVisit::suggerimento(QObject *oggetto)
{
    QString testo;
    if (oggetto == cmdCli[Uscita])
        testo = QStringLiteral("Clik sul bottone per abbandonare le eventuali modifiche ed uscire");
    else if (oggetto == cmdCli[Ripristina])
        testo = QStringLiteral("Clik sul bottone per ripristinare le date di visita originarie");
    else if (oggetto == cmdCli[Conferma])
        testo = QStringLiteral("Clik sul bottone per confermare le date di visita nella lista ed uscire");
    else if (oggetto == cmdCli[Stampa])
        testo = QStringLiteral("Clik sul bottone per stampare le visite del Cliente");
    else if (oggetto == cmdCli[Inserisci])
        testo = QStringLiteral("Clik sul bottone per inserire una nuova visita");
    else if (oggetto == CmdExcel)
        testo = QStringLiteral("Clik sul bottone per esportare su EXCEl i dati delle visite");
    else if (oggetto == TDBGrid1->splitView(0)->viewport())
        testo = QStringLiteral("Doppio Clik sulla riga per modificare/cancellare data e importi");
    Panel1->setText(testo);
}

bool GesVisit::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        // One correction per call: the width, then the height.
        for (int giro = 0; giro < 2; ++giro) {
            long larghezza = kLarghezzaAttiva, altezza = kAltezzaAttiva;
            DimensioneMinima(*this, larghezza, altezza);
        }
    }
    return Schermata::event(evento);
}

// Hidden widgets are placed too, so switching between grids or between browsing and entry needs no
// new layout. Panel, buttons and status bar are measured up from the bottom edge.
void GesVisit::disponi()
{
    const int alto = height();
    const int cima = forms::twipsToPixels(kCimaGriglie, this);
    const int sinistra = forms::twipsToPixels(kSinistra, this);
    // The grids end 700 twips above the bottom edge and the buttons start at 680, a gap of 20. In
    // a very low window the height would turn negative, so it stops at 0.
    const int altezzaGriglie = std::max(0, alto - cima - forms::twipsToPixels(700, this));
    // Widths stay as the screen was built.
    const int bordo = forms::twipsToPixels(kBordoGriglie, this);
    const int larghezza = forms::twipsToPixels(kLarghezzaAttiva - 2 * kBordoGriglie - 30, this);
    TDBGrid1->setGeometry(bordo, cima, larghezza, altezzaGriglie);
    Grid1->setGeometry(bordo, cima, larghezza, altezzaGriglie);
    pctModifica->setGeometry(sinistra, alto - forms::twipsToPixels(1580, this),
                             forms::twipsToPixels(10500, this), forms::twipsToPixels(860, this));
    // From left to right: the fifth button, CONFERMA, RIPRISTINA, STAMPA, USCITA, then Excel.
    const int ordine[] = {Inserisci, Conferma, Ripristina, Stampa, Uscita};
    const int cimaBottoni = alto - forms::twipsToPixels(680, this);
    int x = kSinistra;
    for (int i : ordine) {
        cmdCli[std::size_t(i)]->setGeometry(forms::twipsToPixels(x, this), cimaBottoni,
                                            forms::twipsToPixels(1700, this),
                                            forms::twipsToPixels(375, this));
        // x stays in twips and is converted at each use, so rounding does not add up. The buttons
        // stand at 120, 1920, 3720, 5520 and 7320, each 1700 wide, and Excel follows at 9120. A
        // hidden button leaves its place empty.
        x += 1800;
    }
    CmdExcel->setGeometry(forms::twipsToPixels(x, this), cimaBottoni, forms::twipsToPixels(900, this),
                          forms::twipsToPixels(375, this));
    const int altezzaBarra = forms::twipsToPixels(270, this);
    StatusBar1->setGeometry(0, alto - altezzaBarra, width(), altezzaBarra);
}

void GesVisit::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A resize may arrive before the widgets are built. The status bar is made last, so once it
    // exists disponi can use all the others.
    if (isMinimized() || !StatusBar1) return;
    disponi();
}

// The question can refuse the close and leave the screen open, so nothing may be put back before
// it: otherwise the open screen would go on with the caller's period type. The base class comes
// last and ends the dialog.
void GesVisit::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    const ScritturaIniUnica unaScrittura;
    gTipoPeriodo = m_tipoPeriodo;
    // Written as carica reads it: 1 brings back the relative view, 0 the absolute one.
    ScriviIni(gPathIni, kSezione, kChiaveVista,
              Option1[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    Schermata::done(risultato);
}

} // namespace nivaro
