/*
 * Extracts the holders of one product over a period into the work table WMovXprod, where they are
 * sorted, marked and printed. The checks of the boxes store the product, period and exchange
 * rates, and the extraction works from those stored values, not from the typed text. Grid, mark
 * buttons and print share the table, and QSel = 'S' picks the rows to print. Before a print or an
 * export the list's product is compared with the one in the box. Loading waits for the first show
 * event, and closing gives the opener's client and end date back to the globals.
 */
#include "analyses/MovxProd.h"

#include "analyses/engine/StampaMovimentiProdotto.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/Transitorio.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "reports/EspMonB.h"
#include "reports/EsportaExcel.h"
#include "reports/RoutineStampa.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"
#include "valuation/SaldoCliente.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nivaro
{

namespace
{

const QString kTitolo = QStringLiteral("ELENCO CLIENTI E MOVIMENTI PER PRODOTTO");
const QString kTabella = QStringLiteral("WMovXprod");
const QString kParametri = QStringLiteral("PARAMETRI");
// Position of MovMandato in colonne() and in kOrdini. Besides the width, it decides what a double
// click opens.
constexpr int kColonnaMandato = 3;

// The sort of each column, by its index.
const std::array<const char *, 12> kOrdini = {
    "Qsel",   "CliCodice", "CliRagsoc",    "MovMandato",  "CliRagsocEstesa", "QSaldoIni",
    "QSaldo", "QSpese",    "CliIndirizzo", "CliLocalita", "CliCap",          "CliProvincia"};

// The twelve columns stand in the same order as kOrdini, since the index of a clicked header is
// used directly to find its sort. The first must stay the mark: segnaRiga writes to column 0.
std::vector<grid::GridColumn> colonne()
{
    struct Colonna {
        const char *titolo;
        const char *campo;
        int larghezza;
        const char *formato;
    };
    const Colonna c[] = {
        {"S", "QSel", 250, ""},
        {"Codice", "CliCodice", 700, ""},
        {"Nominativo", "CliRagsoc", 2600, ""},
        {"Mandato", "MovMandato", 1200, ""},
        {"Sqd", "CliRagsocEstesa", 1500, ""},
        {"Saldo iniz.", "QSaldoIni", 1300, "Standard"},
        {"Saldo", "QSaldo", 1300, "Standard"},
        {"Spese+Comm.", "QSpese", 1200, "Standard"},
        {"Indirizzo", "CliIndirizzo", 2500, ""},
        {"Localita", "CliLocalita", 1800, ""},
        {"CAP", "CliCap", 600, ""},
        {"Pv.", "CliProvincia", 450, ""},
    };
    std::vector<grid::GridColumn> v;
    for (const Colonna &x : c) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(x.titolo);
        g.field = QString::fromLatin1(x.campo);
        g.width = x.larghezza;
        g.format = QString::fromLatin1(x.formato);
        v.push_back(g);
    }
    // The mark is the only value the screen writes through the grid.
    v[0].editable = true;
    return v;
}

// A day number below 1 means no date and prints as one blank.
QString testoData(std::int32_t data)
{
    return data < 1 ? QStringLiteral(" ") : vb::Format(vb::Date(double(data)), QStringLiteral("dd/mm/yyyy"));
}

} // namespace

