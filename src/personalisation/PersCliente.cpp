/*
 * Shows one client's holdings over a period: mandates in a grid, totals in a status bar, and a
 * printout of the same cells. A change of client goes through campoValido and then ricalcola,
 * which proposes the start date, extracts the movements into the work table MovPersCli and fills
 * the grid from it, in that order. The boxes, the global gCodCliente and the base class's record
 * of the analysed client must agree, so the methods that change one also bring the others into
 * line. The flag m_aggiornando marks writes made by the code itself, as opposed to the user's
 * typing.
 */
#include "personalisation/PersCliente.h"

#include "common/Date.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "data/Transitorio.h"
#include "personalisation/StampaPatrimonio.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Datario.h"
#include "ui/DatiDigitati.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"
#include "valuation/RicercheValutazione.h"
#include "valuation/SaldoCliente.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace nivaro
{

namespace
{
// Goes both to the search for the first movement date and to the extraction, so that the proposed
// start date and the extracted rows rest on the same type.
constexpr int kTipoEC = 4;
// What a grid cell keeps clear around its text, in pixels.
constexpr int kMargineCella = 6;

// The index is the error number returned by errorCampo, and also the number of the box that gets
// the error. Month 13 in box 4 returns 4 and so picks "MESE INIZIALE ERRATO". Keep the order in
// step with Txt.
const char *const kErrori[] = {"",
                               "CODICE CLIENTE INESISTENTE",
                               "CLIENTE NON CODIFICATO",
                               "GIORNO INIZIALE ERRATO",
                               "MESE INIZIALE ERRATO",
                               "DATA INIZIALE ERRATA",
                               "GIORNO FINALE ERRATO",
                               "MESE FINALE ERRATO",
                               "DATA FINALE ERRATA"};

// errorCampo compares this joined text with "//" to recognise a date whose three boxes are all
// blank.
QString Tripla(const QLineEdit *g, const QLineEdit *m, const QLineEdit *a)
{
    return TestoTripla({g->text(), m->text(), a->text()});
}

// Day/month/year texts as a date; 0 when they do not form one.
double DataDi(const QLineEdit *g, const QLineEdit *m, const QLineEdit *a)
{
    return DataDiTripla({vb::Trim(g->text()), vb::Trim(m->text()), vb::Trim(a->text())});
}

// Blank reads 0; anything that is not a whole number from 0 to `massimo` is wrong (a pasted
// value too, however large).
bool ValoreInIntervallo(const QString &testo, int massimo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return true;
    bool ok = false;
    // toLongLong reports failure on overflow instead of wrapping, so a pasted number of 25 digits
    // is refused just as letters are.
    const long long v = t.toLongLong(&ok);
    return ok && v >= 0 && v <= massimo;
}

} // namespace

PersCliente::PersCliente(QWidget *parent) : Schermata(QStringLiteral("PersCliente"), parent)
{
    // Its own boxes choose the client, the period and the view of his figures: nothing typed
    // there is work to keep (its panels keep theirs).
    SoloRicerca(this);
    setWindowTitle(QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE"));
    impostaPrefissoErrore(QStringLiteral("NIVARO - ERRORE N. "));
    impostaDimensioneMinima(9000, 4000);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);

    // Index 0 is a filler so that the numbers match Txt1 to Txt8: code, name, then day, month and
    // year of the start and of the end.
    const int lunghezze[] = {0, kCifreCodiceCliente, 35, 2, 2, 4, 2, 2, 4};
    for (int i = 1; i <= 8; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lunghezze[i]);
        box->setFont(fisso);
        // Leaves room for two digits beyond the maximum length: a day box of 2 is as wide as
        // "0000".
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lunghezze[i] + 2, QLatin1Char('0'))));
        Txt[std::size_t(i)] = box;
        box->installEventFilter(this);
        CampoTesto *campo = CampoTesto::applica(box, i == 2 ? Filtro::Maiuscole : Filtro::Cifre);
        campo->impostaControlloUscita([this, i] { controllaCampo(i); });
        // textEdited comes from the user's editing and not from setText. The grid is hidden at the
        // first keystroke, so old figures do not stay beside a changed client or period.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (m_aggiornando) return;
            Grid1->hide();
            MsgAspetta->hide();
        });
    }
    Txt[1]->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255,255,128); color: darkblue; }"));
    // F4 or a double click on the code box: the client search; a pick refills as a typed code does.
    CollegaRicercaCliente(this, Txt[1], Txt[2], [this] { ricalcola(); });
    impostaTasti();

    for (int i = 0; i < 2; ++i) {
        cmdData[std::size_t(i)] = new QPushButton(QStringLiteral(">"), this);
        cmdData[std::size_t(i)]->setObjectName(QStringLiteral("cmdData%1").arg(i));
        cmdData[std::size_t(i)]->setFixedWidth(
            cmdData[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral(">>>>")));
        SegnaSenzaControllo(cmdData[std::size_t(i)]);
        SegnaSoloTab(cmdData[std::size_t(i)]);
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { SceltaData(i); });
    }
    const char *titoli[] = {"&USCITA", "&STAMPA"};
    for (int i = 0; i < 2; ++i) {
        CmdRp[std::size_t(i)] = new QPushButton(QString::fromLatin1(titoli[i]), this);
        CmdRp[std::size_t(i)]->setObjectName(QStringLiteral("CmdRp%1").arg(i));
        SegnaSenzaControllo(CmdRp[std::size_t(i)]);
    }
    impostaBottoneUscita(CmdRp[0]);
    connect(CmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdRp[1], &QPushButton::clicked, this, &PersCliente::StampaPatrimonio);

    Check1 = new QCheckBox(QStringLiteral("marriage"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // clicked, unlike toggled, is not sent when code changes the tick, so only the user's own
    // action starts a recalculation.
    connect(Check1, &QCheckBox::clicked, this, [this] { ricalcola(); });

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(fisso);
    Grid1->setCols(12);
    // Row 0 holds the captions and row 1 stays empty, so the mandates start at row 2.
    // RiempiGriglia and doppioClickGriglia both count on this.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    for (int c = 0; c < 12; ++c)
        Grid1->setTextMatrix(0, c, TitoliPatrimonio()[std::size_t(c)]);
    AdattaColonne();
    // The activation handler below uses only the row, so the x of the last press is kept for it to
    // work out the column.
    connect(Grid1, &grid::TextGrid::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int) { m_xMouse = x; });
    connect(Grid1, &grid::TextGrid::activated, this, [this](int riga, int) { doppioClickGriglia(riga); });

    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont grassetto = MsgAspetta->font();
    grassetto.setBold(true);
    grassetto.setItalic(true);
    grassetto.setPointSize(12);
    MsgAspetta->setFont(grassetto);
    MsgAspetta->setAlignment(Qt::AlignCenter);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        Pannelli[std::size_t(i)] = new QLabel(StatusBar1);
        Pannelli[std::size_t(i)]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        StatusBar1->addWidget(Pannelli[std::size_t(i)], 1);
    }

    auto *righe = new QVBoxLayout(this);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addWidget(Txt[1]);
    cliente->addWidget(Txt[2]);
    cliente->addStretch(1);
    cliente->addWidget(CmdRp[1]);
    cliente->addWidget(CmdRp[0]);
    righe->addLayout(cliente);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Dal "), this));
    for (int i = 3; i <= 5; ++i)
        periodo->addWidget(Txt[std::size_t(i)]);
    periodo->addWidget(cmdData[0]);
    periodo->addSpacing(forms::twipsToPixels(300, this));
    periodo->addWidget(new QLabel(QStringLiteral("al "), this));
    for (int i = 6; i <= 8; ++i)
        periodo->addWidget(Txt[std::size_t(i)]);
    periodo->addWidget(cmdData[1]);
    periodo->addSpacing(forms::twipsToPixels(300, this));
    periodo->addWidget(Check1);
    periodo->addStretch(1);
    righe->addLayout(periodo);
    righe->addWidget(MsgAspetta);
    righe->addWidget(Grid1, 1);
    righe->addStretch(0);
    righe->addWidget(StatusBar1);
}

