/*
 * Searches the movements by mandate, client, product, causale and date range, and hands the number
 * of the one picked to the caller through gNumMovimento, where 0 means nothing picked. Each box is
 * checked by ControllaCampo when it is left; CercaMovimenti then gathers the boxes through
 * filtro(), runs the engine's query and fills the grid and the status panels. The mandate and name
 * boxes share a pick list that fills them and starts the search by itself. The client filter
 * travels in gCodCliente rather than in the name box, so a name has to be checked or picked before
 * a search can use it. m_corrente, m_inLista and m_inGriglia tell the key handling whether a key
 * belongs to a box, the pick list or the grid.
 */
#include "movements/ChkMov.h"

#include "clients/engine/RicercaNomi.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/CodiciTabelle.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

// The layout is loaded in ImpostaGriglia and saved in esci under this one key; the two must agree
// or saved column widths would not be found again.
const QString kChiaveLayout = QStringLiteral("ChkMov");
// The caption doubles as the button's state: seleziona() compares it with this text to choose its
// direction. The caption given in costruisci must therefore stay identical to it.
const QString kSeleziona = QStringLiteral("&X SELEZIONA");
const QString kRicerca = QStringLiteral("&X RICERCA");
// Twips from the top of the window to the grid. The second line of boxes ends at 540 + 315 = 855,
// so 1000 clears it.
constexpr long kCimaGriglia = 1000;

// One column of the results grid. The table's order is that of the cells in RigaRicerca, which
// CercaMovimenti joins as they come; column 1 must stay the movement number, because
// scegliMovimento reads it from there.
struct Colonna {
    const char *titolo;
    int larghezza; // twips; 0: the mandate's, from its length
    int allineamento;
};
// Alignments as the grid codes them: 9 general, 1 left, 7 right.
const Colonna kColonne[movimenti::kColonneRicerca] = {
    {" PRG", 520, 9},
    {"CODICE", 700, 9},
    {" MANDATO ", 0, 1},
    {"  DATA ", 900, 9},
    {"        RAGIONE SOCIALE", 3800, 9},
    {"PROD", 480, 1},
    {"CAUSALE", 2300, 9},
    {"SEGNO", 150, 9},
    {"IMPORTO", 1600, 7},
    {"INDICE", 1400, 7},
    {" QUOTE", 1100, 7},
    {"  SPESE", 1400, 7},
    {"COMMISSIONI", 1400, 7},
    {" MODALITA'", 2400, 9},
};

// The numbers are those of the boxes in Txt, so ControllaCampo can pass a box's index as its
// fault. 8 and 11, the year boxes, stand for the whole date, since that is where the three parts
// are checked together. An unlisted number gives an empty text.
const char *messaggio(int numero)
{
    switch (numero) {
    case 2:
        return "CLIENTE NON CODIFICATO";
    case 3:
        return "PRODOTTO NON CODIFICATO";
    case 4:
        return "CAUSALE NON CODIFICATA";
    case 6:
        return "GIORNO INIZIALE ERRATO";
    case 7:
        return "MESE INIZIALE ERRATO";
    case 8:
        return "DATA INIZIALE ERRATA";
    case 9:
        return "GIORNO FINALE ERRATO";
    case 10:
        return "MESE FINALE ERRATO";
    case 11:
        return "DATA FINALE ERRATA";
    default:
        return "";
    }
}

// The style hint lets Qt choose another typewriter face where Courier New is not installed.
QFont courier(double punti)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(punti);
    return f;
}

// Trims before converting, because PulisciVideo leaves a single blank in the boxes, not an empty
// text.
long numeroCasella(const QLineEdit *box)
{
    return vb::WholeOrZero<long>(ValoreDouble(ValoreNumerico(vb::Variant(box->text().trimmed()))));
}

} // namespace

ChkMov::ChkMov(QWidget *parent) : Schermata(QStringLiteral("ChkMov"), parent)
{
    // Nothing typed here is work to keep: its boxes choose what the check looks at.
    SoloRicerca(this);
    // Stays 0 until scegliMovimento stores a choice, so a number left by an earlier search cannot
    // pass for a new one.
    gNumMovimento = 0;
    costruisci();
    // The pick list takes every key itself: the shared keys act not, F2 closes it taking nothing.
    const auto lista = [this] { return m_inLista; };
    tastiDelloSchermo().senzaTastiComuni(QStringLiteral("la lista"), lista);
    tastiDelloSchermo().aggiungi(kTastoF2, QStringLiteral("la lista"), lista, [this] { chiudiLista(-1); });
    setWindowTitle(QStringLiteral("RICERCA MOVIMENTI"));
    m_inGriglia = false;
    // Shown again by CercaMovimenti once a search has read some movements.
    CmdR[1]->hide();
    gTipoPeriodo = -99;
    m_ordine = 0;
    m_discendente = false;
    // The widgets must exist by now: this call and PulisciVideo use the grid, the boxes and the
    // list that costruisci makes.
    ImpostaGriglia();
    PulisciVideo();
}

