/*
 * Turns the two dates and the ticks into one request for the fee engine, then shows the rows that
 * stand in PrtCorpo of the work database. A build checks the dates, runs the engine, writes the
 * totals and reopens the grid through the sort, so a new sort recalculates nothing. The print
 * reuses the same selection with the current sort text. With a current client the list builds
 * itself when the window is activated; without one it waits for a button or a tick, and a row can
 * open its client. Two flags keep message boxes and repaints from starting a second build.
 */
#include "analyses/EleMFee.h"

#include "analyses/engine/ElencoFee.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "reports/EsportaExcel.h"
#include "reports/RoutineStampa.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace nivaro
{

namespace
{

const QString kTitolo = QStringLiteral("TOTALE MANAGEMENT-FEE E % SULLE SPESE");
// The text stops at ORDER BY, so whoever uses it must append a sort. Its 17 columns are matched by
// position with the INSERT of StampaElencoFee: adding or moving one here needs the same change
// there.
const QString kSelezione = QStringLiteral(
    "SELECT CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CCampo9, CCampo10, "
    "CNumero1, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7, CNumero8 FROM PrtCorpo ORDER BY ");
// Amounts show two decimals and percentages four, since a fee percentage is often a small fraction
// of one per cent.
const QString kFormatoTotale = QStringLiteral("#,###,###,##0.00");
const QString kFormatoPercentuale = QStringLiteral("#,###,##0.0000");

// The sort key of each of the first eight columns: the figures sort by their numbers.
const std::array<const char *, 8> kChiaviOrdine = {"CCampo1",  "CCampo2",  "CNumero3", "CNumero4",
                                                   "CNumero5", "CNumero6", "CNumero7", "CNumero8"};

// These indexes are positions in the table of colonne(), and kChiaviOrdine follows the same order;
// a column moved there must be moved here and in the sort keys too.
constexpr int kColonnaMandato = 1;
constexpr int kPrimaColonnaCifre = 2;
// The number columns (client code and the figures as numbers) are there for the sort and the row
// click; the list shows their texts.
constexpr int kPrimaColonnaNascosta = 8;

// Builds the grid's columns from one table: eight visible texts, then seven hidden numbers. The
// position of a column is its identity for the sort, the widths and the alignment.
std::vector<grid::GridColumn> colonne()
{
    struct Colonna {
        const char *titolo;
        const char *campo;
        int larghezza;
    };
    const Colonna c[] = {
        {" NOMINATIVO", "CCampo1", 4320}, {" MANDATO", "CCampo2", 1100},
        {"SALDO", "CCampo3", 1370},       {"%", "CCampo4", 850},
        {"Man. FEE", "CCampo5", 1220},    {"% COMM.", "CCampo6", 1215},
        {"% 2", "CCampo7", 850},          {"Man. FEE 2", "CCampo8", 1215},
        {"CLIENTE", "CNumero1", 900},     {"Saldo", "CNumero3", 1200},
        {"%1", "CNumero4", 800},          {"M. Fee 1", "CNumero5", 1200},
        {"spese", "CNumero6", 1200},      {"% 2", "CNumero7", 800},
        {"M. Fee 2", "CNumero8", 1200},
    };
    std::vector<grid::GridColumn> v;
    for (int i = 0; i < int(std::size(c)); ++i) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(c[i].titolo);
        g.field = QString::fromLatin1(c[i].campo);
        g.width = c[i].larghezza;
        // Columns 2 to 7 hold figures already formatted as text, so they have to be aligned to the
        // right explicitly; name and mandate keep the default.
        if (i >= kPrimaColonnaCifre && i < kPrimaColonnaNascosta)
            g.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
        // A hidden column still belongs to the model, which lets SituazioneRiga read CNumero1 from
        // a row although the user does not see it.
        g.visible = i < kPrimaColonnaNascosta;
        v.push_back(g);
    }
    return v;
}

// The name column's caption follows the grouping of the last build.
class ModelloFee : public grid::DataGridModel
{
  public:
    using grid::DataGridModel::DataGridModel;
    QString primaColonna = QStringLiteral(" NOMINATIVO");
    // Replaces just the displayed caption of column 0; other roles and sections go to the base
    // model, so their captions still come from colonne().
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return primaColonna;
        return grid::DataGridModel::headerData(section, orientation, role);
    }
    void impostaPrimaColonna(const QString &titolo)
    {
        primaColonna = titolo;
        // A view keeps showing the old caption until it is told of the change, so the signal must
        // follow the assignment.
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
};

QLabel *etichettaTotale(QWidget *genitore, const char *nome)
{
    auto *l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Box);
    // The white Window colour set below is painted only when the label fills its own background.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    l->setPalette(p);
    return l;
}

} // namespace

