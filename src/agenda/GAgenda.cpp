/*
 * Builds the planner window and keeps its two grids, one day by half-hours and one week by
 * weekdays, filled from the work database. The date boxes hold the shown day: a move writes it
 * there through ImpostaGiorno, then AggiornaAgenda reads it back, works out the week's first day,
 * redoes the headings and refills the grid of the current view. The grids draw from matrices kept
 * here, so a refill loads the matrix first and then refreshes its model. gDataScelta is the base
 * day the scroll bar counts from, and m_inCaricamento keeps changes made by the code from being
 * taken as the user's. Closing goes through done, which gives back a held row, the saved globals
 * and the settings.
 */
#include "agenda/GAgenda.h"

#include "agenda/engine/GrigliaAgenda.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Numbers.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/GiornoSettimana.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace nivaro
{

namespace
{

const QString kSezione = QStringLiteral("AGENDA");
// Stands in gTipoPeriodo while the planner is open; done puts back the value found at opening.
constexpr std::int16_t kTipoPeriodoAgenda = -99;
const QColor kGrigioChiaro = ColoreVb(16119285);
const QColor kInSpostamento = QColor(192, 224, 192); // an appointment held for a move

// The time cells in bands: light green for the hours whose last digit is even.
QColor FasciaOraria(const QString &ora)
{
    // Looks at the second character, the last digit of a two-digit hour: "08:30" gives 8 and is
    // green, "09:00" gives 9 and is white, "10:00" gives 0 and is green. A text shorter than two
    // characters, or with no digit there, stays white.
    return ora.size() > 1 && ora[1].isDigit() && ora[1].digitValue() % 2 == 0 ? QColor(192, 255, 192)
                                                                              : QColor(Qt::white);
}

// The last argument is both a switch and a limit: 0 makes the column read-only, 100 makes it
// editable with at most 100 characters.
grid::GridColumn colonna(const char *titolo, int larghezza, bool visibile = true, int modificabile = 0)
{
    grid::GridColumn c;
    // The note and the reason are edited in place, up to their stored lengths.
    c.editable = modificabile > 0;
    c.maxLength = modificabile;
    c.caption = QString::fromLatin1(titolo);
    c.width = larghezza;
    c.visible = visibile;
    c.alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    return c;
}

// The order must match the Gio column indexes, since the matrix, the cell styles and the splits
// address columns by number. The hidden COLORE column still matters: the style callback takes the
// row's text colour from it.
std::vector<grid::GridColumn> colonneGiorno()
{
    return {colonna("ORA", 800),
            colonna("", 600),
            colonna("NOMINATIVO", 2800),
            colonna("INTERV", 800),
            colonna("NOTE", 3400, true, 100),
            colonna("", 300),
            colonna("MOTIVO", 2400, true, 50),
            colonna("CODICE", 1100, false),
            colonna("COLORE", 900, false),
            colonna("prg", 500, false),
            colonna("DOCUMENTO", 2400)};
}

// Column 0 is the hour and 1 to 7 are the days from Monday, so a column number less one is the
// distance in days from m_inizioSettimana. The captions given here show only until
// IntestaSettimana supplies titles.
std::vector<grid::GridColumn> colonneSettimana()
{
    std::vector<grid::GridColumn> c{colonna("ORA", 800)};
    for (const char *g : {"LUNEDI'", "MARTEDI'", "MERCOLEDI'", "GIOVEDI'", "VENERDI'", "SABATO", "DOMENICA"})
        c.push_back(colonna(g, 1700));
    c.push_back(colonna("prg", 500, false));
    return c;
}

// The week grid's model: the day columns are captioned with the days of the week shown.
class ModelloSettimana : public grid::ArrayGridModel
{
  public:
    using grid::ArrayGridModel::ArrayGridModel;
    // The shown column counts from 1, like the day sections. Both the texts and the red heading
    // depend on these values, so one signal over sections 1 to 7 has the whole row of day headings
    // drawn again.
    void impostaTitoli(const std::array<QString, 7> &titoli, int colonnaMostrata)
    {
        m_titoli = titoli;
        m_colonnaMostrata = colonnaMostrata;
        emit headerDataChanged(Qt::Horizontal, 1, 7);
    }
    // A day whose title is still empty falls through to the base class and gets its fixed caption;
    // so do the hour column, the hidden column and the roles not handled here.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 1 && section <= 7 &&
            !m_titoli[std::size_t(section - 1)].isEmpty())
            return m_titoli[std::size_t(section - 1)];
        // The shown day's heading in dark red, the others in dark blue.
        if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && section >= 1 && section <= 7)
            return section == m_colonnaMostrata ? QColor(192, 0, 0) : QColor(0, 0, 128);
        return grid::ArrayGridModel::headerData(section, orientation, role);
    }

  private:
    std::array<QString, 7> m_titoli;
    // 0 matches no day section, so no heading is red before the first call of impostaTitoli.
    int m_colonnaMostrata = 0;
};