// Measures each column over all rows, captions included, and takes the larger of that and its
// preset width. It must run again after the cells change, as RiempiGriglia does.
void PersCliente::AdattaColonne()
{
    // The fixed-pitch font shows "PRG", "GP", nine-digit mandates and the product's 27 characters
    // wider than their widths in twips: a column never gets narrower than what it shows.
    const QFontMetrics metriche(Grid1->font());
    for (int c = 0; c < 12; ++c) {
        int testo = 0;
        for (int r = 0; r < Grid1->Rows(); ++r)
            testo = std::max(testo, metriche.horizontalAdvance(vb::RTrim(Grid1->TextMatrix(r, c))));
        // Column widths are in twips while text is measured in pixels. At 96 dots per inch a text
        // of 100 pixels plus the margin of 6 becomes 106 x 15 = 1590 twips; rounding up avoids
        // losing a fraction.
        const int larghezza = static_cast<int>(std::ceil(forms::pixelsToTwips(testo + kMargineCella, Grid1)));
        Grid1->setColWidth(c, std::max(LarghezzePatrimonio()[std::size_t(c)], larghezza));
    }
}

// The table name is a global, so it is set at every show, whereas carica empties the boxes and
// therefore runs at the first show only.
void PersCliente::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    massimizza();
    gTabMovTemp = QStringLiteral("MovPersCli");
    if (m_caricata) return;
    m_caricata = true;
    carica();
}