// Ends with carica(), which sets ticks and dates, hides buttons and opens the model, so the
// controls and m_modello must exist before that call.
EleMFee::EleMFee(QWidget *genitore) : Schermata(QStringLiteral("EleMFee"), genitore)
{
    setWindowTitle(kTitolo);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    impostaDimensioneMinima(9780, 4300);
    // A list that saves nothing: its period and choices only say what it shows.
    SoloRicerca(this);

    lbDal = new QLabel(QStringLiteral("Dal"), this);
    Dal = new CampoData(this);
    Dal->setObjectName(QStringLiteral("Dal"));
    lbAl = new QLabel(QStringLiteral("al "), this);
    lbAl->setObjectName(QStringLiteral("lbAl"));
    Al = new CampoData(this);
    Al->setObjectName(QStringLiteral("Al"));
    const QFont courier(QStringLiteral("Courier New"), 10);
    for (CampoData *c : {Dal, Al}) {
        c->impostaPeriodo(true);
        QFont f = c->cmdData()->font();
        f.setBold(true);
        c->cmdData()->setFont(f);
    }
    // Index 0 stays null so that the indexes are the box numbers 1 to 6: day, month and year of
    // the from-date, then of the to-date. Loops over this array must start from 1.
    Txt = {nullptr, Dal->giorno(), Dal->mese(), Dal->anno(), Al->giorno(), Al->mese(), Al->anno()};
    for (int i = 1; i <= 6; ++i) {
        QLineEdit *box = Txt[std::size_t(i)];
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setFont(courier);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, Qt::white);
        if (i > 3) p.setColor(QPalette::Text, QColor(0, 0, 0x40));
        box->setPalette(p);
        // The filter records which date box had the focus last; Enter and the arrows start from
        // that number.
        box->installEventFilter(this);
    }

    cmdAggiorna = new QPushButton(QStringLiteral("&AGGIORNA"), this);
    cmdUscita = new QPushButton(QStringLiteral("&USCITA"), this);
    cmdTipoElenco = new QPushButton(QStringLiteral("&TIPO ELENCO"), this);
    cmdStampa = new QPushButton(QStringLiteral("&STAMPA"), this);
    cmdExcel = new QToolButton(this);
    cmdExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdExcel->setToolTip(QStringLiteral("Esporta nel foglio elettronico"));
    cmdAggiorna->setObjectName(QStringLiteral("cmdAggiorna"));
    cmdUscita->setObjectName(QStringLiteral("cmdUscita"));
    cmdTipoElenco->setObjectName(QStringLiteral("cmdTipoElenco"));
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    // In a dialog a push button is auto-default and would take Enter as a click; here Enter moves
    // between the date boxes.
    for (QPushButton *b : {cmdAggiorna, cmdUscita, cmdTipoElenco, cmdStampa})
        b->setAutoDefault(false);
    impostaBottoneUscita(cmdUscita);

    Chiusi = new QCheckBox(QStringLiteral("Chiusi"), this);
    Chiusi->setObjectName(QStringLiteral("Chiusi"));
    Chiusi->setToolTip(QStringLiteral("Anche mandati chiusi"));
    // The tick is not shown, but it still counts: carica() sets it from gMostraChiusi and each
    // build passes it to the engine.
    Chiusi->hide();
    PerProdotto = new QCheckBox(QStringLiteral("Per  prodotto"), this);
    PerProdotto->setObjectName(QStringLiteral("PerProdotto"));
    EsponiMandati = new QCheckBox(QStringLiteral("Esponi Mandati"), this);
    EsponiMandati->setObjectName(QStringLiteral("EsponiMandati"));
    EsponiMandati->setToolTip(QStringLiteral("Esponi in dettaglio i mandati"));

    pctTotali = new QWidget(this);
    pctTotali->setObjectName(QStringLiteral("pctTotali"));
    auto *totali = new QLabel(QStringLiteral("Totali"), pctTotali);
    QFont grassetto(QStringLiteral("MS Sans Serif"), 10);
    grassetto.setBold(true);
    totali->setFont(grassetto);
    QPalette blu = totali->palette();
    blu.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    totali->setPalette(blu);
    forms::placeTwips(*totali, 0, 45, 735, 285);
    const char *nomi[] = {"lbTotValore", "lbPerc1", "lbTotFee1", "lbTotComm", "lbPerc2", "lbTotFee2"};
    // Under the grid columns of the same figures (the percentages a little wider than designed, so
    // that four decimals show).
    const int sinistre[] = {735, 2105, 2955, 4175, 5390, 6240};
    // Each box starts where the one before ends: 735 + 1370 = 2105, 2105 + 850 = 2955, and so on
    // to 6240 + 1215 = 7455, the width disponi() gives the panel. A changed width moves the boxes
    // after it.
    const int larghezze[] = {1370, 850, 1220, 1215, 850, 1215};
    for (std::size_t i = 0; i < lbTotale.size(); ++i) {
        lbTotale[i] = etichettaTotale(pctTotali, nomi[i]);
        forms::placeTwips(*lbTotale[i], sinistre[i], 0, larghezze[i], 330);
    }

    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // CaricaElencoFee casts m_modello back to ModelloFee without a check, so the model created
    // here must stay of that type.
    m_modello = new ModelloFee(colonne(), this);
    TDBGrid1->setModel(m_modello);

    connect(cmdAggiorna, &QPushButton::clicked, this, &EleMFee::CaricaElencoFee);
    connect(cmdUscita, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdTipoElenco, &QPushButton::clicked, this, &EleMFee::TipoElenco);
    connect(cmdStampa, &QPushButton::clicked, this, &EleMFee::StampaElencoFee);
    connect(cmdExcel, &QToolButton::clicked, this, &EleMFee::EsportaFoglio);
    // The clicked signal comes from the user and not from setChecked, so the ticks that carica()
    // sets start no build.
    for (QCheckBox *c : {PerProdotto, EsponiMandati})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (!m_inCaricamento) CaricaElencoFee();
        });
    connect(Dal, &CampoData::richiestaCalendario, this, [this] { ScegliData(0); });
    connect(Al, &CampoData::richiestaCalendario, this, [this] { ScegliData(1); });
    connect(TDBGrid1, &grid::DataGrid::headerClicked, this, &EleMFee::ClickIntestazione);
    connect(TDBGrid1, &grid::DataGrid::activated, this, [this](int riga, int) { SituazioneRiga(riga); });

    impostaTasti();
    carica();
}