void mostraErrore(const vb::Error &e)
{
    forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.text(), forms::vbCritical,
                  QStringLiteral("ERRORE"));
}

} // namespace

void MostraErroreScrittura(const EsitoScrittura &esito)
{
    // A code typed and not in the book is refused as its box refuses it.
    if (esito.numero == kCodiceNonCodificato)
        forms::MsgBox(esito.testo, forms::vbCritical + forms::vbOKOnly, QStringLiteral("ERRORE"));
    else
        mostraErrore(vb::Error(esito.numero, esito.testo));
}

GAgenda::GAgenda(QWidget *parent) : Schermata(QStringLiteral("GAgenda"), parent)
{
    setWindowTitle(QStringLiteral("Gestione degli Appuntamenti ai Clienti"));
    // Its own boxes, checks and lists choose the period and what is listed: nothing to keep
    // there. The appointment's panel keeps what is typed on it.
    SoloRicerca(this);
    impostaDimensioneMinima(9640, 6480);
    // Saved before anything below can change them. done restores both, but only when the table was
    // opened, because gTipoPeriodo is replaced only after that point.
    m_tipoPeriodoSalvato = gTipoPeriodo;
    m_codClienteSalvato = gCodCliente;
    costruisci();
    // The widgets already exist here, so the window can still be shown and resized after a
    // failure; showEvent then closes it. gParametro is left at 9 instead of the 0 set on success.
    if (!m_archivio.apri(gDbVisite, nivaro::MostraAvviso)) {
        gParametro = 9;
        return;
    }
    gDatiModificati = 0;
    gTipoPeriodo = kTipoPeriodoAgenda;
    gParametro = 0;
    // The button names the view it leads to, so "&DAY" means the week is shown. It has to be set
    // before AggiornaAgenda, which picks the grid to fill from this caption.
    cmdWekDay->setText(QStringLiteral("&DAY"));
    CaricaLayoutTdb(*tdbgAgenda, QStringLiteral("tdbgAgenda"), 1);
    // The scroll bar starts at 0, so its base day must be the same day the boxes are given on the
    // next line.
    gDataScelta = vb::Date(static_cast<double>(gDataDal));
    ImpostaGiorno(gDataDal);
    // Must come before AggiornaAgenda: it sets the week-end tick from the settings, and the week's
    // column widths depend on that tick.
    caricaListe();
    PulisciAppuntamento();
    AggiornaAgenda();
    // Only the week grid has been filled so far; the day grid stays empty until cambiaVista fills
    // it.
    tdbgAgenda->hide();
    tdbgWeek->show();
    chkWeekEnd->show();
}

GAgenda::~GAgenda() = default;