// Puts the screen in its starting state with no client. The boxes get a single space, which the
// readers trim to blank, and m_aggiornando stays up until the period has been written.
void PersCliente::carica()
{
    gTabMovTemp = QStringLiteral("MovPersCli");
    CmdRp[1]->hide();
    Grid1->hide();
    MsgAspetta->hide();
    gParametro = 0;
    m_campoAttivo = 1;
    m_aggiornando = true;
    for (int i = 1; i <= 8; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    gCodMandato.clear();
    gTipoPeriodo = gTipoPeriodoUltimo;
    gAnnoPeriodo = gAnnoRendimento;
    gDataScelta = Oggi();
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 1, long(Oggi().day()));
    m_aggiornando = false;
    Txt[1]->setFocus();
}

// 0 stands for no client, and the callers test for it before they extract or show anything.
std::int32_t PersCliente::codiceBox() const
{
    return vb::ValOrZero<std::int32_t>(vb::Trim(Txt[1]->text()));
}

// Turns the six date boxes into m_dataIniziale and m_dataFinale, repairing what cannot be read.
// With a blank start and 31/02/2024 as the end, the period runs from 1 January 1900 to today; the
// start boxes are blanked and the end boxes show today's date, so the screen matches what is
// extracted.
void PersCliente::LeggiPeriodo()
{
    m_aggiornando = true;
    const double dal = DataDi(Txt[3], Txt[4], Txt[5]);
    if (dal > 0) {
        m_dataIniziale = long(dal);
    } else {
        m_dataIniziale = long(vb::DateSerial(1900, 1, 1).day());
        for (int i = 3; i <= 5; ++i)
            Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    }
    const double al = DataDi(Txt[6], Txt[7], Txt[8]);
    if (al > 0) {
        m_dataFinale = long(al);
    } else {
        const vb::Date oggi = Oggi();
        m_dataFinale = long(oggi.day());
        ScriviTripla(Txt[6], Txt[7], Txt[8], oggi);
    }
    m_aggiornando = false;
}

// Proposes the client's first movement date as the start, unless a period type has been chosen,
// whose dates must stay. It relies on gCodCliente already being set by the check of the client
// box.
void PersCliente::ImpostaDataIniziale()
{
    if (gCodCliente == 0 || gTipoPeriodo > 0) return;
    gMarriage = Check1->isChecked();
    const vb::Date primo = DataMovimentiCliente(kTipoEC, false);
    m_aggiornando = true;
    ScriviTripla(Txt[3], Txt[4], Txt[5], primo);
    m_aggiornando = false;
}