EleMFee::~EleMFee() = default;

// Sets the opening state: commission percentage, sort, ticks, period, size and title. It builds no
// list itself; with a current client the first activation of the window does.
void EleMFee::carica()
{
    // Read once per opening and kept, so that the preparation below and the later builds work with
    // the same percentage.
    m_percCommissioni = vb::SingleOrZero(
        NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("PercCommissioni"))));
    try {
        PreparaElencoFee(gDbDati, m_percCommissioni);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
    m_direzione = 1;
    m_colonna = 0;
    // Zero is neither of the two directions (1 ascending, 2 descending), so before the first sort
    // a header click always differs from the applied one and is carried out.
    m_direzioneApplicata = 0;
    m_colonnaApplicata = 0;
    cmdStampa->hide();
    cmdExcel->hide();
    m_inCaricamento = true;
    const long altezzaPiena = AreaDisponibileTwips(this).height();
    m_nomeCliente = RileggiTestataCliente(gCodCliente);
    // The choice made here lasts as long as the screen: m_senzaCliente later decides whether an
    // activation builds the list and whether a row can be opened.
    if (gCodCliente <= 0) {
        m_senzaCliente = true;
        PerProdotto->setChecked(false);
        EsponiMandati->setChecked(false);
        // Without a client the window takes the available height less 600 twips, but at least
        // 4300: 9000 available gives 8400, 4500 available gives 4300.
        resize(width(), forms::twipsToPixels(std::max(4300L, altezzaPiena - 600), this));
    } else {
        m_senzaCliente = false;
        Dal->impostaData(vb::Date(double(gDataDal)));
        Al->impostaData(vb::Date(double(gDataAl)));
        PerProdotto->setChecked(true);
        EsponiMandati->setChecked(true);
        resize(width(), forms::twipsToPixels(4200, this));
    }
    Chiusi->setChecked(gMostraChiusi != 0);
    m_inCaricamento = false;
    m_ordinamento = QStringLiteral("CCampo1, CCampo2");
    apriVisualizzazione(QStringLiteral("SELECT * FROM PrtCorpo"));
    impostaTitolo();
    resize(forms::twipsToPixels(11640, this), height());
}