void GAgenda::costruisci()
{
    // With CustomizeWindowHint the default title bar hints are dropped, so the title, the close
    // box and the minimize and maximize buttons are each asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(forms::twipsToPixels(20, this), forms::twipsToPixels(40, this),
                                forms::twipsToPixels(20, this), forms::twipsToPixels(20, this));
    auto *barra = new QHBoxLayout;
    // Tight enough for the whole bar, USCITA included, to fit a 1024-pixel screen.
    barra->setSpacing(forms::twipsToPixels(45, this));
    dataMostrata = new CampoData(this);
    dataMostrata->setObjectName(QStringLiteral("dataMostrata"));
    dataMostrata->giorno()->setObjectName(QStringLiteral("Txt1"));
    dataMostrata->mese()->setObjectName(QStringLiteral("Txt2"));
    dataMostrata->anno()->setObjectName(QStringLiteral("Txt3"));
    dataMostrata->impostaPeriodo(true); // ">" is handled here: it also resets the scroll bar
    barra->addWidget(dataMostrata);
    Label1 = new QLabel(QStringLiteral("Giorno"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(forms::twipsToPixels(1100, this));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    Label1->setFont(grassetto);
    barra->addWidget(Label1);
    cmdOggi = new QPushButton(QStringLiteral("&OGGI"), this);
    cmdOggi->setObjectName(QStringLiteral("cmdOggi"));
    barra->addWidget(cmdOggi);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // The value is a distance in days from gDataScelta, not from the day shown: with the 10th as
    // base, 7 shows the 17th and -3 the 7th. A page step moves a week.
    HScroll1->setRange(-30, 30);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(7);
    // Narrow enough for the whole bar to fit a 1024-pixel screen.
    HScroll1->setMinimumWidth(forms::twipsToPixels(600, this));
    barra->addWidget(HScroll1);
    cmbDate = new QComboBox(this);
    cmbDate->setObjectName(QStringLiteral("cmbDate"));
    cmbDate->setMinimumWidth(forms::twipsToPixels(1100, this));
    barra->addWidget(cmbDate);
    cmdWekDay = new QPushButton(QStringLiteral("&WEEK"), this);
    cmdWekDay->setObjectName(QStringLiteral("cmdWekDay"));
    barra->addWidget(cmdWekDay);
    chkWeekEnd = new QCheckBox(QStringLiteral("Esponi Sabato e Domenica"), this);
    chkWeekEnd->setObjectName(QStringLiteral("chkWeekEnd"));
    barra->addWidget(chkWeekEnd);
    cmbOre = new QComboBox(this);
    cmbOre->setObjectName(QStringLiteral("cmbOre"));
    barra->addWidget(cmbOre);
    lbModo = new QLabel(QStringLiteral("Sposta"), this);
    lbModo->setObjectName(QStringLiteral("lbModo"));
    lbModo->hide();
    barra->addWidget(lbModo);
    lbCut = new QLabel(this);
    lbCut->setObjectName(QStringLiteral("lbCut"));
    lbCut->hide();
    // A long appointment text must not widen the window.
    lbCut->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    barra->addWidget(lbCut, 1);
    barra->addStretch(1);
    cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setToolTip(QStringLiteral("Esporta la griglia"));
    barra->addWidget(cmdExcel);
    cmdBase[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    cmdBase[0]->setObjectName(QStringLiteral("cmdBase0"));
    barra->addWidget(cmdBase[0]);
    colonna->addLayout(barra);
    // Creates tdbgAgenda and tdbgWeek, so it has to run before they are put in the layout and
    // before the filters and tab order below use them.
    costruisciGriglie();
    colonna->addWidget(tdbgAgenda, 1);
    colonna->addWidget(tdbgWeek, 1);
    impostaBottoneUscita(cmdBase[0]);

    cmbStato = new QComboBox(this);
    cmbStato->setObjectName(QStringLiteral("cmbStato"));
    cbDurata = new QComboBox(this);
    cbDurata->setObjectName(QStringLiteral("cbDurata"));
    cmbAllarm = new QComboBox(this);
    cmbAllarm->setObjectName(QStringLiteral("cmbAllarm"));
    costruisciPannello();
    costruisciRiquadri(barra);
    costruisciSuggerimenti();
    costruisciInterventi();
    // The arrows walk the planner's cells; Tab goes from the hours into the days and from there on
    // to the screen's other controls.
    for (grid::DataGrid *g : {tdbgAgenda, tdbgWeek, tdbgExtra[0], tdbgExtra[1]})
        if (g && g->splitCount() > 0) g->splitView(g->splitCount() - 1)->setTabKeyNavigation(false);

    // reject leads to done, where the question on typed work, the release of a held row and the
    // saving of the settings take place.
    connect(cmdBase[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdWekDay, &QPushButton::clicked, this, &GAgenda::cambiaVista);
    connect(cmdOggi, &QPushButton::clicked, this, &GAgenda::oggi);
    // valueChanged fires for changes made by code too, which is why the places that reset the bar
    // to 0 raise m_inCaricamento around it.
    connect(HScroll1, &QScrollBar::valueChanged, this, &GAgenda::scorri);
    // activated, like clicked on the week-end box below, is raised by the user's choice and not by
    // setCurrentIndex or setChecked, so filling the lists does not move the planner.
    connect(cmbDate, &QComboBox::activated, this, &GAgenda::dataScelta);
    connect(chkWeekEnd, &QCheckBox::clicked, this, &GAgenda::weekEnd);
    connect(cmdExcel, &QPushButton::clicked, this, &GAgenda::esporta);
    connect(dataMostrata, &CampoData::richiestaCalendario, this, &GAgenda::scegliData);
    // Each box passes itself along, so dataLasciata can ask that very box whether its text was
    // changed.
    for (QLineEdit *box : {dataMostrata->giorno(), dataMostrata->mese(), dataMostrata->anno()})
        CampoTesto::applica(box)->impostaControlloUscita([this, box] { dataLasciata(box); });
    cmbDate->installEventFilter(this);
    for (grid::DataGrid *griglia : {tdbgAgenda, tdbgWeek})
        for (int i = 0; i < griglia->splitCount(); ++i) {
            // Two filters for each split: Qt delivers mouse events to the viewport and key presses
            // to the view itself, and eventFilter tells them apart by the object.
            griglia->splitView(i)->viewport()->installEventFilter(this);
            griglia->splitView(i)->installEventFilter(this);
        }
    // From the date, Tab (and a full year, past ">") goes into the appointments of the view shown;
    // the hours are reached from there with the arrows.
    QWidget::setTabOrder(dataMostrata->cmdData(), tdbgAgenda->splitView(1));
    QWidget::setTabOrder(tdbgAgenda->splitView(1), tdbgWeek->splitView(1));
    QWidget::setTabOrder(tdbgWeek->splitView(1), cmdOggi);
    for (grid::DataGrid *griglia : {tdbgAgenda, tdbgWeek})
        griglia->splitView(0)->setFocusPolicy(Qt::ClickFocus);
    connect(tdbgWeek, &grid::DataGrid::headerClicked, this, [this](int colonna, Qt::MouseButton) {
        // A day's heading opens that day.
        if (colonna < 1 || colonna > 7) return;
        // Column 1 is the week's first day, so a click on column 3 adds 2 and opens Wednesday. The
        // day must be set before cambiaVista, which rebuilds from the date boxes; as the headings
        // belong to the week grid, the switch goes to the day view.
        ImpostaGiorno(m_inizioSettimana + colonna - 1);
        cambiaVista();
    });
}

void GAgenda::costruisciGriglie()
{
    tdbgAgenda = new grid::DataGrid(this);
    tdbgAgenda->setObjectName(QStringLiteral("tdbgAgenda"));
    // Rows run from 1 to 0, that is, none yet. The matrix counts rows from 1 while the model
    // counts them from 0.
    m_giorno.redim(1, 0, 0, GioNumeroColonne - 1);
    m_modelloGiorno = new grid::ArrayGridModel(colonneGiorno(), &m_giorno, this);
    // The callback reads the matrix each time a cell is drawn, so a change in the data needs only
    // a refresh of the model and no new style.
    m_modelloGiorno->setCellStyle([this](int r, int c) {
        grid::CellStyle s;
        // Model row 0 is matrix row 1; without the lower bound each row would take the colours of
        // the one above it.
        const int riga = r + m_giorno.lbound(1);
        // The hour cell returns here, so neither the appointment's text colour nor the tint of a
        // held row reaches it.
        if (c == GioOra) {
            s.back = FasciaOraria(m_giorno.at(riga, GioOra).toString());
            return s;
        }
        if (c == GioAllarme) {
            s.bold = true;
            s.fore = QColor(255, 0, 0);
        } else {
            s.fore =
                ColoreVb(vb::WholeOrZero<qint64>(ValoreNumerico(m_giorno.at(riga, GioColore)).toDouble()));
        }
        if (c == GioAllarme || c == GioNome || c == GioIntervento || c == GioStato) s.back = kGrigioChiaro;
        const QString stato = m_giorno.at(riga, GioStato).toString().trimmed();
        // Comes after the light grey so that it wins: a row held for a move is tinted across its
        // whole width, the hour excepted.
        if (stato == QLatin1String("#")) s.back = kInSpostamento;
        // White on the light grey back: the letter A hardly shows, though the cell still holds it.
        if (c == GioStato && stato == QLatin1String("A")) s.fore = Qt::white;
        return s;
    });
    // An edit of the note or reason passes through scrittaInGriglia, which receives the row's
    // values and answers with a WriteCheck.
    m_modelloGiorno->setBeforeWrite(
        [this](int r, int c, grid::RowValues &valori) { return scrittaInGriglia(r, c, valori); });
    tdbgAgenda->setModel(m_modelloGiorno);
    std::vector<int> appuntamento;
    for (int c = 1; c < GioNumeroColonne; ++c)
        appuntamento.push_back(c);
    // The hours stand alone in split 0 and the appointment columns in split 1; the tab order and
    // event code rely on these numbers.
    tdbgAgenda->setSplits({{GioOra}, appuntamento});

    tdbgWeek = new grid::DataGrid(this);
    tdbgWeek->setObjectName(QStringLiteral("tdbgWeek"));
    m_settimana.redim(1, 0, 0, kColonneSettimana - 1);
    m_modelloSettimana = new ModelloSettimana(colonneSettimana(), &m_settimana, this);
    m_modelloSettimana->setCellStyle([this](int r, int c) {
        grid::CellStyle s;
        if (c == 0) {
            s.back = FasciaOraria(m_settimana.at(r + m_settimana.lbound(1), 0).toString());
            return s;
        }
        if (c == 6) s.back = QColor(242, 248, 249);
        if (c == 7) s.back = QColor(251, 243, 239);
        // m_celle covers the seven days only and is indexed by model row. The hidden last column,
        // or a row beyond the table, must leave here before the lookups below.
        if (c > 7 || r < 0 || r >= static_cast<int>(m_celle.size())) return s;
        const RigaCelle &celle = m_celle[std::size_t(r)];
        // Six fields for each day, side by side in one row: Monday starts at 0, Wednesday (column
        // 3) at 12 and Sunday at 36. The Cel offsets are added to that start.
        const int base = (c - 1) * 6;
        const auto colore =
            vb::WholeOrZero<qint64>(ValoreNumerico(celle[std::size_t(base + CelColore)]).toDouble());
        s.fore = ColoreVb(colore);
        // Later rules win: a colour of 1 or more covers the Saturday or Sunday tint, and the tint
        // of a held appointment covers both.
        if (colore >= 1) s.back = QColor(239, 234, 234);
        if (celle[std::size_t(base + CelStato)].trimmed() == QLatin1String("#")) s.back = kInSpostamento;
        return s;
    });
    tdbgWeek->setModel(m_modelloSettimana);
    tdbgWeek->setSplits({{0}, {1, 2, 3, 4, 5, 6, 7, 8}});
}

// Fills the lists from the fixed values, the states table and the settings file, with
// m_inCaricamento raised for the whole time.
void GAgenda::caricaListe()
{
    m_inCaricamento = true;
    cmbOre->clear();
    cmbOre->addItems(OreAgenda());
    cbDurata->clear();
    cbDurata->addItems(DurateAgenda());
    cmbStato->clear();
    // A failed read is shown and leaves the state list empty; the other lists are still loaded.
    try {
        cmbStato->addItems(VociStati(LeggiStati(gDbDati)));
    } catch (const vb::Error &e) {
        mostraErrore(e);
    }
    // Qt selects the first entry when items go into an empty list, so the selection is taken away
    // again.
    cmbStato->setCurrentIndex(-1);
    costruisciMenu();
    cmbAllarm->clear();
    cmbAllarm->addItems({QStringLiteral("minuti"), QStringLiteral("ore"), QStringLiteral("giorni")});
    cmbDate->clear();
    // A blank first entry, so that no remembered date looks chosen. dataScelta and the Delete key
    // trim it to nothing and ignore it.
    cmbDate->addItem(QStringLiteral(" "));
    const QStringList date = LeggiDateMemorizzate(LeggiIni(gPathIni, kSezione, QStringLiteral("DATE")));
    cmbDate->addItems(date);
    cmbDate->setCurrentIndex(0);
    cmbDate->setVisible(!date.isEmpty());
    chkWeekEnd->setChecked(NumeroIni(LeggiIni(gPathIni, kSezione, QStringLiteral("SABADOME"))) != 0);
    m_inCaricamento = false;
}

void GAgenda::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    // The close is queued with a zero timer because the window is still being shown; it runs once
    // control is back in the event loop.
    if (!tabellaAperta()) QTimer::singleShot(0, this, &QDialog::reject);
}

long GAgenda::giornoMostrato() const
{
    const double d = dataMostrata->data();
    // The whole part of a date number is the day and the fraction is the time, so floor turns
    // 45000.75 into 45000.
    return d > 0 ? static_cast<long>(std::floor(d)) : Oggi().day();
}

bool GAgenda::vistaSettimana() const
{
    // The caption is the only record of the current view, so its text, ampersand included, must
    // stay the same here, in the constructor and in cambiaVista.
    return cmdWekDay->text() == QLatin1String("&DAY");
}

// Writes the boxes but rebuilds nothing: the caller follows with AggiornaAgenda or cambiaVista. It
// always leaves m_inCaricamento off, so a caller that needs the guard afterwards must raise it
// again. The day is also remembered for dataLasciata to fall back on.
void GAgenda::ImpostaGiorno(long giorno)
{
    m_inCaricamento = true;
    dataMostrata->impostaData(vb::Date(static_cast<double>(giorno)));
    m_inCaricamento = false;
    m_ultimoGiorno = giorno;
}

void GAgenda::AggiornaAgenda()
{
    // The cell the tip describes may be about to change.
    if (pctTips) pctTips->hide();
    const long d = giornoMostrato();
    // Comes before the headings and the week's query, which both count from this day.
    m_inizioSettimana = InizioSettimana(d);
    MostraGiornoSettimana(*Label1, vb::Date(static_cast<double>(d)));
    DimensionaSettimana();
    IntestaSettimana();
    if (vistaSettimana())
        CostruisciSettimana();
    else
        CostruisciGiorno();
    // The panes follow the shown day in either view.
    CaricaRiquadro(RiquadroPeriodici);
    CaricaRiquadro(RiquadroSospesi);
}

void GAgenda::DimensionaSettimana()
{
    const bool weekEnd = chkWeekEnd->isChecked();
    // The grid's width as the day columns can have it: the hours split and the area of the days,
    // the scroll bar left out.
    const int ore = static_cast<int>(forms::pixelsToTwips(tdbgWeek->splitView(0)->width(), this));
    const int giorni =
        static_cast<int>(forms::pixelsToTwips(tdbgWeek->splitView(1)->viewport()->width(), this));
    const int larghezza = LarghezzaGiornoSettimana(ore + giorni, ore, weekEnd);
    for (int c = 1; c <= 7; ++c) {
        // A width of zero or less leaves the columns as they were instead of collapsing them.
        if (larghezza > 0) tdbgWeek->setColumnWidth(c, larghezza, 1);
        // Saturday and Sunday are the last two columns: weeks start on Monday.
        if (c >= 6) tdbgWeek->setColumnVisible(c, weekEnd);
    }
}

void GAgenda::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    if (tabellaAperta()) DimensionaSettimana();
    collocaRiquadri();
}

void GAgenda::IntestaSettimana()
{
    std::array<QString, 7> titoli;
    for (int i = 0; i < 7; ++i)
        titoli[std::size_t(i)] = TitoloGiornoSettimana(m_inizioSettimana + i);
    // The distance from the week's first day plus one gives the column: for Wednesday 2 + 1 = 3.
    // The cast holds because costruisciGriglie creates this model as a ModelloSettimana.
    static_cast<ModelloSettimana *>(m_modelloSettimana)
        ->impostaTitoli(titoli, static_cast<int>(giornoMostrato() - m_inizioSettimana) + 1);
}

void GAgenda::CostruisciGiorno()
{
    const long d = giornoMostrato();
    std::vector<RigaGiorno> righe;
    try {
        // The second day passed is the one after the last day shown, d + 1 here and the first day
        // plus 7 for the week. The rows go into a local list, so the matrix is untouched if a read
        // throws.
        righe = nivaro::CostruisciGiorno(LeggiVociAgenda(gDbWork, d, d + 1), NomiClienti(gDbWork));
    } catch (const vb::Error &e) {
        // The grid keeps what it showed.
        mostraErrore(e);
        return;
    }
    m_giorno.redim(1, static_cast<int>(righe.size()), 0, GioNumeroColonne - 1);
    for (int r = 0; r < static_cast<int>(righe.size()); ++r)
        for (int c = 0; c < GioNumeroColonne; ++c)
            m_giorno.at(r + 1, c) = righe[std::size_t(r)][std::size_t(c)];
    m_modelloGiorno->refresh();
}

void GAgenda::CostruisciSettimana()
{
    // Built aside first: if a read fails, m_celle and m_settimana both keep their former rows and
    // still match each other.
    Settimana s;
    try {
        s = nivaro::CostruisciSettimana(m_inizioSettimana,
                                        LeggiVociAgenda(gDbWork, m_inizioSettimana, m_inizioSettimana + 7),
                                        NomiClienti(gDbWork));
    } catch (const vb::Error &e) {
        mostraErrore(e);
        return;
    }
    // The style callback looks up m_celle by the same row number as the matrix, so both must be
    // replaced before the refresh.
    m_celle = std::move(s.celle);
    m_settimana.redim(1, static_cast<int>(s.righe.size()), 0, kColonneSettimana - 1);
    for (int r = 0; r < static_cast<int>(s.righe.size()); ++r)
        for (int c = 0; c < kColonneSettimana; ++c)
            m_settimana.at(r + 1, c) = s.righe[std::size_t(r)][std::size_t(c)];
    m_modelloSettimana->refresh();
}

// The caption changes first because AggiornaAgenda chooses the grid by it; the grids are swapped
// afterwards, so the one that appears is already filled.
void GAgenda::cambiaVista()
{
    if (!vistaSettimana()) {
        cmdWekDay->setText(QStringLiteral("&DAY"));
        AggiornaAgenda();
        tdbgAgenda->hide();
        tdbgWeek->show();
        // The week-end box stays hidden while a move or copy is waiting to be pasted.
        chkWeekEnd->setVisible(m_modoIncolla == 0);
    } else {
        cmdWekDay->setText(QStringLiteral("&WEEK"));
        AggiornaAgenda();
        tdbgWeek->hide();
        chkWeekEnd->hide();
        tdbgAgenda->show();
    }
}

void GAgenda::oggi()
{
    // Read once, so that the day and the hour chosen below come from the same moment.
    const vb::Date adesso = OraCorrente();
    gDataScelta = adesso.dateOnly();
    ImpostaGiorno(adesso.day());
    cmbOre->setCurrentIndex(IndiceOra(OreAgenda(), OraDiOggi(vb::Hour(adesso), vb::Minute(adesso))));
    // Without the guard the reset would reach scorri and build the grid once more than needed.
    m_inCaricamento = true;
    HScroll1->setValue(0);
    m_inCaricamento = false;
    AggiornaAgenda();
}

void GAgenda::scorri(int valore)
{
    if (m_inCaricamento) return;
    // Counted from the base day, which does not move: going from 3 to 4 shows base plus 4, and
    // back at 0 the base day returns.
    ImpostaGiorno(gDataScelta.day() + valore);
    AggiornaAgenda();
}

void GAgenda::dataScelta(int indice)
{
    if (m_inCaricamento || indice < 0) return;
    const QString testo = cmbDate->itemText(indice).trimmed();
    if (testo.isEmpty() || !vb::IsDate(testo)) return;
    ImpostaGiorno(vb::CDate(testo).day());
    AggiornaAgenda();
}

// Drops the selected date from the list after a question whose default answer is No. The settings
// file changes only when done writes the list. True means the key was used, even if the user
// answered No; false lets the list handle it.
bool GAgenda::cancellaDataMemorizzata()
{
    const int indice = cmbDate->currentIndex();
    const QString testo = cmbDate->currentText().trimmed();
    if (indice < 0 || testo.isEmpty() || !vb::IsDate(testo)) return false;
    if (forms::MsgBox(QStringLiteral("Confermi la cancellazione della data  '") + testo + QLatin1Char('\''),
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      QStringLiteral("CANCELLAZIONE DATA")) == forms::vbYes)
        cmbDate->removeItem(indice);
    return true;
}

void GAgenda::weekEnd()
{
    if (m_inCaricamento) return;
    AggiornaAgenda();
}

void GAgenda::esporta()
{
    if (tdbgWeek->isVisible())
        EsportaMatriceExcel(*tdbgWeek, m_settimana, QStringLiteral("AgendaWeek"));
    else
        EsportaMatriceExcel(*tdbgAgenda, m_giorno, QStringLiteral("AgendaDay"));
}

void GAgenda::scegliData()
{
    const long mostrato = giornoMostrato();
    // Left with F2 the picker keeps the day shown.
    const long scelto =
        ScegliDataSemplice(vb::Date(static_cast<double>(mostrato))).value_or(vb::Date(mostrato)).day();
    // The chosen day becomes the new base even when it is the day already shown, so the bar can go
    // back to its centre.
    gDataScelta = vb::Date(static_cast<double>(scelto));
    m_inCaricamento = true;
    HScroll1->setValue(0);
    m_inCaricamento = false;
    ImpostaGiorno(scelto);
    AggiornaAgenda();
}

void GAgenda::dataLasciata(QLineEdit *casella)
{
    if (m_inCaricamento) return;
    if (dataMostrata->data() <= 0) {
        // Still typing the date in its next box, or a box left blank: nothing to say yet. Left for
        // good, an impossible date (31/02) is said and the boxes go back to the day the planner shows.
        const QWidget *ora = QApplication::focusWidget();
        if (ora == dataMostrata->giorno() || ora == dataMostrata->mese() || ora == dataMostrata->anno())
            return;
        for (const QLineEdit *b : {dataMostrata->giorno(), dataMostrata->mese(), dataMostrata->anno()})
            if (b->text().trimmed().isEmpty()) return;
        forms::MsgBox(QStringLiteral("DATA ERRATA"), forms::vbExclamation, QStringLiteral("ERRORE"));
        ImpostaGiorno(m_ultimoGiorno > 0 ? m_ultimoGiorno : gDataScelta.day());
        return;
    }
    // Merely passing through a box without changing it does not rebuild the grid or move the base
    // day.
    if (!CampoTesto::di(casella)->cambiato()) return;
    gDataScelta = vb::Date(static_cast<double>(giornoMostrato()));
    m_ultimoGiorno = giornoMostrato();
    m_inCaricamento = true;
    HScroll1->setValue(0);
    m_inCaricamento = false;
    AggiornaAgenda();
}

// Sends the events of the watched widgets to their handlers. Returning true stops an event; the
// mouse branches on the grids return nothing, so the grid still selects the pressed cell as usual.
bool GAgenda::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (eventoRiquadri(oggetto, evento)) return true;
    if (evento->type() == QEvent::FocusIn) {
        // Boxes 7 to 11 are those after the client code, so the check on a missing client runs as
        // soon as one of them gets the focus.
        for (std::size_t i = 7; i <= 11; ++i)
            if (oggetto == Txt[i]) clienteGenericoSeManca();
    }
    if (oggetto == lbDocumento && evento->type() == QEvent::MouseButtonRelease) {
        apriDocumento();
        return true;
    }
    // The tips over the week last as long as the left button is held: the press sets m_tipsAttivi,
    // the moves go to suggerimentiSettimana, and a release clears the flag and hides the tip. A
    // press of another button also clears it.
    if (oggetto == tdbgWeek->splitView(1)->viewport()) {
        // The days share the width the grid really has once laid out, the first time too.
        if (evento->type() == QEvent::Resize && tabellaAperta()) DimensionaSettimana();
        if (evento->type() == QEvent::MouseMove)
            suggerimentiSettimana(tdbgWeek->splitView(1), static_cast<QMouseEvent *>(evento));
        if (evento->type() == QEvent::MouseButtonRelease) {
            m_tipsAttivi = false;
            pctTips->hide();
        }
        if (evento->type() == QEvent::MouseButtonPress)
            m_tipsAttivi = static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton;
    }
    if (evento->type() == QEvent::KeyPress) {
        // The key is stopped only when tastoGriglia reports it used; otherwise it goes on to the
        // grid.
        for (grid::DataGrid *griglia : {tdbgAgenda, tdbgWeek})
            for (int i = 0; i < griglia->splitCount(); ++i)
                if (oggetto == griglia->splitView(i) &&
                    tastoGriglia(griglia, griglia->splitView(i), static_cast<QKeyEvent *>(evento)))
                    return true;
    }
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick) {
        for (grid::DataGrid *griglia : {tdbgAgenda, tdbgWeek})
            for (int i = 0; i < griglia->splitCount(); ++i)
                if (oggetto == griglia->splitView(i)->viewport())
                    premutaGriglia(griglia, griglia->splitView(i), static_cast<QMouseEvent *>(evento),
                                   evento->type() == QEvent::MouseButtonDblClick);
    }
    if (oggetto == cmbDate && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete)
        return cancellaDataMemorizzata();
    return Schermata::eventFilter(oggetto, evento);
}