void ChkMov::costruisci()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    impostaDimensioneMinima(10000, 4000);
    const QFont caselle = courier(9.75);
    // At least 1, so that a mandate length not yet set still leaves a box that can be typed in.
    const int lenMandato = std::max<int>(1, gLenMaxMandato);
    const long largoMandato = (lenMandato + 1) * 120;
    // What stands right of the mandate box moves with its width. With a length of 10 the box is 11
    // * 120 = 1320 twips wide, the client label starts at 960 + 1320 + 240 = 2520 and the CmdR[1]
    // button at 2520 + 4680 = 7200.
    const long xCliente = 960 + largoMandato + 240;

    const struct {
        int indice;
        const char *testo;
        long x, y, larghezza;
    } etichette[] = {
        {3, "Mandato", 120, 150, 800},  {1, "Cliente", xCliente, 150, 700}, {2, "Prodotto", 120, 570, 800},
        {4, "Causale", 2280, 570, 700}, {0, "dal", 3720, 570, 300},         {6, "al", 5940, 570, 250},
    };
    for (const auto &e : etichette) {
        Label1[std::size_t(e.indice)] = new QLabel(QString::fromLatin1(e.testo), this);
        Label1[std::size_t(e.indice)]->setObjectName(QStringLiteral("Label1_%1").arg(e.indice));
        forms::placeTwips(*Label1[std::size_t(e.indice)], e.x, e.y, e.larghezza, 285);
    }
    // Entry 0 is a filler that keeps the rows in step with the indexes of Txt, which start at 1.
    // Boxes 6 to 8 are the day, month and year of the first date, 9 to 11 those of the last.
    const struct {
        long x, y, larghezza;
        int lunghezza;
    } caselleTxt[12] = {
        {0, 0, 0, 0},
        {960, 120, largoMandato, lenMandato},
        {xCliente + 720, 120, 3900, 35},
        {960, 540, 1200, 9},
        {3000, 540, 600, 3},
        {0, 0, 900, 9},
        {4020, 540, 400, 2},
        {4440, 540, 400, 2},
        {4860, 540, 650, 4},
        {6200, 540, 400, 2},
        {6620, 540, 400, 2},
        {7040, 540, 650, 4},
    };
    for (int i = 1; i <= 11; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setFont(caselle);
        box->setMaxLength(caselleTxt[i].lunghezza);
        forms::placeTwips(*box, caselleTxt[i].x, caselleTxt[i].y, caselleTxt[i].larghezza, 315);
        Txt[std::size_t(i)] = box;
    }
    // The hidden box keeps the client's code beside the name in Txt[2]. Being invisible it is
    // skipped by CampoSuccessivo and CampoPrecedente, while numeroCasella reads it back whenever
    // gCodCliente must again match what is shown.
    Txt[5]->hide();

    const struct {
        int indice;
        const char *testo;
        long x, y, larghezza;
    } bottoni[] = {
        {2, "&?", 8100, 510, 500},
        {1, "&X SELEZIONA", xCliente + 4680, 90, 1440},
        {0, "&USCITA", 8660, 510, 1180},
    };
    for (const auto &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), this);
        p->setObjectName(QStringLiteral("CmdR%1").arg(b.indice));
        forms::placeTwips(*p, b.x, b.y, b.larghezza, 375);
        CmdR[std::size_t(b.indice)] = p;
    }
    for (int i = 0; i < 2; ++i) {
        auto *p = new QPushButton(QStringLiteral(">"), this);
        p->setObjectName(QStringLiteral("cmdData%1").arg(i));
        SegnaSoloTab(p);
        forms::placeTwips(*p, i == 0 ? 5530 : 7710, 540, 300, 315);
        connect(p, &QPushButton::clicked, this, [this, i] { scegliData(i); });
        cmdData[std::size_t(i)] = p;
    }
    impostaBottoneUscita(CmdR[0]);
    SegnaSenzaControllo(CmdR[0]);
    connect(CmdR[0], &QPushButton::clicked, this, &ChkMov::esci);
    connect(CmdR[1], &QPushButton::clicked, this, &ChkMov::seleziona);
    connect(CmdR[2], &QPushButton::clicked, this, [this] {
        // The check of the box left for this button runs first; a fault there stops the search.
        QApplication::processEvents();
        // SegnalaErrore leaves the fault's number in gParametro. The events just processed may
        // also have closed the screen, hence the second test.
        if (gParametro > 0 || !isVisible()) return;
        CercaMovimenti();
    });

    QWidget *prima = nullptr;
    for (QWidget *w :
         {static_cast<QWidget *>(Txt[1]), static_cast<QWidget *>(Txt[2]), static_cast<QWidget *>(Txt[3]),
          static_cast<QWidget *>(Txt[4]), static_cast<QWidget *>(Txt[5]), static_cast<QWidget *>(Txt[6]),
          static_cast<QWidget *>(Txt[7]), static_cast<QWidget *>(Txt[8]), static_cast<QWidget *>(Txt[9]),
          static_cast<QWidget *>(Txt[10]), static_cast<QWidget *>(Txt[11]), static_cast<QWidget *>(CmdR[2]),
          static_cast<QWidget *>(CmdR[1]), static_cast<QWidget *>(CmdR[0]),
          static_cast<QWidget *>(cmdData[0]), static_cast<QWidget *>(cmdData[1])}) {
        // Qt chains the tab order in pairs, so each widget is tied to the one before it. The
        // search button follows the end year directly, and the two date pickers come last.
        if (prima) setTabOrder(prima, w);
        prima = w;
    }

    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(caselle);
    Lista->hide();
    // The filter is how the screen learns that the list lost the focus and must be hidden.
    Lista->installEventFilter(this);
    // The pick list is the look-up of the mandate and name boxes: it fills them.
    FuoriDalCancello(Lista);
    connect(Lista, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { chiudiLista(Lista->row(item)); });

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(courier(8.25));
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    Grid1->installEventFilter(this);
    connect(Grid1, &grid::TextGrid::headerClicked, this, &ChkMov::intestazione);
    connect(Grid1, &grid::TextGrid::activated, this, [this] { scegliMovimento(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        Pannelli[std::size_t(i)] = new QLabel(StatusBar1);
        Pannelli[std::size_t(i)]->setObjectName(QStringLiteral("Pannello%1").arg(i + 1));
        StatusBar1->addWidget(Pannelli[std::size_t(i)], 1);
    }

    // A known screen width below 10000 twips is raised to 10000, a larger one is taken whole; 9945
    // serves when none is known.
    const long larghezza = gLarghezzaSchermo > 0 ? std::max<long>(10000, long(gLarghezzaSchermo)) : 9945;
    resize(forms::twipsToPixels(larghezza, this), forms::twipsToPixels(6810, this));
}

void ChkMov::ImpostaGriglia()
{
    Grid1->setCols(movimenti::kColonneRicerca);
    // A heading and one blank line, the same shape CercaMovimenti gives to an empty result, so row
    // 1 exists even with nothing found.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    for (int c = 0; c < movimenti::kColonneRicerca; ++c) {
        // With a mandate length of 12 the column is 13 * 100 = 1300 twips wide.
        const int larghezza = kColonne[c].larghezza > 0 ? kColonne[c].larghezza : (gLenMaxMandato + 1) * 100;
        Grid1->setColWidth(c, larghezza);
        Grid1->setColAlignment(c, kColonne[c].allineamento);
        Grid1->setTextMatrix(0, c, QString::fromLatin1(kColonne[c].titolo));
    }
    // Loaded after the default widths are set; the other way round the defaults would overwrite
    // the user's own layout.
    CaricaLayoutFlex(*Grid1, kChiaveLayout, movimenti::kColonneRicerca - 1);

    for (int i = 1; i <= 11; ++i) {
        QLineEdit *box = Txt[std::size_t(i)];
        // Boxes 1 to 5 take text in capitals, 6 to 11 are the date parts and take digits. Look-ups
        // are attached to the first four only.
        CampoTesto *campo = CampoTesto::applica(box, i <= 5 ? Filtro::Maiuscole : Filtro::Cifre);
        // Enter, Up and Down walk the ring of boxes: the screen moves the focus itself.
        campo->impostaInvioAvanza(false);
        if (i <= 4) campo->impostaRicerca([this, i] { RicercaCampo(i); });
        // The result is dropped here; a fault makes itself known through gParametro, which the
        // search button tests.
        campo->impostaControlloUscita([this, i] { ControllaCampo(i); });
        box->installEventFilter(this);
    }
}