// Composed afresh from kTitolo at each call, so the text chosen in TipoElenco replaces the old one
// instead of being added to it. The client's name is padded to 35 characters; a longer one is not
// cut.
void EleMFee::impostaTitolo()
{
    QString titolo = kTitolo + QStringLiteral("  -  ") + gTipoEC[12];
    if (!m_nomeCliente.trimmed().isEmpty())
        titolo +=
            QStringLiteral("     (") + m_nomeCliente.leftJustified(35, QLatin1Char(' ')) + QLatin1Char(')');
    setWindowTitle(titolo);
}

// Reopens the model on another query. An error is shown here and not passed on, so the callers go
// on with their next step.
void EleMFee::apriVisualizzazione(const QString &sql)
{
    try {
        m_modello->open({gDbWork, sql, {}, {}, {}, {}});
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
    }
}

int EleMFee::righeElenco() const
{
    // The result is read to its end before the count, because the caller decides from it whether
    // there is something to print.
    m_modello->fetchAll();
    return m_modello->rowCount();
}

void EleMFee::CaricaElencoFee()
{
    // The engine's progress call processes events, and a window activation among them would come
    // back here through event() while PrtCorpo is being filled.
    if (m_inCostruzione) return;
    // An impossible date (31/02) is said, never read as "no date": the list would start from day 0.
    for (CampoData *campo : {Dal, Al}) {
        // Three blank parts are accepted and become 0 in the request; as soon as one part is
        // filled the three must make a real day. So a blank date passes, while 31/02 or a day
        // without month and year stops the build at that box.
        const TriplaData t = campo->tripla();
        if ((vb::Trim(t.giorno) + vb::Trim(t.mese) + vb::Trim(t.anno)).isEmpty() || GiornoDiTripla(t))
            continue;
        // Must be set before the box opens: closing it activates the window, and event() would
        // start the same build, find the same date and show the message again.
        m_saltaAttivazione = true;
        forms::MsgBox(campo == Dal ? QStringLiteral("DATA INIZIALE ERRATA")
                                   : QStringLiteral("DATA FINALE ERRATA"),
                      forms::vbExclamation, kTitolo);
        campo->giorno()->setFocus();
        return;
    }
    // From here on each way out has to lower this flag and switch the hourglass off; a flag left
    // up would make later builds return at once.
    m_inCostruzione = true;
    ClessidraOn();
    RichiestaFee r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabMovimenti = gTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : gTabMovimenti;
    r.parametri = gParametri;
    r.dal = GiornoDiTripla(Dal->tripla()).value_or(0);
    r.al = GiornoDiTripla(Al->tripla()).value_or(0);
    // The product grouping wins when both ticks are set, as carica() sets them for a current
    // client. The mandate tick is still passed on its own below, so the engine receives both
    // choices.
    r.raggruppamento = PerProdotto->isChecked()     ? RaggruppamentoFee::PerProdotto
                       : EsponiMandati->isChecked() ? RaggruppamentoFee::PerMandato
                                                    : RaggruppamentoFee::PerCliente;
    r.esponiMandati = EsponiMandati->isChecked();
    r.chiusi = Chiusi->isChecked();
    r.tipoEC = gTipoEC[12];
    // A negative code counts as no client, as in carica(): -1 becomes 0.
    r.cliente = std::max<std::int32_t>(0, gCodCliente);
    r.percCommissioni = m_percCommissioni;
    r.oggi = std::int32_t(Oggi().serial());
    // The screen repaints during a long build; what the user does waits for its end.
    r.avanzamento = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    // The namespace is needed: inside the class the plain name finds the method, which hides the
    // engine's function of the same name.
    const EsitoFee esito = nivaro::CaricaElencoFee(r);
    // Leaves before the totals, captions and sort are touched. The hourglass and the build flag
    // are released first because the message box is modal and returns only when the user closes
    // it.
    if (!esito.riuscito) {
        ClessidraOff();
        m_inCostruzione = false;
        m_saltaAttivazione = true;
        forms::MsgBox(QStringLiteral("ERRORE %1 NELLA PREPARAZIONE DELL'ELENCO\n%2")
                          .arg(esito.numeroErrore)
                          .arg(esito.testoErrore),
                      forms::vbCritical, kTitolo);
        return;
    }
    gCodMandato = esito.ultimoMandato;
    gCodProdotto = esito.ultimoProdotto;
    larghezzeColonne(110);
    // The caption follows the tick the request was made with, so it changes only after a
    // successful build.
    static_cast<ModelloFee *>(m_modello)->impostaPrimaColonna(
        PerProdotto->isChecked() ? QStringLiteral("PRODOTTO") : QStringLiteral("NOMINATIVO"));
    mostraTotali(esito.totaleValore, esito.totaleFee1, esito.totaleCommissioni, esito.totaleFee2);
    // Sorting is also what reopens the model on the rows just written, so it has to come before
    // the rows are counted for the buttons.
    OrdinaElencoFee();
    const bool righe = righeElenco() > 0;
    cmdStampa->setVisible(righe);
    cmdExcel->setVisible(righe);
    ClessidraOff();
    m_inCostruzione = false;
}