// Builds the controls but reads no product: event() calls carica() at the first show, so what
// plCodice and plData2 hold by then is what is loaded.
MovxProd::MovxProd(QWidget *genitore) : Schermata(QStringLiteral("MovxProd"), genitore)
{
    // Nothing typed here is work to keep: its boxes choose the product and the period listed.
    SoloRicerca(this);
    impostaTasti();
    setWindowTitle(kTitolo);
    impostaDimensioneMinima(11500, 4000);
    // Saved here because carica() sets both globals to zero; done() puts them back.
    m_clienteChiamante = gCodCliente;
    m_dataAlChiamante = gDataAl;

    const QFont fisso(QStringLiteral("Courier New"), 10);
    // Box 1 is the product, 2 to 4 the from-date, 5 to 7 the to-date. Index 0 stays unused so that
    // the box number serves as index throughout.
    for (int i = 1; i <= 7; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setFont(fisso);
        // The product code takes nine characters, the years in boxes 4 and 7 four, days and months
        // two.
        box->setMaxLength(i == 1 ? 9 : (i == 4 || i == 7 ? 4 : 2));
        box->setFixedWidth(
            box->fontMetrics().horizontalAdvance(QString(box->maxLength() + 2, QLatin1Char('0'))));
        box->setAlignment(i == 1 ? Qt::AlignLeft : Qt::AlignCenter);
        CampoTesto *campo = CampoTesto::applica(box, i == 1 ? Filtro::Maiuscole : Filtro::Cifre);
        // Enter and the arrows are the screen's own.
        campo->impostaInvioAvanza(false);
        // The check on leaving a box is what updates the stored product, period and rates that the
        // extraction uses.
        campo->impostaControlloUscita([this, i] { ControllaCampo(i); });
        if (i == 1) campo->impostaRicerca([this] { RicercaProdotto(); });
        box->installEventFilter(this);
        Txt[std::size_t(i)] = box;
    }
    for (int i = 0; i < 2; ++i) {
        cmdData[std::size_t(i)] = new QPushButton(QStringLiteral(">"), this);
        cmdData[std::size_t(i)]->setObjectName(QStringLiteral("cmdData%1").arg(i));
        cmdData[std::size_t(i)]->setFixedWidth(
            cmdData[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral(">>>")));
        SegnaSenzaControllo(cmdData[std::size_t(i)]);
        SegnaSoloTab(cmdData[std::size_t(i)]);
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { ScegliData(i); });
    }
    const char *didascalie[] = {"Prodotto", "Indice att.", "dal", "al", "cambio"};
    for (std::size_t i = 0; i < etichette.size(); ++i)
        etichette[i] = new QLabel(QString::fromLatin1(didascalie[i]), this);
    DesMer = new QLabel(this);
    DesMer->setObjectName(QStringLiteral("DesMer"));
    lbIndAtt = new QLabel(this);
    lbIndAtt->setObjectName(QStringLiteral("lbIndAtt"));
    lbCambio = new QLabel(this);
    lbCambio->setObjectName(QStringLiteral("lbCambio"));

    // The buttons are exclusive, so one of them has to be on. The third is hidden and stands for
    // mixed marks: checking it switches off both visible choices.
    auto *gruppo = new QButtonGroup(this);
    const char *opzioni[] = {"Tutti", "Ness.", ""};
    for (int i = 0; i < 3; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(QString::fromLatin1(opzioni[i]), this);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        gruppo->addButton(Option1[std::size_t(i)], i);
    }
    Option1[2]->hide();
    Option1[1]->setChecked(true);
    // Connected to clicked, which setChecked does not emit, so moving the choice from code changes
    // no mark in the table.
    connect(Option1[0], &QRadioButton::clicked, this, [this] { Segna(0); });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { Segna(1); });
    cmdInverti = new QPushButton(QStringLiteral("&Inverti"), this);
    cmdInverti->setObjectName(QStringLiteral("cmdInverti"));
    connect(cmdInverti, &QPushButton::clicked, this, &MovxProd::Inverti);
    CheckClose = new QCheckBox(QStringLiteral("chiusi"), this);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    // Closed mandates are chosen during the extraction and not filtered in the grid, so a change
    // of this tick needs a new extraction, provided the boxes pass their checks.
    connect(CheckClose, &QCheckBox::clicked, this, [this] {
        if (caselleControllate()) EstraiMovimentiProdotto();
    });

    const char *bottoni[] = {"&USCITA", "&STAMPA", "&ESTRAI"};
    for (int i = 0; i < 3; ++i) {
        CmdRp[std::size_t(i)] = new QPushButton(QString::fromLatin1(bottoni[i]), this);
        CmdRp[std::size_t(i)]->setObjectName(QStringLiteral("CmdRp%1").arg(i));
    }
    impostaBottoneUscita(CmdRp[0]);
    connect(CmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdRp[2], &QPushButton::clicked, this, [this] {
        if (caselleControllate()) EstraiMovimentiProdotto();
    });
    CmdExcel = new QToolButton(this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    CmdExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    CmdExcel->setToolTip(QStringLiteral("Esporta nel foglio elettronico"));
    connect(CmdExcel, &QToolButton::clicked, this, [this] {
        if (elencoDelleCaselle()) EsportaFoglio();
    });

    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MsgAspetta->setAlignment(Qt::AlignCenter);
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new grid::DataGridModel(colonne(), this);
    // The colour is worked out from the row's QSel value, so a refresh of the model after a mark
    // is enough to change it: pale green for S, white otherwise.
    m_modello->setRowStyle([this](int riga) {
        grid::CellStyle s;
        s.back = m_modello->field(riga, QStringLiteral("QSel")).toString() == QStringLiteral("S")
                     ? QColor(0xE0, 0xFF, 0xE0)
                     : QColor(Qt::white);
        return s;
    });
    TDBGrid1->setModel(m_modello);
    // A little wider per character than designed: the codes show whole in our font.
    TDBGrid1->setColumnWidth(kColonnaMandato, int(gLenMaxMandato) * 120 + 120);
    connect(TDBGrid1, &grid::DataGrid::headerClicked, this, &MovxProd::ClickIntestazione);
    connect(TDBGrid1, &grid::DataGrid::activated, this, [this](int riga, int) { DoppioClick(riga); });
    TDBGrid1->splitView(0)->installEventFilter(this);

    FramePrt = new QGroupBox(QStringLiteral("Stampa"), this);
    FramePrt->setObjectName(QStringLiteral("FramePrt"));
    FramePrt->setAutoFillBackground(true);
    QPalette grigio = FramePrt->palette();
    grigio.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    FramePrt->setPalette(grigio);
    auto *pannello = new QVBoxLayout(FramePrt);
    optPrtMov[0] = new QRadioButton(QStringLiteral("Solo Totali"), FramePrt);
    optPrtMov[1] = new QRadioButton(QStringLiteral("Dettaglio dei Movimenti"), FramePrt);
    optPrtMov[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        optPrtMov[std::size_t(i)]->setObjectName(QStringLiteral("optPrtMov%1").arg(i));
        pannello->addWidget(optPrtMov[std::size_t(i)]);
    }
    auto *sul = new QHBoxLayout;
    sul->addWidget(new QLabel(QStringLiteral("sul"), FramePrt));
    Combo1 = new QComboBox(FramePrt);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->installEventFilter(this);
    connect(Combo1, &QComboBox::activated, this, &MovxProd::nettoLordoScelto);
    sul->addWidget(Combo1, 1);
    pannello->addLayout(sul);
    auto *comandi = new QHBoxLayout;
    cmdPRT[0] = new QPushButton(QStringLiteral("&STAMPA"), FramePrt);
    cmdPRT[1] = new QPushButton(QStringLiteral("&ANNULLA"), FramePrt);
    for (int i = 0; i < 2; ++i) {
        cmdPRT[std::size_t(i)]->setObjectName(QStringLiteral("cmdPRT%1").arg(i));
        comandi->addWidget(cmdPRT[std::size_t(i)]);
    }
    pannello->addLayout(comandi);
    // The check is made here and again at the panel's own print button, because the product box
    // can still be changed while the panel is open.
    connect(CmdRp[1], &QPushButton::clicked, this, [this] {
        if (!elencoDelleCaselle()) return;
        FramePrt->show();
        FramePrt->raise();
        cmdPRT[0]->setFocus();
    });
    connect(cmdPRT[0], &QPushButton::clicked, this, [this] {
        if (!elencoDelleCaselle()) return;
        StampaMovimentiProdotto();
        FramePrt->hide();
    });
    connect(cmdPRT[1], &QPushButton::clicked, FramePrt, &QWidget::hide);

    resize(forms::twipsToPixels(11370, this), forms::twipsToPixels(6060, this));
}