// Brings the filters back to their start: no mandate, client, product or causale, and both dates
// on today, so an untouched screen searches a single day.
void ChkMov::PulisciVideo()
{
    gParametro = 0;
    m_corrente = 1;
    for (int i = 1; i <= 11; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    const vb::Date oggi = vb::Today();
    // The base is the day box of each date; month and year are the next two, 6-7-8 and 9-10-11.
    for (int base : {6, 9}) {
        Txt[std::size_t(base)]->setText(TestoGiorno(oggi));
        Txt[std::size_t(base + 1)]->setText(TestoMese(oggi));
        Txt[std::size_t(base + 2)]->setText(TestoAnno(oggi));
    }
    Lista->hide();
    m_inLista = false;
    gCodCliente = 0;
    gCodMandato.clear();
}

// aperta() is asked before the base class handles the event, so that it answers for the time
// before this showing. The focus goes to the mandate box on the first showing only.
void ChkMov::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    vaiA(1);
}

movimenti::FiltroRicerca ChkMov::filtro() const
{
    movimenti::FiltroRicerca f;
    f.tabella = gTabMovimenti;
    f.mandato = Txt[1]->text();
    // Taken from the global, not from the name box. ControllaCampo(2) or chiudiLista must have run
    // since the name changed, or the search would still go by the previous client.
    f.cliente = gCodCliente;
    f.prodotto = Txt[3]->text();
    f.causale = Txt[4]->text();
    // Boxes that form no date do not stop the search: no lower bound, up to today.
    f.dal = movimenti::DataCaselle(Txt[6]->text(), Txt[7]->text(), Txt[8]->text()).value_or(0);
    f.al = movimenti::DataCaselle(Txt[9]->text(), Txt[10]->text(), Txt[11]->text())
               .value_or(long(vb::Today().day()));
    f.colonnaOrdine = m_ordine;
    f.discendente = m_discendente;
    return f;
}