// The percentages come from the totals themselves and not from an average of the rows: fee 1 of
// 1,500 on a value of 200,000 gives 1500 * 100 / 200000 = 0.75, shown with four decimals.
void EleMFee::mostraTotali(double valore, double fee1, double commissione, double fee2)
{
    lbTotale[0]->setText(vb::Format(valore, kFormatoTotale));
    lbTotale[3]->setText(vb::Format(commissione, kFormatoTotale));
    lbTotale[2]->setText(vb::Format(fee1, kFormatoTotale));
    lbTotale[5]->setText(vb::Format(fee2, kFormatoTotale));
    // With a total value of zero there is nothing to divide by, so the percentage box is left
    // empty while the amounts are still shown.
    lbTotale[1]->setText(valore != 0 ? vb::Format(fee1 * 100 / valore, kFormatoPercentuale) : QString());
    lbTotale[4]->setText(valore != 0 ? vb::Format(fee2 * 100 / valore, kFormatoPercentuale) : QString());
}

// Gives the name column what the other visible columns leave. With the designed widths the figures
// take 6720, plus 250 makes 6970; a grid of 11620 twips leaves 4650. A mandate column of 1100 then
// comes out of that share and the name keeps 3550.
void EleMFee::larghezzeColonne(int moltiplicatoreMandato)
{
    long somma = 250;
    for (int c = kPrimaColonnaCifre; c < TDBGrid1->columnCount(); ++c)
        if (TDBGrid1->columnVisible(c)) somma += TDBGrid1->columnWidth(c);
    const long griglia = long(forms::pixelsToTwips(TDBGrid1->width(), this));
    // The share does not go below 4320, the designed width of the name column; in a narrower grid
    // the columns together are wider than the grid.
    const long prima = std::max(griglia - somma, 4320L);
    if (EsponiMandati->isChecked()) {
        const int mandato = int(gLenMaxMandato) * moltiplicatoreMandato;
        TDBGrid1->setColumnWidth(kColonnaMandato, mandato);
        TDBGrid1->setColumnWidth(0, int(prima - mandato));
        TDBGrid1->setColumnVisible(kColonnaMandato, true);
    } else {
        TDBGrid1->setColumnVisible(kColonnaMandato, false);
        TDBGrid1->setColumnWidth(0, int(prima));
    }
}