// Fills the work table for the client and period in the boxes. It leaves the waiting label
// showing, so a caller must go on to RiempiGriglia, which hides it.
void PersCliente::EstraiMovimenti()
{
    if (codiceBox() == 0) return;
    Grid1->hide();
    MsgAspetta->show();
    QApplication::processEvents();
    LeggiPeriodo();
    gCodCliente = codiceBox();
    gTabMovTemp = QStringLiteral("MovPersCli");
    // A positive result ends the extraction here, before the client's balance at the start date is
    // worked out.
    if (CreaTransitorio(1, Check1->isChecked() ? 1 : 0, m_dataIniziale, m_dataFinale, MostraAvviso, kTipoEC) >
        0)
        return;
    std::uint8_t tipo = kTuttiITipiEC;
    SaldoCliente(Check1->isChecked(), static_cast<std::int32_t>(m_dataIniziale), 4, tipo, MostraAvviso);
}

// Rebuilds the grid, the cached cells and the totals from the work table, without extracting
// again. Each way out records the client on screen through fissaClienteSchermo, with 0 when there
// is none to show; identita says which client row the figures belong to.
void PersCliente::RiempiGriglia(long long identita)
{
    Grid1->hide();
    CmdRp[1]->hide();
    // Emptied before anything can fail: StampaPatrimonio does nothing while m_celle is empty, so a
    // failed read leaves no old cells to print.
    m_celle.clear();
    if (codiceBox() == 0) {
        fissaClienteSchermo(0);
        return;
    }
    // Drops the previous mandates and keeps just the captions and the empty row, to which the new
    // rows are appended.
    Grid1->setRows(2);
    MsgAspetta->show();
    QApplication::processEvents();

    Patrimonio p;
    try {
        const std::vector<MovimentoPatrimonio> movimenti =
            LeggiMovimentiPatrimonio(gDbWork, QStringLiteral("MovPersCli"), gCodCliente);
        RicercheValutazione ricerche(gDbDati, gDecimali, CambioDi(gParametri));
        const std::int32_t oggi = static_cast<std::int32_t>(Oggi().day());
        FontiPatrimonio fonti;
        fonti.codEuro = gCodEuro;
        // Both lookups use today's date, not the end of the chosen period. They hold references to
        // ricerche and oggi, so fonti must not outlive this block; p is complete before it ends.
        fonti.indiceOggi = [&](const QString &prodotto) { return ricerche.indice(prodotto, oggi); };
        fonti.cambioOggi = [&](const QString &moneta) { return ricerche.cambio(moneta, oggi); };
        p = CalcolaPatrimonio(movimenti, fonti);
    } catch (const dao::Error &e) {
        MsgAspetta->hide();
        fissaClienteSchermo(0);
        forms::MsgBox(e.text(), forms::vbOKOnly + forms::vbCritical);
        return;
    }
    // A client without movements leaves nothing of the previous client's figures behind.
    m_patrimonio = p;
    m_celle.clear();
    // Redrawing stays off while rows are added and columns resized, and must be turned on again
    // below.
    Grid1->setRedraw(false);
    for (const RigaPatrimonio &r : p.righe) {
        m_celle.push_back(CellePatrimonio(r, gFormatoImporto));
        // Rows() is the index of the row about to be added: with 2 rows present the first mandate
        // goes to row 2 and the count becomes 3.
        const int riga = Grid1->Rows();
        Grid1->setRows(riga + 1);
        for (int c = 0; c < 12; ++c)
            Grid1->setTextMatrix(riga, c, m_celle.back()[std::size_t(c)]);
    }
    AdattaColonne();
    if (!p.righe.empty()) {
        // The first mandate is the current row, not the empty row under the captions.
        Grid1->setRow(2);
        Grid1->setRowSel(2);
    }
    Grid1->setRedraw(true);
    // A client with no mandates gets neither grid nor print button, while the status bar still
    // shows his count of 0.
    if (!p.righe.empty()) {
        CmdRp[1]->show();
        Grid1->show();
    }
    scriviStato();
    MsgAspetta->hide();
    fissaClienteSchermo(codiceBox(), QString(), identita);
}