// Runs the query first and touches the grid only afterwards. A failed query goes the same way with
// an empty result, which clears the old lines and totals and hides CmdR[1], so stale movements
// cannot be picked. The message waits until the hourglass is off and the grid is redrawn.
void ChkMov::CercaMovimenti()
{
    ClessidraOn();
    movimenti::RisultatoRicerca r;
    QString errore;
    try {
        r = movimenti::CercaMovimenti(gDbDati, filtro(), gFormatoImporto, MostraAvviso);
    } catch (const vb::Error &e) {
        errore = e.text();
        r = {};
    }
    Grid1->setRedraw(false);
    // Cutting back to two rows drops the previous results; the line that remains is then blanked.
    // The new lines go in below it and it is removed only if there were some: with 3 movements the
    // rows go from 2 to 5 and end at 4, the heading and three lines.
    Grid1->setRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->setTextMatrix(1, c, QString());
    Grid1->setTextMatrix(1, 0, QStringLiteral(" "));
    for (const movimenti::RigaRicerca &riga : r.righe) {
        QStringList celle;
        for (const QString &cella : riga.celle)
            celle << cella;
        Grid1->AddItem(celle.join(QLatin1Char('\t')));
    }
    if (!r.righe.empty()) Grid1->RemoveItem(1);
    Grid1->setRow(1);
    Grid1->setRedraw(true);
    const auto pannelli = movimenti::PannelliRicerca(r.totali);
    // Pannelli has the five labels made in costruisci, so PannelliRicerca must not return more
    // texts than that.
    for (std::size_t i = 0; i < pannelli.size(); ++i)
        Pannelli[i]->setText(pannelli[i]);
    CmdR[1]->setText(kSeleziona);
    CmdR[1]->setVisible(r.totali.letti > 0);
    ClessidraOff();
    // The screen stays as it was, so the filters can be put right.
    if (!errore.isEmpty())
        MostraAvviso({QStringLiteral("RICERCA NON RIUSCITA:\n") + errore, vb::vbOKOnly + vb::vbCritical,
                      TitoloErrore()});
}

// Called by eventFilter when a box really receives the focus. It forgets the earlier choice and
// fault and leaves grid mode, and records the box from which Enter, F4 and the arrows will work.
void ChkMov::entrato(int indice)
{
    // The check of the box just left is queued: it still sees a lookup that was running.
    QTimer::singleShot(0, this, [] { gInRicerca = false; });
    gNumMovimento = 0;
    m_inGriglia = false;
    gParametro = 0;
    m_corrente = indice;
}