// Remembers the sort as applied, then reopens the query with name and mandate as tie-breaks in the
// same direction. Column 2 descending gives "CNumero3 DESC, CCampo1 DESC, CCampo2 DESC", so rows
// of equal value keep a fixed order.
void EleMFee::OrdinaElencoFee()
{
    m_colonnaApplicata = m_colonna;
    m_direzioneApplicata = m_direzione;
    const QString direzione = m_direzione == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // A column outside the eight sort keys leaves the previous sort text in place, which avoids
    // reading past the array.
    if (m_colonna >= 0 && m_colonna < int(kChiaviOrdine.size()))
        m_ordinamento = QLatin1String(kChiaviOrdine[std::size_t(m_colonna)]) + direzione;
    m_query = kSelezione + m_ordinamento;
    apriVisualizzazione(m_query + QStringLiteral(", CCampo1") + direzione + QStringLiteral(", CCampo2") +
                        direzione);
}

void EleMFee::ClickIntestazione(int colonna, Qt::MouseButton bottone)
{
    m_direzione = bottone == Qt::LeftButton ? 1 : 2;
    m_colonna = colonna;
    // Compared with the sort applied last and not with the previous click, so repeating the same
    // click does not query again.
    if (m_direzione != m_direzioneApplicata || m_colonna != m_colonnaApplicata) OrdinaElencoFee();
}

void EleMFee::StampaElencoFee()
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta")};
    r.modo = ModoRiempimento::Sql;
    // The display's own rows in its order, without the tie-breaks.
    const QString sql = QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, "
                                       "TCampo6, TCampo7, TCampo8, TCampo9, TCampo10, TNumero1, TNumero3, "
                                       "TNumero4, TNumero5, TNumero6, TNumero7, TNumero8) ") +
                        kSelezione + m_ordinamento;
    // The totals as the panel shows them: a mandate of several holders counts once there.
    dao::Params totali;
    // Taken in the index order of lbTotale, which is the order of PCampo1 to PCampo6 in the INSERT
    // below. An empty percentage is passed as an empty text.
    for (QLabel *l : lbTotale)
        totali.push_back(l->text());
    r.tabelle << QStringLiteral("PrtPiede");
    // The statement and the totals are captured by value, so the filling does not depend on these
    // local variables or on later changes to the labels.
    r.riempi = [sql, totali](TemporaneiStampa &st) {
        st.db().execute(sql, {}, true);
        st.db().execute(
            QStringLiteral("INSERT INTO PrtPiede (PCampo1, PCampo2, PCampo3, PCampo4, PCampo5, PCampo6) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            totali, true);
    };
    r.chiave = QStringLiteral("EleMFee");
    StampaRoutine(r, this);
}

void EleMFee::EsportaFoglio()
{
    EsportaExcel(*TDBGrid1, QStringLiteral("ManagFee"));
}

// gParametro carries the request in and the answer out: 12, the index used in gTipoEC, goes in,
// and zero or less on return leaves title and list as they are. It is cleared after the rebuild.
void EleMFee::TipoElenco()
{
    gParametro = 12;
    const std::unique_ptr<Schermata> schermo(Schermi().crea(Schermo::GesTipEC, this));
    forms::ShowModal(*schermo);
    if (gParametro <= 0) return;
    impostaTitolo();
    CaricaElencoFee();
    gParametro = 0;
}

void EleMFee::SituazioneRiga(int riga)
{
    // Opens nothing when the list is for one client, when a client is already current, or when the
    // row is outside the model.
    if (!m_senzaCliente || gCodCliente > 0 || riga < 0 || riga >= m_modello->rowCount()) return;
    const std::int32_t cliente =
        std::int32_t(ValoreNumerico(m_modello->field(riga, QStringLiteral("CNumero1"))).toLong());
    // A row without a client number has no situation to open.
    if (cliente == 0) return;
    PassaggioSitCliente p;
    p.cliente = cliente;
    p.dataDal = GiornoDiTripla(Dal->tripla()).value_or(0);
    p.dataAl = GiornoDiTripla(Al->tripla()).value_or(0);
    // The situation extracts the row's client itself: nothing of his is in a work table yet.
    p.provenienza = 0;
    ApriSitCliente(p, this);
    QApplication::processEvents();
    // Back to no client: a code left here would make the next row return at the first test and the
    // next build list that client alone.
    gCodCliente = 0;
    if (p.datiModificati != 0) CaricaElencoFee();
}

void EleMFee::ScegliData(int lato)
{
    gTipoPeriodo = kDataSemplice;
    CampoData *campo = lato == 0 ? Dal : Al;
    const double data = campo->data();
    // The calendar starts from the date in the boxes, or from today when they give none. A
    // negative date on return means nothing was picked, and the boxes stay untouched.
    gDataScelta = data > 0 ? vb::Date(data) : Oggi();
    Datario::istanza().mostra();
    if (m_senzaCliente) gTipoPeriodoUltimo = gTipoPeriodo;
    if (gDataScelta.serial() < 0) return;
    ImpostaPeriodo(Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], lato, 0);
}

