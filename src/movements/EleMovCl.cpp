/*
 * Shows the movements of one mandate in a grid, with holders, product and currency data above it
 * and totals below. The constructor builds empty widgets; the first show event runs carica, which
 * takes mandate, client and valuation date from shared globals and fills the list.
 * RiempiElencoMovimenti renews m_elenco, the model, the grid and the status bar together, so a
 * heading click, a saved movement and a changed mandate end there. Client lookups and called
 * screens share those globals, so m_clienteSchermo keeps the list's own client and done hands it
 * back.
 */
#include "movements/EleMovCl.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "movements/PassaggiEleMovCl.h"
#include "movements/StampaElencoMovimenti.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Numbers.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/LayoutColonne.h"
#include "ui/Periodi.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>

namespace nivaro
{

using movimenti::ColonnaElenco;

namespace
{

// The same key names the screen, the stored column widths and the Excel export. CaricaLayoutFlex
// and SalvaLayoutFlex must be given the same one, or widths saved on leaving are not found at the
// next opening.
const QString kChiave = QStringLiteral("EleMovCl");
const QColor kGialloChiaro(255, 255, 192);

QLabel *etichetta(const QString &testo, QWidget *genitore, const QString &nome = QString())
{
    // The parent widget owns the label, so nothing here deletes it.
    auto *l = new QLabel(testo, genitore);
    if (!nome.isEmpty()) l->setObjectName(nome);
    return l;
}

// A framed value box, as the header's labels are drawn: as wide as designed where there is room,
// no narrower than its text where there is not (a 1024-pixel screen).
class Valore : public QLabel
{
  public:
    Valore(QWidget *genitore, int larghezza) : QLabel(genitore), m_larghezza(larghezza) {}
    // The larger of each dimension wins: a box designed 240 pixels wide hints 240 for a text of 90
    // and 300 for a text of 300. The height stays the label's own. Only the hint is raised, not
    // the minimum, so the layout can still shrink the box towards its text.
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(m_larghezza, 0)); }

  private:
    int m_larghezza;
};

// The designed width comes in twips, 1440 to the inch: 3600 of them are 240 pixels at 96 dots per
// inch.
QLabel *valore(QWidget *genitore, const QString &nome, int larghezzaTwips)
{
    auto *l = new Valore(genitore, forms::twipsToPixels(larghezzaTwips, genitore));
    if (!nome.isEmpty()) l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Takes twips as they are, unlike the boxes above, whose widths are turned into pixels first.
void larghezza(grid::TextGrid &g, ColonnaElenco c, int twips)
{
    g.setColWidth(int(c), twips);
}

} // namespace

EleMovCl::EleMovCl(QWidget *parent) : Schermata(kChiave, parent)
{
    impostaPiazzamento(Piazzamento::Libera);
    impostaDimensioneMinima(11800, 3500);
    setWindowTitle(QStringLiteral("ELENCO MOVIMENTI PER MANDATO"));
    costruisci();
    // A list: the movements are typed and saved in their own screens.
    SoloRicerca(this);
}

EleMovCl::~EleMovCl() = default;