MovxProd::~MovxProd() = default;

// Puts the screen in its opening state: boxes, period, net or gross, product check, sort and an
// empty list. The rows come later, from EstraiMovimentiProdotto.
void MovxProd::carica()
{
    // While this is set ControllaCampo returns at once, so filling the boxes below does not start
    // checks on half-filled dates.
    m_inCaricamento = true;
    gPeriodoCambiato = false;
    gTipoPeriodo = kRangeDate;
    gAnnoPeriodo = gAnnoRendimento;
    m_selezioneElenco.clear();
    FramePrt->hide();
    for (int i = 1; i <= 7; ++i)
        Txt[std::size_t(i)]->clear();
    gParametro = 0;
    m_campoCorrente = 1;
    gCodCliente = 0;
    gCodMandato.clear();
    ImpostaPeriodo(Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], 1, 0);
    // A product given by the opener is fixed: with its box disabled RicercaProdotto does nothing
    // and the arrows skip it. A to-date given with it replaces only that half of the period.
    if (!plCodice.trimmed().isEmpty()) {
        Txt[1]->setText(plCodice.trimmed());
        Txt[1]->setEnabled(false);
        if (plData2 > 0) ScriviTripla(Txt[5], Txt[6], Txt[7], vb::Date(double(plData2)));
    }
    // Reads the boxes just filled, and has to come before the product check below, which takes its
    // rates for this period.
    LeggiPeriodo();
    gDataAl = 0;

    Combo1->clear();
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    const QString nl = LeggiIni(gPathIni, kParametri, QStringLiteral("NettoLordo")).trimmed();
    // An empty setting or one that begins with N or n means net; other text means gross. "Netto"
    // gives index 0 and gLordo 0, "Lordo" gives index 1 and gLordo 1.
    const bool netto = nl.isEmpty() || nl.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
    Combo1->setCurrentIndex(netto ? 0 : 1);
    gLordo = netto ? 0 : 1;
    m_letteraNettoLordo = netto ? QLatin1Char('N') : QLatin1Char('L');

    m_inCaricamento = false;
    // Called after the loading flag is lowered, or it would do nothing. Errors of the opening
    // product stay silent here.
    ControllaCampo(1, false);
    m_colonnaOrdinata = 0;
    // The sort waiting for the first extraction is column 1, the client code, ascending, while
    // column 0 is noted as the applied one.
    m_colonnaOrdine = 1;
    m_versoOrdine = 1;
    m_versoOrdinato = 1;
    m_causaliChiusura = LeggiIni(gPathIniSvr, kParametri, QStringLiteral("Causali0"));
    try {
        // Rows left in the work table by an earlier use would otherwise appear before an
        // extraction has been made.
        gDbWork.execute(QStringLiteral("DELETE FROM WMovXprod"), {}, true);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
    m_selezioneElenco = QStringLiteral("SELECT * FROM ") + kTabella;
    m_ordineElenco.clear();
    aggiornaGriglia();
}

// Turns the six date boxes into the stored period, with today's day number as a further input. The
// rates follow at once because they depend on both ends of the period.
void MovxProd::LeggiPeriodo()
{
    m_periodo = LeggiPeriodoProdotto(Txt[2]->text(), Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                                     Txt[6]->text(), Txt[7]->text(), std::int32_t(Oggi().serial()));
    LeggiCambi();
}