bool EleMFee::event(QEvent *evento)
{
    // The base class handles the event first. With a current client each activation then builds
    // the list again, so it follows changes made in other windows; m_saltaAttivazione cancels one
    // activation and is used up by it.
    const bool r = Schermata::event(evento);
    if (evento->type() == QEvent::WindowActivate && !m_senzaCliente) {
        if (m_saltaAttivazione)
            m_saltaAttivazione = false;
        else
            CaricaElencoFee();
    }
    return r;
}

// Only takes note of the date box entered and passes the event on, so the boxes behave as usual.
bool EleMFee::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 6; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                m_casellaData = i;
                gParametro = 0;
            }
    }
    return Schermata::eventFilter(oggetto, evento);
}

void EleMFee::impostaTasti()
{
    // From the date boxes, whatever has the focus: a button, a tick, the grid.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString stato = QStringLiteral("sempre");
    const auto avanti = [this] {
        // Goes round the six boxes: 3 gives 4, 6 gives 1, and the initial 0 gives 1, so the first
        // Enter lands on the day of the from-date.
        m_casellaData = m_casellaData % 6 + 1;
        Txt[std::size_t(m_casellaData)]->setFocus();
    };
    t.aggiungi(kTastoInvio, stato, {}, avanti);
    t.aggiungi(kTastoGiu, stato, {}, avanti);
    t.aggiungi(kTastoSu, stato, {}, [this] {
        // Before any date box had the focus there is none to go back to.
        if (m_casellaData == 0) return;
        m_casellaData = m_casellaData == 1 ? 6 : m_casellaData - 1;
        Txt[std::size_t(m_casellaData)]->setFocus();
    });
}

// Places the controls from the current window size. Print and export keep their room in the top
// row even while hidden, so nothing shifts when they appear.
void EleMFee::disponi()
{
    const auto pos = [this](QWidget *w, int sinistra, int alto, int larghezza, int altezza) {
        forms::placeTwips(*w, sinistra, alto, larghezza, altezza);
    };
    // The top row in the designed order, each control as wide as its text needs.
    int x = forms::twipsToPixels(45, this);
    const int y = forms::twipsToPixels(45, this);
    const int alto = forms::twipsToPixels(330, this);
    for (QWidget *w : std::initializer_list<QWidget *>{lbDal, Dal, lbAl, Al, cmdAggiorna, cmdUscita,
                                                       cmdTipoElenco, cmdStampa, cmdExcel}) {
        // Buttons and labels get at least 300 twips; the two date fields are given exactly the
        // width they ask for.
        const int largo =
            std::max(w->sizeHint().width(), w == Dal || w == Al ? 0 : forms::twipsToPixels(300, this));
        w->setGeometry(x, y, largo, alto);
        x += largo + forms::twipsToPixels(30, this);
    }
    pos(Chiusi, 9765, 90, 900, 255);
    pos(PerProdotto, 20, 495, 1700, 255);
    pos(EsponiMandati, 1755, 495, 1750, 255);
    const long larghezza = long(forms::pixelsToTwips(width(), this));
    const long altezza = long(forms::pixelsToTwips(height(), this));
    // Kept 240 twips from the right edge: a window of 11640 puts the panel at 3945. The lower
    // limit of 3570 keeps it clear of the mandate tick, which ends at 1755 + 1750 = 3505.
    pos(pctTotali, int(std::max(larghezza - 7455 - 240, 3570L)), 450, 7455, 330);
    pos(TDBGrid1, 0, 825, int(std::max(0L, larghezza - 20)), int(std::max(0L, altezza - 825 - 20)));
}

void EleMFee::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    if (isMinimized()) return;
    // The grid must have its new size before the columns are shared out, because larghezzeColonne
    // measures it.
    disponi();
    larghezzeColonne(120);
}

} // namespace nivaro