// Builds and connects only: no mandate data is read here, and the value boxes stay empty until
// carica runs. The widgets come first because the layouts, the tab order and the connections
// further down use their pointers.
void EleMovCl::costruisci()
{
    const char *titoli[] = {"&USCITA", "&STAMPA", "&NUOVO"};
    for (int i = 0; i < 3; ++i) {
        CmdR[std::size_t(i)] = new QPushButton(QString::fromLatin1(titoli[i]), this);
        CmdR[std::size_t(i)]->setObjectName(QStringLiteral("CmdR%1").arg(i));
        // Qt makes push buttons in a dialog auto-default, so without this an Enter meant for the
        // list could also press a button.
        CmdR[std::size_t(i)]->setAutoDefault(false);
    }
    impostaBottoneUscita(CmdR[0]);

    LbCli = etichetta(QStringLiteral("Cliente"), this, QStringLiteral("LbCli"));
    LNome = valore(this, QStringLiteral("LNome"), 3600);
    LbCoin = etichetta(QString(), this, QStringLiteral("LbCoin"));
    CmbCoin = new QComboBox(this);
    CmbCoin->setObjectName(QStringLiteral("CmbCoin"));
    CmbCoin->setMinimumWidth(forms::twipsToPixels(1800, this));
    LMarriage = valore(this, QStringLiteral("LMarriage"), 3600);
    LMandato = valore(this, QStringLiteral("LMandato"), 1400);
    // A label paints no background of its own; without this the yellow set in the palette would
    // not show.
    LMandato->setAutoFillBackground(true);
    QPalette giallo = LMandato->palette();
    giallo.setColor(QPalette::Window, kGialloChiaro);
    LMandato->setPalette(giallo);
    // A QLabel has no double-click signal, so eventFilter watches for the double click that opens
    // the mandate.
    LMandato->installEventFilter(this);
    lbMerce = valore(this, QStringLiteral("lbMerce"), 1000);
    lbAssic[0] = etichetta(QStringLiteral("sul"), this, QStringLiteral("lbAssic0"));
    lbAssic[1] = etichetta(QStringLiteral("Contr.te"), this, QStringLiteral("lbAssic1"));
    lbAssic[2] = etichetta(QStringLiteral("Assicur."), this, QStringLiteral("lbAssic2"));
    lbContraente = valore(this, QStringLiteral("lbContraente"), 2400);
    lbAssicurato = valore(this, QStringLiteral("lbAssicurato"), 2400);
    LbNL = valore(this, QStringLiteral("LbNL"), 600);

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    LbData = valore(Picture2, QStringLiteral("LbData"), 1000);
    lbIndiceMon = valore(Picture2, QStringLiteral("lbIndiceMon"), 1200);
    auto *indice = new QHBoxLayout(Picture2);
    indice->setContentsMargins(0, 0, 0, 0);
    indice->addWidget(etichetta(QStringLiteral("Indice"), Picture2));
    indice->addWidget(LbData);
    indice->addWidget(lbIndiceMon);

    // The caption, currency, rate, euro index and euro sign share one parent, so a single show or
    // hide of pctCambio treats them as a unit.
    pctCambio = new QWidget(this);
    pctCambio->setObjectName(QStringLiteral("pctCambio"));
    lbMon = valore(pctCambio, QStringLiteral("lbMon"), 450);
    lbCmb = valore(pctCambio, QStringLiteral("lbCmb"), 900);
    lbIndiceEur = valore(pctCambio, QStringLiteral("lbIndiceEur"), 1000);
    auto *cambio = new QHBoxLayout(pctCambio);
    cambio->setContentsMargins(0, 0, 0, 0);
    cambio->addWidget(etichetta(QStringLiteral("cmb."), pctCambio));
    cambio->addWidget(lbMon);
    cambio->addWidget(lbCmb);
    cambio->addWidget(lbIndiceEur);
    cambio->addWidget(etichetta(QString(QChar(0x20AC)), pctCambio));

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Grid1->setCols(movimenti::kColonneElenco);
    // Two rows are the smallest grid used here: the fixed heading and one row under it. The row
    // count is raised before the heading is fixed, so a row that can be selected is left.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    // The position in ColonneEleMovCl is the grid column, and the same number is used through
    // ColonnaElenco for widths, texts and sorting. The table and the enum must therefore keep the
    // same order.
    for (int c = 0; c < movimenti::kColonneElenco; ++c) {
        const ColonnaEleMovCl &col = ColonneEleMovCl()[std::size_t(c)];
        Grid1->setTextMatrix(0, c, QString::fromLatin1(col.intestazione));
        Grid1->setColWidth(c, col.larghezza);
        Grid1->setColAlignment(c, col.allineamento);
    }
    Grid1->installEventFilter(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        Pannelli[std::size_t(i)] = new QLabel(StatusBar1);
        // The object names count from 1 while the array counts from 0: Pannelli[0] is Panel1 and
        // Pannelli[4] is Panel5.
        Pannelli[std::size_t(i)]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        StatusBar1->addWidget(Pannelli[std::size_t(i)], 1);
    }
    cmd1 = new QToolButton(StatusBar1);
    cmd1->setObjectName(QStringLiteral("cmd1"));
    cmd1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmd1->setToolTip(QStringLiteral("Inserisce un nuovo movimento"));
    cmd1->setAutoRaise(true);
    // A permanent widget sits at the right end of the bar, and temporary status messages do not
    // cover it.
    StatusBar1->addPermanentWidget(cmd1);

    auto *righe = new QVBoxLayout(this);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(LbCli);
    cliente->addWidget(LNome);
    cliente->addSpacing(forms::twipsToPixels(200, this));
    cliente->addWidget(LbCoin);
    cliente->addWidget(CmbCoin);
    cliente->addWidget(LMarriage);
    cliente->addStretch(1);
    cliente->addWidget(CmdR[2]);
    cliente->addWidget(CmdR[1]);
    cliente->addWidget(CmdR[0]);
    righe->addLayout(cliente);
    auto *mandato = new QHBoxLayout;
    mandato->addWidget(etichetta(QStringLiteral("Mandato"), this));
    mandato->addWidget(LMandato);
    mandato->addWidget(etichetta(QStringLiteral("Prodotto"), this));
    mandato->addWidget(lbMerce);
    mandato->addWidget(lbAssic[1]);
    mandato->addWidget(lbContraente);
    mandato->addWidget(lbAssic[2]);
    mandato->addWidget(lbAssicurato);
    mandato->addWidget(lbAssic[0]);
    mandato->addWidget(LbNL);
    mandato->addStretch(1);
    mandato->addWidget(Picture2);
    mandato->addSpacing(forms::twipsToPixels(200, this));
    mandato->addWidget(pctCambio);
    righe->addLayout(mandato);
    // The grid alone has a stretch factor, so extra window height goes to the rows and not to the
    // header lines.
    righe->addWidget(Grid1, 1);
    righe->addWidget(StatusBar1);

    // Tab goes from the list to the buttons and back.
    QWidget::setTabOrder(Grid1, CmdR[2]);
    QWidget::setTabOrder(CmdR[2], CmdR[1]);
    QWidget::setTabOrder(CmdR[1], CmdR[0]);
    QWidget::setTabOrder(CmdR[0], CmbCoin);
    // Keeps the export button out of the Tab cycle and stops a click on it from taking the focus
    // off the list.
    cmd1->setFocusPolicy(Qt::NoFocus);

    // QDialog::reject ends in done, so leaving by this button runs the same closing steps as
    // leaving by Esc.
    connect(CmdR[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdR[1], &QPushButton::clicked, this, &EleMovCl::StampaElencoMovimenti);
    connect(CmdR[2], &QPushButton::clicked, this, &EleMovCl::nuovo);
    connect(cmd1, &QToolButton::clicked, this, &EleMovCl::esporta);
    connect(Grid1, &grid::TextGrid::headerClicked, this, &EleMovCl::intestazioneCliccata);
    // The grid also gives the column, which is dropped: whatever cell is activated, the whole row
    // stands for its movement.
    connect(Grid1, &grid::TextGrid::activated, this, [this](int riga, int) { cambia(riga); });
}

// Maximizes at each show but loads on the first one only, so a window shown again keeps its rows,
// sort order and selection.
void EleMovCl::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    massimizza();
    if (m_caricata) return;
    // Raised before the load: carica can open message boxes, and a show event arriving meanwhile
    // must not start a second load.
    m_caricata = true;
    carica();
    // The keys go to the list, on its first row, shown.
    Grid1->setRow(Grid1->FixedRows());
    Grid1->setTopRow(Grid1->FixedRows());
    Grid1->setFocus(Qt::OtherFocusReason);
}