// Writes the totals held in m_patrimonio, so that member has to be replaced before this is called.
void PersCliente::scriviStato()
{
    const Patrimonio &p = m_patrimonio;
    Pannelli[0]->setText(QStringLiteral("Mand.  ") + QString::number(p.righe.size()));
    Pannelli[1]->setText(QStringLiteral("Tot.iniz.  ") + FormatoTotale(p.totIniziale));
    Pannelli[2]->setText(QStringLiteral("Tot.inv.  ") + FormatoTotale(p.totInvestito));
    Pannelli[3]->setText(QStringLiteral("Tot.att.  ") + FormatoTotale(p.totAttuale));
    Pannelli[4]->setText(QStringLiteral("Utile  ") + FormatoTotale(p.utile()));
}

// Prints from the cells and totals cached by RiempiGriglia, with no new read of the database, so
// the paper repeats the grid's text.
void PersCliente::StampaPatrimonio()
{
    gParametro = 0;
    if (m_celle.empty()) return;
    DatiStampaPatrimonio d;
    d.codice = Txt[1]->text();
    d.nome = Txt[2]->text();
    d.celle = m_celle;
    // One amount for each row, in the order of d.celle, since both come from the same list of
    // mandates.
    for (const RigaPatrimonio &r : m_patrimonio.righe)
        d.importiAttuali.push_back(ImportoIntero(r.importoAttuale));
    d.totIniziale = m_patrimonio.totIniziale;
    d.totInvestito = m_patrimonio.totInvestito;
    d.totAttuale = m_patrimonio.totAttuale;
    StampaRoutine(RoutinePatrimonio(d), this);
}

// Opens the calendar on the date in the boxes, or on today when they form none. Index 0 serves
// boxes 3 to 5 and index 1 boxes 6 to 8. The choice comes back through the globals gDataScelta and
// gPeriodoCambiato.
void PersCliente::SceltaData(int indice)
{
    const int base = indice == 0 ? 3 : 6;
    const double preset =
        DataDi(Txt[std::size_t(base)], Txt[std::size_t(base + 1)], Txt[std::size_t(base + 2)]);
    const vb::Date prima = preset > 0 ? vb::Date(preset) : Oggi();
    gDataScelta = prima;
    gPeriodoCambiato = false;
    Datario::istanza().mostra();
    // A negative serial means that no date was chosen; the boxes and figures stay as they were.
    if (gDataScelta.serial() < 0) return;
    m_aggiornando = true;
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], indice, 0);
    m_aggiornando = false;
    // Picking the same day again with the same period costs no extraction. ricalcola is not used
    // here because its first step could replace the start date just chosen with the first movement
    // date.
    if (gDataScelta.day() != prima.day() || gPeriodoCambiato) {
        EstraiMovimenti();
        RiempiGriglia();
    }
}

// Checks one box and returns 0 or an error number equal to the number of the box at fault. For the
// two client boxes it also loads the client and fills in the other box.
int PersCliente::errorCampo(int n)
{
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    switch (n) {
    case 1:
        // Cleared first because the lookup reports through this global: if it is still 0 after
        // LeggiTestataCliente, the code does not exist. A blank code is accepted and means no
        // client.
        gCodCliente = 0;
        if (!testo.isEmpty() && vb::IsNumeric(testo)) {
            LeggiTestataCliente(vb::ValOrZero<std::int32_t>(testo));
            if (gCodCliente == 0) return 1;
            Txt[2]->setText(gCliRagsoc.text().left(35).leftJustified(35, QLatin1Char(' ')));
        }
        return 0;
    case 2: {
        gCodCliente = 0;
        if (testo.isEmpty()) return 0;
        int trovati = 0;
        const EsitoCliente esito = ClienteDaNome(testo, Txt[1], Txt[2], {}, &trovati);
        if (esito == EsitoCliente::NonTrovato) return 2;
        // Several names matched and none was picked: the focus returns to the name, and no error
        // is reported.
        if (esito == EsitoCliente::NonScelto) {
            Txt[2]->setFocus();
            return 0;
        }
        if (esito == EsitoCliente::Preso) Txt[2]->setText(trovati == 1 ? gCliRagsoc.text() : gNomeCliente);
        return 0;
    }
    case 3:
    case 6:
        // The day is checked without regard to the month, so 31 passes here even for February; the
        // year box judges the whole date.
        return ValoreInIntervallo(testo, 31) ? 0 : n;
    case 4:
    case 7:
        return ValoreInIntervallo(testo, 12) ? 0 : n;
    default: {
        // Only the year boxes get here, so base is the day box: 5 gives 3 and 8 gives 6. For
        // 31/02/2024 the day and month pass on their own, but the three form no date and box 5
        // returns 5. Three blank boxes are accepted, since LeggiPeriodo supplies a date for them.
        const int base = n - 2;
        const QString t =
            Tripla(Txt[std::size_t(base)], Txt[std::size_t(base + 1)], Txt[std::size_t(base + 2)]);
        if (t == QLatin1String("//")) return 0;
        return DataDi(Txt[std::size_t(base)], Txt[std::size_t(base + 1)], Txt[std::size_t(base + 2)]) > 0 ? 0
                                                                                                          : n;
    }
    }
}