// Checks one box and reports a fault through SegnalaErrore. False is also the answer when the
// check does not run, with the pick list open or the screen closing or hidden; gParametro is then
// left as it was. Empty boxes pass, since an empty filter is allowed.
bool ChkMov::ControllaCampo(int indice)
{
    if (m_inLista || m_chiusa || !isVisible()) return false;
    gParametro = 0;
    int errore = 0;
    const QString testo = Txt[std::size_t(indice)]->text().trimmed();
    switch (indice) {
    case 2: {
        // The old code is cleared before the name is looked at, so emptying the name box also
        // removes the client from the filter.
        Txt[5]->clear();
        gCodCliente = 0;
        if (testo.isEmpty()) break;
        gCercaSuChiusi = false;
        int trovati = 0;
        OpzioniCliente opzioni;
        opzioni.ancheChiusi = false;
        const EsitoCliente esito = ClienteDaNome(testo, Txt[5], Txt[2], opzioni, &trovati);
        if (esito == EsitoCliente::NonTrovato) {
            Txt[5]->clear();
            gCodCliente = 0;
            errore = 2;
        } else if (esito == EsitoCliente::Preso) {
            gNomeCliente = Txt[2]->text();
            // A client chosen among several: the search runs at once.
            if (trovati > 1) CercaMovimenti();
        }
        // The client the boxes now show, whom the next search takes.
        if (errore == 0) fissaClienteSchermo(gCodCliente);
        break;
    }
    case 3:
    case 4: {
        QString codice = testo;
        // Numeric codes are filled with zeros to the length used in the tables, four for a product
        // and three for a causale: 12 becomes 0012 or 012. Codes with letters are looked up as
        // typed.
        if (vb::IsNumeric(codice)) {
            codice = ZeriSinistra(vb::Variant(codice), indice == 3 ? 4 : 3);
            Txt[std::size_t(indice)]->setText(codice);
        }
        if (codice.isEmpty()) break;
        try {
            ClessidraOn();
            const auto trovato = CalcolaCodice(
                gDbDati, indice == 3 ? QStringLiteral("TabProdotti") : QStringLiteral("TabCausali"), codice);
            ClessidraOff();
            if (!trovato) errore = indice;
        } catch (const vb::Error &e) {
            // A failed read is shown but errore stays 0: the code was not proved wrong, so the box
            // is not marked as faulty.
            ClessidraOff();
            MostraAvviso({e.text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
        }
        break;
    }
    case 6:
    case 9:
        // Only the range is checked here, and a blank box counts as 0 and passes. A day that its
        // month does not have is caught at the year box: 31 and 2 pass one by one, then the whole
        // date fails with fault 8 or 11.
        if (vb::Val(testo) < 0 || vb::Val(testo) > 31) errore = indice;
        break;
    case 7:
    case 10:
        if (vb::Val(testo) < 0 || vb::Val(testo) > 12) errore = indice;
        break;
    case 8:
    case 11: {
        // The day box of the same date: 8 gives 6, 11 gives 9. Three blank boxes are accepted as
        // no date; as soon as one is filled, the three together must form a date.
        const int g = indice - 2;
        const bool vuote = Txt[std::size_t(g)]->text().trimmed().isEmpty() &&
                           Txt[std::size_t(g + 1)]->text().trimmed().isEmpty() && testo.isEmpty();
        if (!vuote &&
            !movimenti::DataCaselle(Txt[std::size_t(g)]->text(), Txt[std::size_t(g + 1)]->text(), testo))
            errore = indice;
        break;
    }
    default:
        break;
    }
    if (errore > 0) SegnalaErrore(errore);
    return errore == 0;
}

bool ChkMov::analizzaClienteCasella()
{
    // The name is checked as leaving it would (the code box is hidden: only the screen fills it).
    return ControllaCampo(2);
}

void ChkMov::SegnalaErrore(int numero)
{
    gParametro = std::int16_t(numero);
    gMessaggio = QString::fromLatin1(messaggio(numero));
    // A fault of the whole date points at its day box, 8 to box 6 and 11 to box 9, so the date can
    // be typed again from its start. Other faults point at their own box.
    const int casella = numero == 8 ? 6 : (numero == 11 ? 9 : numero);
    erroreCampo(numero, gMessaggio, Txt[std::size_t(casella)]);
}

// The look-up of boxes 1 to 4. Mandate and name load m_lista and show the pick list, which fills
// the boxes later through chiudiLista; product and causale open their own table screens and the
// code chosen there is written into the box at once.
void ChkMov::RicercaCampo(int indice)
{
    m_corrente = indice;
    gCodiceScelto = Txt[std::size_t(indice)]->text().trimmed();
    gDescrizioneScelta.clear();
    // Read again from the hidden box, so the mandates listed are those of the client now shown.
    gCodCliente = std::int32_t(numeroCasella(Txt[5]));
    switch (indice) {
    case 1:
    case 2:
        try {
            ClessidraOn();
            if (indice == 1) {
                m_lista = movimenti::ListaMandati(gDbDati, Txt[1]->text(), gCodCliente, gLenMaxMandato);
            } else {
                std::vector<movimenti::ClienteTrovato> clienti;
                gCercaSuChiusi = false;
                if (!gCodiceScelto.isEmpty()) {
                    const clienti::EsitoRicercaNomi esito =
                        clienti::CercaNomi(gDbDati, gCodiceScelto, false, {});
                    // The name search reports failure in its result instead of throwing; raising
                    // it here sends both kinds of failure through the same message.
                    if (!esito.riuscita) throw vb::RuntimeError{0, esito.errore};
                    for (const clienti::ClienteNome &c : esito.clienti)
                        clienti.push_back({c.codice, c.ragsoc});
                }
                m_lista = movimenti::ListaMandatiCliente(gDbDati, clienti, Txt[1]->text(), gLenMaxMandato);
            }
            ClessidraOff();
        } catch (const vb::Error &e) {
            ClessidraOff();
            // Emptied so that the code below neither sets a mandate nor opens a list left from an
            // earlier look-up.
            m_lista = {};
            MostraAvviso({e.text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
        }
        // The first line's mandate is brought to exactly 21 characters: one of 10 gets 11 blanks,
        // a longer one is cut.
        if (!m_lista.righe.empty())
            gCodMandato =
                m_lista.righe.front().intestatario.mandato.leftJustified(21, QLatin1Char(' '), true);
        if (m_lista.mandati > 0) mostraLista();
        return;
    case 3: {
        // Cleared first, so leaving the product screen without a choice gives an empty code and
        // the box keeps its text.
        gCodiceScelto.clear();
        gDescrizioneScelta.clear();
        gFormChiamante = this;
        MostraModale(Schermo::GesProd, this, [](Schermata &s) { s.setProperty("Azione", 0); });
        break;
    }
    case 4: {
        PassaggioTabella causale;
        causale.tabella = QStringLiteral("TabCausali");
        try {
            ApriTabellaCodici(causale, this, Schermo::GesCaus);
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
        }
        gCodiceScelto = causale.codiceScelto;
        break;
    }
    default:
        return;
    }
    const QString scelto = gCodiceScelto.trimmed();
    if (scelto.isEmpty()) return;
    QLineEdit *box = Txt[std::size_t(indice)];
    box->setText(scelto);
    // A code that fills the box moves on, as typing would.
    AvanzaCampo(box);
}

void ChkMov::mostraLista()
{
    Lista->clear();
    for (const movimenti::RigaLista &r : m_lista.righe)
        Lista->addItem(r.testo);
    const QRect sotto = Txt[1]->geometry();
    Lista->move(sotto.left(), sotto.bottom() + 1);
    altezzaLista();
    // The grid is created after the list and would otherwise be drawn over it.
    Lista->raise();
    Lista->show();
    Lista->setCurrentRow(0);
    // Set before the focus moves: from here on ControllaCampo does nothing and the keys go to the
    // list. The suspended checks cover the box being left, until the end of the method.
    m_inLista = true;
    CampoTesto::SospendiControlli sospesi;
    Lista->setFocus(Qt::OtherFocusReason);
}

// 300 twips a line, plus one line to spare: 5 lines ask for 1800. The height is cut to the room
// left below the list's top, and never goes below zero.
void ChkMov::altezzaLista()
{
    const int voluta = forms::twipsToPixels(300 * (Lista->count() + 1), this);
    const int spazio = std::max(0, height() - Lista->y());
    Lista->resize(forms::twipsToPixels(8040, this), std::min(voluta, spazio));
}

// Closes the pick list and takes the given line. -1, like a row outside m_lista, takes nothing and
// returns to the box the list was opened from; a line taken fills the mandate, name and code boxes
// and goes on to the product.
void ChkMov::chiudiLista(int scelta)
{
    // Only the list's own closing comes here: its focus-out then has nothing left to do.
    m_inLista = false;
    const bool presa = scelta >= 0 && scelta < int(m_lista.righe.size());
    {
        CampoTesto::SospendiControlli sospesi;
        if (presa) {
            // The line's keys come from its data, not from its text.
            const movimenti::Intestatario &r = m_lista.righe[std::size_t(scelta)].intestatario;
            const QString mandato = r.mandato.left(gLenMaxMandato);
            gCodMandato = mandato;
            gCliRagsoc = r.nome;
            gCodCliente = r.cliente;
            Txt[1]->setText(mandato);
            Txt[2]->setText(r.nome.left(35));
            Txt[5]->setText(QString::number(r.cliente));
            fissaClienteSchermo(r.cliente);
        } else {
            // Nothing taken: the client filter is the one the boxes show.
            gCodCliente = std::int32_t(numeroCasella(Txt[5]));
        }
        Txt[std::size_t(presa ? 3 : m_corrente)]->setFocus(Qt::OtherFocusReason);
    }
    Lista->hide();
    // Last, because filtro() reads the boxes and gCodCliente just filled above.
    if (presa) CercaMovimenti();
}

void ChkMov::intestazione(int colonna, Qt::MouseButton tasto)
{
    // A heading's click searches again without leaving the name box.
    if (!clienteConfermato()) return;
    // Columns 1 to 12 sort by themselves; column 0 and the last one, 13, fall back to order 0. The
    // left button sorts upwards, another button downwards, and the choice holds for later searches
    // too.
    m_ordine = colonna >= 1 && colonna <= 12 ? colonna : 0;
    m_discendente = tasto != Qt::LeftButton;
    CercaMovimenti();
}

// Ends the screen with the movement of the current line, on the grid's own activation or on Enter
// in grid mode. A heading line is ignored.
void ChkMov::scegliMovimento()
{
    if (Grid1->Row() < Grid1->FixedRows()) return;
    Grid1->setCol(1);
    // The blank line of an empty result gives 0.
    gNumMovimento = vb::WholeOrZero<std::int32_t>(
        ValoreDouble(ValoreNumerico(vb::Variant(Grid1->TextMatrix(Grid1->Row(), 1).trimmed()))));
    // Set before closing, so that focus changes caused by the closing do not run the box checks.
    m_chiusa = true;
    accept();
}

// Switches between grid and boxes according to the button's caption. m_inGriglia makes Enter pick
// the current movement; going back through vaiA(1) clears it, as entrato does for each box
// entered.
void ChkMov::seleziona()
{
    Lista->hide();
    if (CmdR[1]->text() == kSeleziona) {
        CmdR[1]->setText(kRicerca);
        m_inGriglia = true;
        Grid1->setFocus(Qt::OtherFocusReason);
    } else {
        CmdR[1]->setText(kSeleziona);
        vaiA(1);
    }
}

void ChkMov::esci()
{
    // F2 in the pick list closes the list only.
    if (m_inLista) {
        chiudiLista(-1);
        return;
    }
    Lista->hide();
    try {
        // A layout that cannot be saved is reported, but the screen still closes.
        SalvaLayoutFlex(*Grid1, kChiaveLayout, movimenti::kColonneRicerca - 1);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    }
    gNumMovimento = 0;
    m_chiusa = true;
    accept();
}

void ChkMov::scegliData(int quale)
{
    Lista->hide();
    const int base = quale == 0 ? 6 : 9;
    QLineEdit *g = Txt[std::size_t(base)], *m = Txt[std::size_t(base + 1)], *a = Txt[std::size_t(base + 2)];
    const std::optional<long> attuale = movimenti::DataCaselle(g->text(), m->text(), a->text());
    const vb::Date iniziale = attuale ? vb::Date(double(*attuale)) : vb::Today();
    // Read before the picker opens, so gTipoPeriodoUltimo receives the value from before it even
    // if the picker changes gTipoPeriodo.
    const std::int16_t tipo = gTipoPeriodo;
    const std::optional<vb::Date> scelta = ScegliDataSemplice(iniziale);
    gTipoPeriodoUltimo = tipo;
    // A picker closed without a date leaves the boxes as they were.
    if (scelta) ScriviTripla(g, m, a, *scelta);
}

// Walks the ring backwards: from 1 to 11, and from 6 to 4 because box 5 is hidden. Eleven steps at
// most come back to the start, so the loop ends even when no box can be used, and the start itself
// is returned.
int ChkMov::CampoPrecedente(int da) const
{
    int i = da;
    for (int n = 0; n < 11; ++n) {
        i = i <= 1 ? 11 : i - 1;
        if (Txt[std::size_t(i)]->isVisible() && Txt[std::size_t(i)]->isEnabled()) return i;
    }
    return da;
}

// The same ring forwards: 4 leads to 6, and 11 back to 1.
int ChkMov::CampoSuccessivo(int da) const
{
    int i = da;
    for (int n = 0; n < 11; ++n) {
        i = i >= 11 ? 1 : i + 1;
        if (Txt[std::size_t(i)]->isVisible() && Txt[std::size_t(i)]->isEnabled()) return i;
    }
    return da;
}

void ChkMov::vaiA(int indice)
{
    // Txt[0] is never created, so index 0 must not get through.
    if (indice < 1 || indice > 11) return;
    Txt[std::size_t(indice)]->setFocus(Qt::OtherFocusReason);
}

// Decides by where the user is: the pick list first, then the grid, then the boxes. True means the
// key is used up; false leaves it to the widget, which is how the arrows still move through the
// list and the grid.
bool ChkMov::tastiSchermo(QKeyEvent *, int codiceTasto, int)
{
    if (codiceTasto == 0) return false;
    if (m_inLista && QApplication::focusWidget() == Lista) {
        if (codiceTasto != kTastoInvio) return false;
        chiudiLista(Lista->currentRow());
        return true;
    }
    if (m_inGriglia) {
        if (codiceTasto != kTastoInvio) return false;
        scegliMovimento();
        return true;
    }
    // These keys go from the box entered last as from inside it.
    if (codiceTasto == kTastoF4 || codiceTasto == kTastoInvio || codiceTasto == kTastoGiu ||
        codiceTasto == kTastoSu)
        riprendiCasellaEntrata();
    QWidget *fuoco = QApplication::focusWidget();
    // The search starts at index 1 because Txt[0] is null: with no widget in focus, a null focus
    // would match it and pass for a box.
    const bool casella = std::find(Txt.begin() + 1, Txt.end(), fuoco) != Txt.end();
    switch (codiceTasto) {
    case kTastoF4:
        if (!casella) return false;
        if (CampoTesto *c = CampoTesto::di(Txt[std::size_t(m_corrente)])) c->apriRicerca();
        return true;
    case kTastoInvio:
        // On from the box entered last, from wherever the focus is (a button, the grid): a Tab
        // after the end year, else as Down.
        if (m_corrente == 11 || fuoco == Txt[11]) {
            ProssimoCampoDalFuoco(this, Txt[11]);
            return true;
        }
        vaiA(CampoSuccessivo(m_corrente));
        return true;
    // The arrows too go by the box entered last, wherever the focus is (a button, the grid).
    case kTastoGiu:
        vaiA(CampoSuccessivo(m_corrente));
        return true;
    case kTastoSu:
        vaiA(CampoPrecedente(m_corrente));
        return true;
    default:
        break;
    }
    return false;
}

bool ChkMov::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // A focus change caused by switching windows or by a popup is not a move by the user.
        // Counting it would forget the chosen movement and the pending fault, or close the pick
        // list.
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        for (int i = 1; i <= 11 && mossa; ++i)
            if (oggetto == Txt[std::size_t(i)]) entrato(i);
        // Three rows are the heading and at least two movements.
        if (oggetto == Grid1 && Grid1->Rows() >= 3) CmdR[1]->setText(kRicerca);
    } else if (tipo == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (oggetto == Lista && mossa && m_inLista) {
            // Left some other way than Enter, a double click or F2: nothing is taken.
            m_inLista = false;
            Lista->hide();
            gCodCliente = std::int32_t(numeroCasella(Txt[5]));
        }
        if (oggetto == Grid1 && mossa) {
            CmdR[1]->setText(kSeleziona);
            // The highlight returns to the first line, so the next visit to the grid starts from
            // the top.
            if (Grid1->Rows() > 1) Grid1->setRow(1);
        }
    }
    return Schermata::eventFilter(oggetto, evento);
}

void ChkMov::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // The grid does not exist yet while costruisci is still at work, and a minimized window has no
    // useful size.
    if (isMinimized() || !Grid1) return;
    const int cima = forms::twipsToPixels(kCimaGriglia, this);
    const int barra = forms::twipsToPixels(350, this);
    // The grid takes what is left between the boxes and the status bar: in a window 6810 twips
    // high, about 6810 - 1000 - 350 = 5460. An open pick list is fitted again below, since its
    // room depends on the window's height.
    Grid1->setGeometry(0, cima, std::max(0, width() - forms::twipsToPixels(20, this)),
                       std::max(0, height() - cima - barra));
    StatusBar1->setGeometry(0, height() - barra, width(), barra);
    if (Lista->isVisible()) altezzaLista();
}

} // namespace nivaro