QSize GAgenda::dimensioneContenuto() const
{
    // The base size counts some fifteen rows; the planner asks for all of them, 08:00 to 23:00.
    QSize voluta = Schermata::dimensioneContenuto();
    // isVisibleTo also answers before the window itself is on screen, when isVisible would be
    // false for both grids.
    const grid::DataGrid *griglia = tdbgWeek->isVisibleTo(this) ? tdbgWeek : tdbgAgenda;
    const QTableView *vista = griglia->splitView(0);
    const int righe = vista->model() ? vista->model()->rowCount() : 0;
    constexpr int kRigheDiBase = 15;
    // Adds the height of the rows beyond the base: the 31 half-hours from 08:00 to 23:00 ask for
    // 16 more row heights. An invalid base size is returned unchanged.
    if (voluta.isValid() && righe > kRigheDiBase)
        voluta.rheight() += (righe - kRigheDiBase) * vista->verticalHeader()->defaultSectionSize();
    return voluta;
}

void GAgenda::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // The planner's own settings and its placement: one rewrite of the file.
    const ScritturaIniUnica unaScrittura;
    // When the table did not open, the lists were never loaded, and saving them would replace the
    // remembered dates with an empty list.
    if (tabellaAperta()) {
        // However the planner closes, a row held for a move gets its state back.
        const EsitoScrittura esito = RiscriviAppuntamento(m_archivio, m_corrente);
        // A refused write is told to the user but does not keep the planner open. The rewrite
        // needs the table, so it comes before chiudi.
        if (!esito) MostraErroreScrittura(esito);
        m_archivio.chiudi();
        gCodCliente = m_codClienteSalvato;
        gTipoPeriodo = m_tipoPeriodoSalvato;
        // Takes the list as it stands, with the dates added or deleted in this session and the
        // blank first entry.
        QStringList voci;
        for (int i = 0; i < cmbDate->count(); ++i)
            voci << cmbDate->itemText(i);
        ScriviIni(gPathIni, kSezione, QStringLiteral("DATE"), ScriviDateMemorizzate(voci));
        ScriviIni(gPathIni, kSezione, QStringLiteral("SABADOME"),
                  chkWeekEnd->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    Schermata::done(risultato);
}

} // namespace nivaro