// Puts the list in its opening state: sorted by date as after a left click, nothing modified. The
// order matters: the valuation date and client are fixed before the fill that uses them, and the
// stored widths are restored before the rows are written, so that mostraRighe can still widen
// columns the text does not fit.
void EleMovCl::carica()
{
    gParametro = 0;
    m_colonna = int(ColonnaElenco::Data);
    m_bottone = movimenti::kBottoneSinistro;
    m_modificato = false;
    gDatiModificati = 0;
    gDaMandato = false;
    // The code whole: a copy mandate may be longer than the usual maximum length.
    LMandato->setText(gCodMandato.trimmed());
    // A gDataAl of 0 means no end date was given, and the movements are then valued as of today.
    m_dataValutazione = gDataAl != 0 ? gDataAl : Oggi().day();
    LbData->setText(vb::Format(vb::Date(double(m_dataValutazione)), QStringLiteral("dd/mm/yy")));
    m_clienteSchermo = gCodCliente;
    LeggiIntestatari();
    // Reading the other holders goes through the same global, so the list's own client is put back
    // before anything else uses it.
    gCodCliente = m_clienteSchermo;
    CaricaLayoutFlex(*Grid1, kChiave, 0);
    RiempiElencoMovimenti();
}

// Works out who holds the mandate and how the screen's client relates to them. The holder controls
// are hidden and the combo emptied first, because the method runs again after a visit to the
// mandate screen and would otherwise keep old names. LeggiTestataCliente delivers through
// gCliRagsoc and gCodCliente, so each result is picked up before the next call.
void EleMovCl::LeggiIntestatari()
{
    LbCoin->hide();
    LMarriage->hide();
    CmbCoin->hide();
    CmbCoin->clear();
    try {
        LeggiTestataCliente(m_clienteSchermo);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    }
    LNome->setText(gCliRagsoc.trimmed());
    // By default new movements are entered for the screen's own client; the loop below may name
    // another holder.
    m_clienteIngresso = gCodCliente;
    LbCli->setText(QStringLiteral("Cliente"));

    struct Riga {
        std::int32_t cliente = 0;
        std::int32_t intestato = 0;
    };
    std::vector<Riga> righe;
    const QString mandato = LMandato->text().trimmed();
    const bool letti = ApriConRiprova(QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'COINTESTATARI'"), [&] {
        // Cleared inside the block, so that running it again after a failed attempt does not list
        // a holder twice.
        righe.clear();
        dao::Cursor c = gDbDati.openCursor(
            QStringLiteral(
                "SELECT CoMandato, CoCliente, CoIntestato FROM Cointestatari WHERE CoMandato >= ?1 "
                "ORDER BY CoMandato, CoCliente"),
            {vb::Variant(mandato)});
        for (; !c.eof(); c.moveNext()) {
            // The query asks for codes from this one upwards, sorted, so the mandate's rows come
            // first and the first different code ends the reading. Blanks around the code and
            // letter case do not count as a difference.
            if (c.field(0).toString().trimmed().compare(mandato, Qt::CaseInsensitive) != 0) break;
            righe.push_back({std::int32_t(c.field(1).isNull() ? 0 : c.field(1).toLong()),
                             std::int32_t(c.field(2).isNull() ? 0 : c.field(2).toLong())});
        }
    });
    // Without the holder rows the client's name already shown stays, and the holder controls
    // remain hidden.
    if (!letti) return;
    try {
        for (const Riga &r : righe) {
            // The client's own row: with a linked client above 0, that name goes into LMarriage
            // and the search ends; with 0 or null, the row adds nothing and the other holders are
            // examined.
            if (r.cliente == m_clienteSchermo) {
                if (r.intestato <= 0) continue;
                LeggiTestataCliente(r.intestato);
                LbCoin->setText(QStringLiteral("Marriage"));
                LbCoin->show();
                LMarriage->setText(gCliRagsoc);
                LMarriage->show();
                CmbCoin->hide();
                break;
            }
            // Here the screen's client is the linked one, so the captions swap. With client 50 on
            // screen and a row for client 70 linked to 50, 50 is captioned "Marriage", 70 is
            // listed under "Cliente", and m_clienteIngresso becomes 70.
            if (r.intestato == m_clienteSchermo) {
                LbCli->setText(QStringLiteral("Marriage"));
                LbCoin->setText(QStringLiteral("Cliente"));
            } else {
                LbCoin->setText(QStringLiteral("Cointest."));
            }
            LbCoin->show();
            LeggiTestataCliente(r.cliente);
            m_clienteIngresso = gCodCliente;
            CmbCoin->addItem(gCliRagsoc);
            CmbCoin->show();
            CmbCoin->setCurrentIndex(0);
        }
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    }
}