// Runs when a box is left. It stands aside while gParametro is positive or a client search is
// open.
void PersCliente::controllaCampo(int n)
{
    if (gParametro > 0 || gInRicerca) return;
    // Boxes that still show the client of the figures (the gate analysed him already).
    if (n <= 2 && codiceBox() > 0 && CaselleMostranoCliente(*this)) return;
    // Read before campoValido, which may rewrite the client boxes while looking the client up.
    const QString prima = CampoTesto::di(Txt[std::size_t(n)])->valorePrecedente();
    if (!campoValido(n)) return;
    // Only a changed client box starts a new calculation; leaving a date box does no more than
    // check it.
    if ((n == 1 || n == 2) && vb::Trim(Txt[std::size_t(n)]->text()) != prima) ricalcola();
}

// Runs errorCampo with m_aggiornando raised, because the lookup writes into the boxes, and reports
// an error on the box it names. A name search closed without a pick counts as valid.
bool PersCliente::campoValido(int n)
{
    m_aggiornando = true;
    gParametro = 0;
    const int errore = errorCampo(n);
    m_aggiornando = false;
    if (errore <= 0) return true;
    gParametro = 0;
    erroreCampo(errore, QString::fromLatin1(kErrori[errore]), Txt[std::size_t(errore)]);
    return false;
}

// The order matters: the start date must be in the boxes before EstraiMovimenti reads them, and
// the work table must be filled before RiempiGriglia reads it.
void PersCliente::ricalcola()
{
    ImpostaDataIniziale();
    EstraiMovimenti();
    RiempiGriglia();
}

void PersCliente::clienteCancellato()
{
    // Nothing of the analysed client stays to act on: his boxes, his figures, the print's.
    m_aggiornando = true;
    // With the code box empty, RiempiGriglia below takes its path for no client: it drops the
    // cells, hides the print button and records client 0. That path does not touch the status bar,
    // hence the separate call to scriviStato.
    Txt[1]->clear();
    Txt[2]->clear();
    m_aggiornando = false;
    gCodCliente = 0;
    m_patrimonio = Patrimonio();
    scriviStato();
    RiempiGriglia();
}

// Returns false when the client in the boxes is not accepted, in which case the earlier figures
// are not recalculated.
bool PersCliente::analizzaClienteCasella()
{
    // The box that changed is checked as leaving it would: the name when only the name differs.
    const ClienteSchermo &c = clienteSchermo();
    const int n = CasellaClienteCambiata(Txt[1], Txt[2], c);
    if (!campoValido(n)) return false;
    ricalcola();
    return true;
}

// Steps back from box to box, wrapping from 1 to 8 and passing over disabled ones. Eight steps at
// most bring it round to where it began, so the loop ends even if every box is disabled.
void PersCliente::campoPrecedente()
{
    for (int i = 0; i < 8; ++i) {
        m_campoAttivo = m_campoAttivo == 1 ? 8 : m_campoAttivo - 1;
        if (Txt[std::size_t(m_campoAttivo)]->isEnabled()) break;
    }
}

// The mirror of campoPrecedente: with boxes 4 and 5 disabled, 3 leads to 6, and 8 leads to 1.
void PersCliente::campoSuccessivo()
{
    for (int i = 0; i < 8; ++i) {
        m_campoAttivo = m_campoAttivo == 8 ? 1 : m_campoAttivo + 1;
        if (Txt[std::size_t(m_campoAttivo)]->isEnabled()) break;
    }
}