void MovxProd::LeggiCambi()
{
    try {
        // The namespace picks the free function; the plain name would find this method again.
        m_cambi = nivaro::LeggiCambi(gDbDati, m_valutaProdotto, m_periodo.dal, m_periodo.al, gParametri);
    } catch (const vb::Error &e) {
        // After a failed reading the rates are reset, so those of the previous period or currency
        // are not used with the new one.
        m_cambi = {};
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
    lbCambio->setText(m_cambi.etichetta);
}

// Checks one box and stores what it yields. The product brings its index, currency and rates; a
// date brings the period again. A refused value leaves the stored ones as they were.
void MovxProd::ControllaCampo(int n, bool mostraErrore)
{
    // No check while the screen loads or a search is open, when the box contents are not yet the
    // user's final choice.
    if (m_inCaricamento || gInRicerca) return;
    ErroreCampoProdotto errore;
    if (n == 1) {
        try {
            const ControlloProdotto c =
                ControllaProdotto(gDbDati, Txt[1]->text(), m_periodo.dal, m_periodo.al, gParametri);
            if (c.errore != 0) {
                errore = {c.errore, 1};
            } else {
                // The code returned by the check replaces the typed one, and the same text is kept
                // for the extraction and for the comparison with the list.
                Txt[1]->setText(c.codice);
                m_codiceProdotto = c.codice;
                // A blank product is no error: the rates are emptied and the blank code stays
                // stored, which makes EstraiMovimentiProdotto return at once.
                if (c.vuoto) {
                    m_cambi = {};
                    lbCambio->clear();
                } else {
                    DesMer->setText(c.descrizione);
                    m_indiceAttuale = c.indiceAttuale;
                    lbIndAtt->setText(c.testoIndice);
                    m_valutaProdotto = c.moneta;
                    m_cambi = c.cambi;
                    lbCambio->setText(c.cambi.etichetta);
                }
            }
        } catch (const vb::Error &e) {
            forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
            return;
        }
    } else {
        // Eight places for seven boxes, so that the texts keep the box numbers; place 0 stays
        // empty.
        std::array<QString, 8> testi;
        for (int i = 1; i <= 7; ++i)
            testi[std::size_t(i)] = Txt[std::size_t(i)]->text();
        errore = ControllaDataProdotto(n, testi);
    }
    if (errore.numero == 0) {
        // Only the dates change the period; the product branch has already received its rates from
        // the check.
        if (n > 1) LeggiPeriodo();
        return;
    }
    // The message goes to the box named by the check, which for a date can be another box than the
    // one just left.
    if (mostraErrore)
        erroreCampo(errore.numero, MessaggioCampoProdotto(errore.numero), Txt[std::size_t(errore.casella)]);
}

void MovxProd::RicercaProdotto()
{
    // The box is disabled when the opener fixed the product, and the search must not replace it.
    if (!Txt[1]->isEnabled()) return;
    PassaggioProdotti p;
    p.azione = 0;
    gCodiceScelto = Txt[1]->text().trimmed();
    gDescrizioneScelta.clear();
    ApriProdotti(p, this);
    // An empty code on return means nothing was picked, so the product in the box stays.
    if (p.codiceScelto.trimmed().isEmpty()) return;
    Txt[1]->setText(p.codiceScelto.trimmed());
    // The pick is checked as the box checks what is typed: its description, index and rates follow.
    ControllaCampo(1, true);
    CampoTesto::di(Txt[1])->ricordaValore();
}

// Opens the calendar on the date of the chosen side, 0 for the from-date and 1 for the to-date, or
// on today when the boxes give no date.
void MovxProd::ScegliData(int lato)
{
    const TriplaData tripla = lato == 0 ? TriplaData{Txt[2]->text(), Txt[3]->text(), Txt[4]->text()}
                                        : TriplaData{Txt[5]->text(), Txt[6]->text(), Txt[7]->text()};
    const double data = DataDiTripla(tripla);
    gDataScelta = data > 0 ? vb::Date(data) : Oggi();
    Datario::istanza().mostra();
    gTipoPeriodoUltimo = gTipoPeriodo;
    // A negative date means the calendar was left without a choice; boxes and stored period stay
    // as they are.
    if (gDataScelta.serial() < 0) return;
    ImpostaPeriodo(Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], lato, 0);
    // The boxes were filled from code, so the stored period and its rates are read again here.
    LeggiPeriodo();
}