// Recalculates the whole list from the work table and redraws it. Sort order, valuation date and
// currency travel in the request, so callers change the members first and then call this. A
// failure gives an empty list with its message, never a half-filled one.
void EleMovCl::RiempiElencoMovimenti()
{
    movimenti::RichiestaElenco r;
    r.tabella = gTabMovTemp;
    r.mandato = LMandato->text().trimmed();
    r.dataValutazione = m_dataValutazione;
    r.colonnaOrdine = m_colonna;
    r.bottoneOrdine = m_bottone;
    r.decimali = gDecimali;
    // The currency found by the last fill goes along, and is also the starting value of the new
    // result, so a failed fill does not lose it.
    r.valutaPrecedente = m_elenco.valuta;
    const auto opzioni = movimenti::OpzioniDi(gParametri, gLordo != 0, gNettoLordo);
    // apriMovimento passes this global on, so it must name the mandate whose rows are listed.
    gCodMandato = r.mandato;
    ClessidraOn();
    movimenti::ElencoMovimenti e;
    e.valuta = r.valutaPrecedente;
    try {
        // Questions raised during the calculation are asked here; the answer is kept in gRisposta
        // and returned for the calculation to go on with.
        e = movimenti::RiempiElencoMovimenti(gDbDati, r, opzioni, [](const Avviso &a) {
            gRisposta = std::int16_t(MostraAvviso(a));
            return int(gRisposta);
        });
    } catch (const vb::Error &err) {
        // The list stays usable (empty) and says why.
        ClessidraOff();
        MostraAvviso({err.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
        // Product and parties are still worth showing without the movements. A second error here
        // is passed over, since the user has just been told of the first.
        vb::ResumeNext([&] { e.testata = movimenti::LeggiTestataMandato(gDbDati, r.mandato); });
        // Figures made from no rows keep the summary in step with the empty list.
        e.figure = movimenti::FigureElenco({}, e.valuta, opzioni);
        // The hourglass was taken off for the message; it goes back on to pair with the
        // ClessidraOff at the end.
        ClessidraOn();
    }
    m_elenco = std::move(e);

    lbContraente->setText(m_elenco.testata.contraente);
    lbAssicurato->setText(m_elenco.testata.assicurato);
    // An empty name or a single blank does not compare greater than one blank, so the box and its
    // caption are hidden together.
    const bool contraente = m_elenco.testata.contraente > QStringLiteral(" ");
    const bool assicurato = m_elenco.testata.assicurato > QStringLiteral(" ");
    lbContraente->setVisible(contraente);
    lbAssic[1]->setVisible(contraente);
    lbAssicurato->setVisible(assicurato);
    lbAssic[2]->setVisible(assicurato);
    gCodProdotto = m_elenco.testata.prodotto;
    lbMerce->setText(m_elenco.testata.prodotto);

    const movimenti::ValutaElenco &v = m_elenco.valuta;
    if (!m_elenco.figure.righe.empty()) {
        // Outside the euro, the exchange panel and its two columns are opened and the amount
        // heading carries the currency; otherwise panel and columns are closed up. The widths are
        // set each time because another mandate may have another currency.
        if (v.fuoriEuro) {
            lbCmb->setText(vb::CStr(v.cambio));
            lbMon->setText(v.moneta);
            pctCambio->show();
            larghezza(*Grid1, ColonnaElenco::Cambio, 1000);
            larghezza(*Grid1, ColonnaElenco::ImportoMoneta, 1400);
            const QString intestazione = QStringLiteral("IMPORTO ") + v.moneta;
            Grid1->setTextMatrix(0, int(ColonnaElenco::ImportoMoneta), intestazione);
            // The model keeps its own copy of the heading, so it is changed together with the
            // grid's.
            m_modello.impostaIntestazioneMoneta(intestazione);
        } else {
            pctCambio->hide();
            larghezza(*Grid1, ColonnaElenco::Cambio, 1);
            larghezza(*Grid1, ColonnaElenco::ImportoMoneta, 1);
        }
        lbIndiceMon->setText(vb::Format(v.indice, gFormatoImporto));
        lbIndiceEur->setText(vb::CStr(v.indiceEuro));
    } else if (!v.letta) {
        // Reached with no rows and no currency read. With no rows but a currency already read, the
        // panel and columns stay as they were.
        pctCambio->hide();
        larghezza(*Grid1, ColonnaElenco::Cambio, 1);
        larghezza(*Grid1, ColonnaElenco::ImportoMoneta, 1);
    }
    // The model must have the new rows before mostraRighe, which copies its texts from there.
    m_modello.impostaRighe(m_elenco.figure.righe);
    mostraRighe();
    LbNL->setText(gLordo != 0 ? QStringLiteral("Lordo") : QStringLiteral("Netto"));
    AggiornaBarraStato();
    ClessidraOff();
}

// Copies the model into the grid, model row r going to grid row r + 1 below the heading. Three
// movements make four grid rows; none make two, the second blank.
void EleMovCl::mostraRighe()
{
    // One blank row when nothing is listed, so the grid keeps a row below its heading.
    const int n = m_modello.rowCount();
    // Drawing is held until the widths are final, so the user does not see the cells fill one by
    // one.
    Grid1->setRedraw(false);
    Grid1->setRows(1 + std::max(1, n));
    // Row 1 exists even with no movements, and may still hold texts from the previous fill.
    for (int c = 0; c < movimenti::kColonneElenco; ++c)
        Grid1->setTextMatrix(1, c, QString());
    if (n == 0) Grid1->setTextMatrix(1, 0, QStringLiteral(" "));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < movimenti::kColonneElenco; ++c)
            Grid1->setTextMatrix(r + 1, c, m_modello.index(r, c).data().toString());
    // Numbers, codes and dates read whole in the grid's font, however narrow they were designed.
    using C = ColonnaElenco;
    for (const C c :
         {C::Prg, C::Codice, C::Data, C::Importo, C::CostoMedio, C::Indice, C::Quote, C::Cambio,
          C::ValoreAttuale, C::PlusMinus, C::DiffPerc, C::Spese, C::Commissioni, C::ImportoMoneta})
        Grid1->widenToText(int(c));
    Grid1->setRedraw(true);
    // A refill can shorten the list: with row 9 selected and only 5 rows left, the selection
    // returns to the first row under the heading.
    if (Grid1->Row() >= Grid1->Rows()) Grid1->setRow(1);
}

void EleMovCl::AggiornaBarraStato()
{
    // The options are rebuilt from the globals at each call. The texts also depend on whether the
    // window is maximized, which is why resizeEvent calls this without refilling the list.
    const auto opzioni = movimenti::OpzioniDi(gParametri, gLordo != 0, gNettoLordo);
    const auto b =
        movimenti::TestiBarraStato(m_elenco.figure.riepilogo, m_elenco.valuta, opzioni, isMaximized());
    for (int i = 0; i < 5; ++i)
        Pannelli[std::size_t(i)]->setText(b.pannelli[std::size_t(i)]);
    Pannelli[4]->setVisible(b.quoteVisibili);
}

// Turns a heading click into a sort column and button code and fills the list again, since the
// order is applied in the request and not in the grid.
void EleMovCl::intestazioneCliccata(int colonna, Qt::MouseButton bottone)
{
    // The amount in the product's currency and the space after it sort nothing.
    if (colonna < 0 || colonna >= int(ColonnaElenco::ImportoMoneta)) return;
    const int codice = bottone == Qt::RightButton    ? movimenti::kBottoneDestro
                       : bottone == Qt::MiddleButton ? movimenti::kBottoneCentrale
                                                     : movimenti::kBottoneSinistro;
    // A column and button without an order clause change nothing; the check comes before the
    // members are set, so the current sort survives.
    if (!movimenti::ClausolaOrdineElenco(colonna, codice)) return;
    m_colonna = colonna;
    m_bottone = codice;
    RiempiElencoMovimenti();
}

// Hands the movement screen a filled-in passage and reads salvato from it afterwards. Only a save
// marks the list as modified and refills it; leaving without saving keeps rows and selection
// untouched.
bool EleMovCl::apriMovimento(std::int32_t codice)
{
    PassaggioAggMovCl p;
    p.movimento = codice;
    p.clienteIngresso = m_clienteIngresso;
    p.mandato = gCodMandato;
    p.prodotto = gCodProdotto;
    p.tabella = gTabMovTemp;
    p.clienteLista = m_clienteSchermo;
    ApriAggMovCl(p, this);
    if (!p.salvato) return false;
    m_modificato = true;
    RiempiElencoMovimenti();
    return true;
}

// After a save, scrolls to the end of the list. The loop asks for the last row as top row and
// works upwards until the grid reports the row it was asked for: if the grid holds its top at row
// 12 of 20, it ends at 12.
void EleMovCl::nuovo()
{
    if (!apriMovimento(0)) return;
    for (int riga = Grid1->Rows() - 1; riga >= 0; --riga) {
        Grid1->setTopRow(riga);
        if (Grid1->TopRow() == riga) break;
    }
}

void EleMovCl::cambia(int riga)
{
    // The heading and rows outside the grid open nothing.
    if (riga < Grid1->FixedRows() || riga >= Grid1->Rows()) return;
    Grid1->setCol(int(ColonnaElenco::Codice));
    const QString codice = Grid1->TextMatrix(riga, int(ColonnaElenco::Codice)).trimmed();
    // The code is read from the grid text, so the blank row of an empty list, which has no number
    // there, opens nothing.
    if (vb::IsNumeric(codice)) apriMovimento(vb::ValOrZero<std::int32_t>(codice));
}

// Opens the mandate screen and refreshes everything that depends on it if it saved or, for a list
// without a mandate, if one was made there. The holders are read before the list because both
// start from the text of LMandato.
void EleMovCl::apriMandato()
{
    PassaggioGesMand p;
    p.mandato = LMandato->text().trimmed();
    p.clienteLista = m_clienteSchermo;
    ApriGesMand(p, this);
    // A list opened on no mandate takes the mandate just made there for its client when it is still
    // in the book: its detail left unconfirmed takes it back unless somebody gave it something.
    const bool nuovo =
        p.mandato.isEmpty() && !p.mandatoLasciato.isEmpty() && mandatoDelCliente(p.mandatoLasciato);
    if (!p.salvato && !nuovo) return;
    m_modificato = true;
    if (nuovo) LMandato->setText(p.mandatoLasciato);
    LeggiIntestatari();
    gCodCliente = m_clienteSchermo;
    RiempiElencoMovimenti();
}

bool EleMovCl::mandatoDelCliente(const QString &mandato) const
{
    try {
        // The join demands both a holder row for this client and the mandate itself, so a mandate
        // taken back since does not count. On an error the answer is false and the list stays as
        // it was.
        return gDbDati
            .firstRow(
                QStringLiteral("SELECT 1 FROM Cointestatari INNER JOIN Mandati ON CoMandato = ManMandato "
                               "WHERE CoMandato = ?1 AND CoCliente = ?2"),
                {mandato, dao::Value(static_cast<long long>(m_clienteSchermo))})
            .has_value();
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
        return false;
    }
}

void EleMovCl::StampaElencoMovimenti()
{
    gParametro = 0;
    // An empty list prints nothing.
    if (m_elenco.figure.righe.empty()) return;
    DatiStampaElenco d;
    d.cliente = m_clienteSchermo;
    d.nome = LNome->text();
    d.mandato = LMandato->text().trimmed();
    d.dataValutazione = m_dataValutazione;
    d.formatoImporto = gFormatoImporto;
    d.video = ValutaCorrente();
    // Only the address is handed over: the print uses the figures on screen without recalculating,
    // and m_elenco must not be refilled while it runs.
    d.elenco = &m_elenco;
    StampaRoutine(RoutineElencoMovimenti(d), this);
}

void EleMovCl::esporta()
{
    EsportaFlexExcel(*Grid1, kChiave);
}

bool EleMovCl::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == LMandato && evento->type() == QEvent::MouseButtonDblClick) {
        apriMandato();
        // Returning true ends the handling of the double click here; other events, the grid's
        // included, go to the base class.
        return true;
    }
    return Schermata::eventFilter(oggetto, evento);
}

void EleMovCl::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // Before the first load there are no figures to show, and a minimized window has no bar to
    // update.
    if (!isMinimized() && m_caricata) AggiornaBarraStato();
}

// QDialog routes accept and reject through here, so the closing steps stand in one place. Refusing
// the close returns before any global is touched.
void EleMovCl::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // A screen closed before its load has no client or widths of its own, so it must not overwrite
    // the caller's globals or the stored layout.
    if (!m_caricata) {
        Schermata::done(risultato);
        return;
    }
    // Whichever way the list is left, its caller learns of the saves and the widths are kept.
    gDatiModificati = m_modificato ? 1 : 0;
    gCodCliente = m_clienteSchermo;
    try {
        // Failing to store the widths is reported but does not keep the screen open.
        SalvaLayoutFlex(*Grid1, kChiave, 0);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    }
    Schermata::done(risultato);
}

} // namespace nivaro