void PersCliente::vaiAlCampo()
{
    if (Txt[std::size_t(m_campoAttivo)]->isEnabled()) Txt[std::size_t(m_campoAttivo)]->setFocus();
}

// Only notes which box received the focus and lets the event through. The number is kept when the
// focus moves to the grid or a button, so the arrow keys carry on from the last box used.
bool PersCliente::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn)
        for (int i = 1; i <= 8; ++i)
            if (oggetto == Txt[std::size_t(i)]) m_campoAttivo = i;
    return Schermata::eventFilter(oggetto, evento);
}

void PersCliente::impostaTasti()
{
    // Whatever has the focus, the grid included: by the box that has, or last had, the focus.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString sempre = QStringLiteral("sempre");
    t.aggiungi(kTastoHome, sempre, {}, [this] { Txt[1]->setFocus(); });
    // In a box too (its own Enter is Tab, which would land on a button past the locked dates): as
    // Tab from the focused control after the last box, else as Down.
    t.aggiungi(
        kTastoInvio, QStringLiteral("l'ultima casella"), [this] { return m_campoAttivo == 8; },
        [this] { ProssimoCampoDalFuoco(this, Txt[8]); });
    t.aggiungi(kTastoInvio, QStringLiteral("un'altra casella"), {}, [this] {
        campoSuccessivo();
        vaiAlCampo();
    });
    t.aggiungi(kTastoGiu, sempre, {}, [this] {
        campoSuccessivo();
        vaiAlCampo();
    });
    t.aggiungi(kTastoSu, sempre, {}, [this] {
        campoPrecedente();
        vaiAlCampo();
    });
    // Acts on the last active box even when the focus is in the grid.
    t.aggiungi(kTastoF4, sempre, {}, [this] {
        if (CampoTesto *campo = CampoTesto::di(Txt[std::size_t(m_campoAttivo)])) campo->apriRicerca();
    });
}

// Opens the movements of the mandate in column 1 or the product's screen from column 3; the other
// columns do nothing. Rows 0 and 1 are the captions and the empty row, so they are ignored.
void PersCliente::doppioClickGriglia(int riga)
{
    if (riga < 2) return;
    const int colonna = Grid1->columnHit(m_xMouse).col;
    if (colonna == 1) {
        Grid1->setCol(1);
        gCodMandato = vb::Trim(Grid1->TextMatrix(riga, 1));
        if (!vb::IsNumeric(vb::Trim(Txt[1]->text()))) return;
        gCodCliente = codiceBox();
        // Zeroed before the modal screen opens and read after it closes, so a value other than 0
        // can only come from an entry changed in between.
        gDatiModificati = 0;
        // The screen's own table and period: an entry saved up to its end is copied where the list
        // and the screen's figures read.
        gTabMovTemp = QStringLiteral("MovPersCli");
        gDataDal = std::int32_t(m_dataIniziale);
        gDataAl = std::int32_t(m_dataFinale);
        MostraModale(Schermo::EleMovCl, this);
        if (gDatiModificati == 0) return;
        gDatiModificati = 0;
        // The row analysed, not whoever holds the code now: a client another operator deleted
        // meanwhile (his code perhaps given to another) is said once, and the screen holds no client.
        const ClienteSchermo analizzato = clienteSchermo();
        if (!rigaClienteRimasta()) return;
        // Refills without a new extraction. The identity goes along only if the box still shows
        // the analysed code: with 120 analysed and 120 in the box it is kept, with 130 in the box
        // 0 is passed.
        RiempiGriglia(analizzato.codice == codiceBox() ? analizzato.identita : 0);
    } else if (colonna == 3) {
        Grid1->setCol(3);
        // The product code is the first four characters of the cell; a blank or non-numeric one
        // opens nothing.
        const QString codice = vb::Trim(Grid1->TextMatrix(riga, 3).left(4));
        if (codice.isEmpty() || !vb::IsNumeric(codice)) return;
        gCodProdotto = Grid1->TextMatrix(riga, 3).left(4);
        MostraModale(Schermo::EleCMProdotto, this);
    }
}

} // namespace nivaro