// Opens the model on the current selection and sort. The table name and the pair of client code
// and mandate go with them because marks are written back through the grid: a client with two
// mandates has two rows, which the client code alone could not tell apart.
void MovxProd::aggiornaGriglia()
{
    try {
        m_modello->open({gDbWork,
                         m_selezioneElenco + m_ordineElenco,
                         {},
                         {},
                         kTabella,
                         {QStringLiteral("CliCodice"), QStringLiteral("MovMandato")}});
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
}

void MovxProd::EstraiMovimentiProdotto()
{
    // Without a product there is nothing to extract, and the list on the screen is left untouched.
    if (m_codiceProdotto.trimmed().isEmpty()) return;
    FramePrt->hide();
    ClessidraOn();
    m_colonnaOrdinata = m_colonnaOrdine;
    m_versoOrdinato = m_versoOrdine;
    // A new list starts with neither "all" nor "none" chosen, so the hidden option is set.
    Option1[2]->setChecked(true);
    RichiestaMovimentiProdotto r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabMovimenti = gTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : gTabMovimenti;
    r.parametri = gParametri;
    r.prodotto = m_codiceProdotto;
    // Period, index and rates are the stored values of the last accepted checks, which is why the
    // callers on this screen check the boxes first or use values already checked.
    r.dal = m_periodo.dal;
    r.al = m_periodo.al;
    r.indiceAttuale = m_indiceAttuale;
    r.cambioIniziale = m_cambi.iniziale;
    r.cambioFinale = m_cambi.finale;
    r.causaliChiusura = m_causaliChiusura;
    r.chiusi = CheckClose->isChecked();
    const EsitoMovimentiProdotto esito = nivaro::EstraiMovimentiProdotto(r);
    // Notes which product the table now belongs to; elencoDelleCaselle compares this with the box
    // before a print or an export.
    m_elenco.codice = m_codiceProdotto;
    // The grid is reopened even after a failed extraction, so it shows what the table really holds
    // when the message appears.
    OrdinaElencoProdotto();
    ClessidraOff();
    if (!esito.riuscito)
        forms::MsgBox(QStringLiteral("ERRORE %1 NELL'ESTRAZIONE DEI DATI\n%2")
                          .arg(esito.numeroErrore)
                          .arg(esito.testoErrore),
                      forms::vbCritical, kTitolo);
}

// Tells whether a print or an export may go on, after making the list agree with the box. If the
// list is of product A and the box now holds B, the table is emptied and the answer is still true;
// the print then finds no marked row and says so.
bool MovxProd::elencoDelleCaselle()
{
    if (!caselleControllate()) return false;
    if (m_elenco.codice == m_codiceProdotto) return true;
    // The list was extracted for another product than the box shows now: it holds none of its
    // holders, and nothing of it goes out under its heading.
    try {
        gDbWork.execute(QStringLiteral("DELETE FROM WMovXprod"), {}, true);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
        return false;
    }
    // Noted only once the rows are gone. After a failed deletion the old code remains, and the
    // next attempt tries to empty the table again.
    m_elenco.codice = m_codiceProdotto;
    m_modello->refresh();
    return true;
}

// Rebuilds the sort text and reopens the grid, which also brings freshly extracted rows to the
// screen. Column 6 in direction 2 gives " ORDER BY QSaldo DESC".
void MovxProd::OrdinaElencoProdotto()
{
    m_colonnaOrdinata = m_colonnaOrdine;
    m_versoOrdinato = m_versoOrdine;
    // Selection and sort are kept as two texts because the print inserts its WHERE between them.
    m_selezioneElenco = QStringLiteral("SELECT * FROM ") + kTabella;
    // Keeps the index inside the array: -1 becomes 0 and 15 becomes 11.
    const int c = std::clamp(m_colonnaOrdine, 0, int(kOrdini.size()) - 1);
    m_ordineElenco = QStringLiteral(" ORDER BY ") + QLatin1String(kOrdini[std::size_t(c)]);
    if (m_versoOrdine == 2) m_ordineElenco += QStringLiteral(" DESC");
    aggiornaGriglia();
    ClessidraOff();
    // With the focus in the grid the mark keys work straight after a sort or an extraction.
    TDBGrid1->setFocus();
}

void MovxProd::ClickIntestazione(int colonna, Qt::MouseButton bottone)
{
    // The left button sorts ascending and the others descending. Repeating the sort already
    // applied is ignored, which saves a query.
    const int verso = bottone == Qt::LeftButton ? 1 : 2;
    if (colonna == m_colonnaOrdinata && verso == m_versoOrdinato) return;
    m_colonnaOrdine = colonna;
    m_versoOrdine = verso;
    OrdinaElencoProdotto();
}

// Marks or clears the whole table in one statement: option 0 writes S, option 1 a blank. The
// refresh is needed because the change is made in the table and not through the model.
void MovxProd::Segna(int opzione)
{
    try {
        gDbWork.execute(QStringLiteral("UPDATE WMovXprod SET QSel = ?"),
                        {opzione == 0 ? QStringLiteral("S") : QStringLiteral(" ")}, true);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
    m_modello->refresh();
}

void MovxProd::Inverti()
{
    try {
        // Whatever is not S becomes S, a null included, since the comparison with null does not
        // succeed and falls to ELSE.
        gDbWork.execute(
            QStringLiteral("UPDATE WMovXprod SET QSel = CASE WHEN QSel = 'S' THEN ' ' ELSE 'S' END"), {},
            true);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
    m_modello->refresh();
    // After a reversal the marks are usually mixed, so neither visible option may stay on.
    Option1[2]->setChecked(true);
}

// Writes the mark on the current row and steps down, so holding the key marks a run of rows. On
// the last of five rows min(5, 4) keeps the cursor on row 4. Without a current row it returns
// false and writes nothing.
bool MovxProd::segnaRiga(const QString &segno)
{
    const int riga = TDBGrid1->row();
    if (riga < 0 || riga >= m_modello->rowCount()) return false;
    m_modello->setData(m_modello->index(riga, 0), segno);
    TDBGrid1->setCurrentCell(std::min(riga + 1, m_modello->rowCount() - 1), 0);
    return true;
}

// Opens the client of the row, in one of two screens according to the sort chosen: by mandate it
// shows the movements of that mandate, otherwise the client's situation.
void MovxProd::DoppioClick(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount()) return;
    const std::int32_t cliente =
        std::int32_t(ValoreNumerico(m_modello->field(riga, QStringLiteral("CliCodice"))).toLong());
    gCodCliente = cliente;
    // A row without a client number opens nothing.
    if (cliente == 0) return;
    // The opened screens work with the global period too, so it is set to that of the list. The
    // opener's end date comes back in done().
    gDataDal = m_periodo.dal;
    gDataAl = m_periodo.al;
    if (m_colonnaOrdine == kColonnaMandato) {
        // The name of the temporary table is set before CreaTransitorio is called. A result above
        // zero stops here and no screen is opened.
        gTabMovTemp = QStringLiteral("MovCliente");
        if (CreaTransitorio(1, 0, m_periodo.dal, m_periodo.al, MostraAvviso, std::nullopt,
                            QStringLiteral("MovxProd")) > 0)
            return;
        std::uint8_t tipo = 99;
        SaldoCliente(false, m_periodo.dal, m_periodo.al, tipo, MostraAvviso);
        // Set after the movements and balance have been prepared, just before the screen that
        // needs it; with a blank mandate that screen is not opened.
        gCodMandato = m_modello->field(riga, QStringLiteral("MovMandato")).toString();
        if (!gCodMandato.trimmed().isEmpty()) MostraModale(Schermo::EleMovCl, this);
    } else {
        PassaggioSitCliente p;
        p.cliente = cliente;
        p.dataDal = m_periodo.dal;
        p.dataAl = m_periodo.al;
        // The situation extracts the client itself.
        p.provenienza = 0;
        ApriSitCliente(p, this);
    }
    QApplication::processEvents();
    // A change made in the opened screen can alter balances and expenses, so the list is extracted
    // again; the marks of the old rows are not carried over by this method.
    if (gDatiModificati != 0) EstraiMovimentiProdotto();
}

void MovxProd::EsportaFoglio()
{
    // The grid hides while it is read: the wait label beneath it shows through.
    EsportaExcel(*TDBGrid1, QStringLiteral("MovXprod"));
}

// Prints the marked rows, as totals or with their movements. The values it needs are copied into
// local variables first, and the filling function keeps those copies.
void MovxProd::StampaMovimentiProdotto()
{
    try {
        // Counted before the hourglass and the print routine start, so with no row marked the user
        // gets a message instead of an empty print.
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT COUNT(*) FROM WMovXprod WHERE QSel = 'S'"), dao::RecordsetType::Snapshot);
        if (rs.field(0).toLong() == 0) {
            forms::MsgBox(QStringLiteral("Nessun Cliente è stato selezionato"), forms::vbOKOnly);
            return;
        }
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
        return;
    }
    ClessidraOn();
    const bool dettaglio = optPrtMov[1]->isChecked();
    const QString ordine = m_ordineElenco;
    const QString selezione = m_selezioneElenco;
    const std::int32_t dal = m_periodo.dal;
    const std::int32_t al = m_periodo.al;
    const bool lordo = gLordo != 0;
    const QString tabMovimenti = gTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : gTabMovimenti;
    const QString prodotto = m_codiceProdotto;
    const QString descrizione = DesMer->text();
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo")};
    r.riempi = [=](TemporaneiStampa &st) {
        // Two ways to fill: the detail writes one PrtCorpo record per movement, the totals copy
        // the marked rows as they are. The heading record below is common to both.
        if (dettaglio) {
            dao::Recordset marcate = st.db().openRecordset(
                QStringLiteral("SELECT CliCodice, CliRagsoc, MovMandato FROM WMovXprod WHERE QSel = 'S'") +
                    ordine,
                dao::RecordsetType::Snapshot);
            dao::Recordset &corpo = st[QStringLiteral("PrtCorpo")];
            for (; !marcate.eof(); marcate.moveNext()) {
                const QString mandato = marcate.field(2).toString();
                // Movements are read mandate by mandate from the data tables, within the list's
                // period, so the detail keeps the order of the marked rows.
                const auto movimenti = LeggiMovimentiDettaglio(gDbDati, tabMovimenti, mandato, dal, al);
                for (const RigaDettaglio &d :
                     RigheDettaglio(std::int32_t(marcate.field(0).toLong()), marcate.field(1).toString(),
                                    mandato, movimenti, lordo)) {
                    corpo.addNew();
                    corpo.setField(QStringLiteral("CNumero1"), d.numero);
                    corpo.setField(QStringLiteral("CNumero2"), d.cliente);
                    corpo.setField(QStringLiteral("CCampo1"), d.nome);
                    corpo.setField(QStringLiteral("CCampo2"), d.causale);
                    corpo.setField(QStringLiteral("CCampo3"), d.segno);
                    corpo.setField(QStringLiteral("CNumero3"), d.importo);
                    corpo.setField(QStringLiteral("CCampo4"), d.mandato);
                    corpo.setField(QStringLiteral("CCampo5"), d.data);
                    corpo.setField(QStringLiteral("CCampo6"), d.descrizione);
                    corpo.setField(QStringLiteral("CNumero4"), d.spese);
                    corpo.setField(QStringLiteral("CNumero5"), d.commissioni);
                    // The sum is stored beside its two parts: expenses of 12.50 and commissions of
                    // 7.50 give 20.00.
                    corpo.setField(QStringLiteral("CNumero6"), d.spese + d.commissioni);
                    corpo.update();
                }
            }
        } else {
            // Emptied first, or rows already in the table would be printed together with the new
            // ones.
            st.db().execute(QStringLiteral("DELETE FROM SWMovXprod"), {}, true);
            // Joins the two kept texts around the mark, as in "SELECT * FROM WMovXprod WHERE QSel
            // = 'S' ORDER BY CliCodice". As no columns are named, both tables must have the same
            // columns in the same order.
            st.db().execute(QStringLiteral("INSERT INTO SWMovXprod ") + selezione +
                                QStringLiteral(" WHERE QSel = 'S'") + ordine,
                            {}, true);
        }
        dao::Recordset &testa = st[QStringLiteral("PrtTesta")];
        testa.addNew();
        testa.setField(QStringLiteral("TCampo1"), prodotto);
        testa.setField(QStringLiteral("TCampo2"), descrizione);
        testa.setField(QStringLiteral("TCampo3"), testoData(dal));
        testa.setField(QStringLiteral("TCampo4"), testoData(al));
        testa.update();
    };
    r.chiave = QStringLiteral("MovxProd");
    // The layout is chosen by the same option that chose the filling; the flag is reversed because
    // the function is passed true for totals only.
    r.variante = [dettaglio](const QString &file) { return FileStampaMovimentiProdotto(file, !dettaglio); };
    StampaRoutine(r, this);
    ClessidraOff();
}

// Runs both on a choice and when the list loses the focus. The stored letter makes the second call
// do nothing when the first has already set gLordo. The new value counts from the next print and
// the rows are not extracted again.
void MovxProd::nettoLordoScelto()
{
    const QChar lettera = Combo1->currentText().isEmpty() ? QLatin1Char('N') : Combo1->currentText().front();
    if (lettera != m_letteraNettoLordo) {
        gLordo = std::int16_t(Combo1->currentIndex());
        m_letteraNettoLordo = lettera;
    }
}

// Moves by one box in the given direction, going round at the ends. With box 1 disabled, down from
// 7 passes 1 and stops on 2, and up from 2 passes 1 and stops on 7. Seven steps at most try each
// box once, so the loop ends even with none enabled.
void MovxProd::spostaCampo(int verso)
{
    // Disabled boxes are skipped; with none enabled the focus stays where it is.
    int n = m_campoCorrente;
    for (int giro = 0; giro < 7; ++giro) {
        n += verso;
        if (n > 7) n = 1;
        if (n < 1) n = 7;
        if (Txt[std::size_t(n)]->isEnabled()) {
            m_campoCorrente = n;
            Txt[std::size_t(n)]->setFocus();
            return;
        }
    }
}

bool MovxProd::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    constexpr int kTastoF7 = 118;
    if (codiceTasto == kTastoF7) {
        // The list is extracted again in the other currency: a box that refuses its value keeps
        // both the currency and the list as they are.
        if (!caselleControllate()) return true;
        // The currency has to change before the extraction, so that the new rows are worked out in
        // it; the other screen is shown last.
        CambiaValutaVideo(codiceTasto);
        EstraiMovimentiProdotto();
        MostraEspMonB(this);
        return true;
    }
    // The mark keys count only with the focus inside the grid and no cell being edited, so the
    // letter s can still be typed in the product box.
    QWidget *fuoco = QApplication::focusWidget();
    // The grid's mark keys, whatever box had the focus before.
    if (fuoco && TDBGrid1->isAncestorOf(fuoco) && !TDBGrid1->isEditing()) {
        const QString testo = evento->text();
        // Recognised by key and modifier, because Ctrl+C does not arrive as the letter c in the
        // event's text.
        const bool ctrlC = (evento->modifiers() & Qt::ControlModifier) && evento->key() == Qt::Key_C;
        // The comma discards the answer of segnaRiga and returns true, so the key is used up even
        // when there is no row to mark.
        if (testo.compare(QStringLiteral("s"), Qt::CaseInsensitive) == 0)
            return segnaRiga(QStringLiteral("S")), true;
        if (testo == QStringLiteral(" ") || ctrlC) return segnaRiga(QStringLiteral(" ")), true;
    }
    return Schermata::tastiSchermo(evento, codiceTasto, shift);
}

void MovxProd::impostaTasti()
{
    // Whatever has the focus, a button, a tick or the grid included: by the box entered last. The
    // net/gross list makes no box current, and leaves its keys to the control.
    TastiDelloSchermo &t = tastiDelloSchermo();
    // True when the last control entered was one of the seven boxes and the focus is still inside
    // this screen. Zero stands for the net/gross list.
    const auto inCasella = [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return m_campoCorrente != 0 && fuoco && isAncestorOf(fuoco);
    };
    t.aggiungi(kTastoInvio, QStringLiteral("una casella entrata per ultima"), inCasella,
               [] { ProssimoCampo(QApplication::focusWidget()); });
    // After the net/gross list the grid opens no row by Enter.
    t.aggiungi(kTastoInvio, QStringLiteral("la griglia dopo l'elenco netto/lordo"), [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return m_campoCorrente == 0 && fuoco && TDBGrid1->isAncestorOf(fuoco) && !TDBGrid1->isEditing();
    });
    // F4 is taken for all seven boxes, but only the product has a search; in a date box it does
    // nothing.
    t.aggiungi(kTastoF4, QStringLiteral("una casella entrata per ultima"), inCasella, [this] {
        if (m_campoCorrente == 1) RicercaProdotto();
    });
    t.aggiungi(kTastoSu, QStringLiteral("una casella entrata per ultima"), inCasella,
               [this] { spostaCampo(-1); });
    t.aggiungi(kTastoGiu, QStringLiteral("una casella entrata per ultima"), inCasella,
               [this] { spostaCampo(1); });
}

bool MovxProd::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Keeps track of the box entered last, for the keys that work from there. The event is passed
    // on in each case.
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 7; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                // Entering a box ends a search: with this flag left set ControllaCampo would skip
                // its checks.
                gInRicerca = false;
                gParametro = 0;
                m_campoCorrente = i;
            }
        if (oggetto == Combo1) {
            m_campoCorrente = 0;
            // The letter is noted on entry, so that on leaving nettoLordoScelto can tell whether
            // the choice has changed.
            m_letteraNettoLordo =
                Combo1->currentText().isEmpty() ? QLatin1Char('N') : Combo1->currentText().front();
        }
    } else if (evento->type() == QEvent::FocusOut && oggetto == Combo1) {
        // Catches a choice changed with the list focused that has not yet been taken over.
        nettoLordoScelto();
    }
    return Schermata::eventFilter(oggetto, evento);
}

bool MovxProd::event(QEvent *evento)
{
    // Loads at the first show and not again, so hiding and showing the screen keeps its boxes and
    // list. The flag is set before carica(), so a message box opened there cannot start a second
    // load.
    if (evento->type() == QEvent::Show && !m_caricata) {
        m_caricata = true;
        carica();
    }
    return Schermata::event(evento);
}

// Places the controls at fixed positions in twips; only the grid, the wait label and the print
// panel follow the window size.
void MovxProd::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A minimised window has no useful size, and the positions already set are kept.
    if (isMinimized()) return;
    const auto pos = [](QWidget *w, double x, double y, double l, double a) {
        forms::placeTwips(*w, x, y, l, a);
    };
    const double larghezza = forms::pixelsToTwips(width(), this);
    const double altezza = forms::pixelsToTwips(height(), this);
    pos(etichette[0], 60, 90, 800, 285);
    pos(Txt[1], 880, 60, 1300, 330);
    pos(DesMer, 2260, 90, 3100, 285);
    pos(etichette[1], 5400, 90, 900, 285);
    pos(lbIndAtt, 6300, 90, 1300, 285);
    pos(etichette[2], 60, 510, 350, 285);
    pos(Txt[2], 420, 480, 420, 330);
    pos(Txt[3], 860, 480, 420, 330);
    pos(Txt[4], 1300, 480, 660, 330);
    pos(cmdData[0], 2020, 480, 300, 330);
    pos(etichette[3], 2420, 510, 250, 285);
    pos(Txt[5], 2700, 480, 420, 330);
    pos(Txt[6], 3140, 480, 420, 330);
    pos(Txt[7], 3580, 480, 660, 330);
    pos(cmdData[1], 4300, 480, 300, 330);
    pos(etichette[4], 4700, 510, 650, 285);
    pos(lbCambio, 5380, 510, 1000, 285);
    pos(Option1[0], 6400, 480, 800, 285);
    pos(Option1[1], 7250, 480, 800, 285);
    pos(cmdInverti, 8100, 450, 900, 330);
    pos(CheckClose, 9100, 480, 900, 285);
    pos(CmdExcel, 7700, 40, 400, 330);
    pos(CmdRp[2], 8150, 40, 1050, 330);
    pos(CmdRp[1], 9230, 40, 1050, 330);
    pos(CmdRp[0], 10310, 40, 1000, 330);
    const double alto = 900;
    // The grid takes what remains under the first 900 twips; the lower limit of zero prevents
    // negative sizes in a very small window.
    pos(TDBGrid1, 0, alto, std::max(0.0, larghezza - 40), std::max(0.0, altezza - alto - 20));
    pos(MsgAspetta, 0, alto, std::max(0.0, larghezza - 40), 600);
    // The label shares the grid's place and must stay beneath it, so it is seen only while the
    // grid is hidden.
    MsgAspetta->lower();
    // Anchored to the right edge: a window of 11370 puts it at 7670, and its width of 3500 leaves
    // 200 twips free. It is raised because it overlaps the grid.
    pos(FramePrt, std::max(0.0, larghezza - 3700), alto, 3500, 2000);
    FramePrt->raise();
}

void MovxProd::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Restored only when the closing is allowed, since a screen that stays open still works with
    // its own values, and before the base class ends the dialog, so the opener finds its client
    // and end date again.
    gCodCliente = m_clienteChiamante;
    gDataAl = m_dataAlChiamante;
    Schermata::done(risultato);
}

} // namespace nivaro
