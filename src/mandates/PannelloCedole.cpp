/*
 * Shows a mandate's coupons in a panel over the mandate screen and creates or regenerates them.
 * inizia comes first: it sets the mandate and the day and runs the first preview; creaCedole then
 * opens the panel. Each preview works on gDbWork, reloads the grid from WCedole and leaves in
 * m_lette what it read, which the next generation on gDbDati is given. For that reason a
 * successful generation is followed by a new preview. A date picked or typed in the three boxes
 * also renews the preview.
 */
#include "mandates/PannelloCedole.h"

#include "common/Date.h"
#include "data/DataBase.h"
#include "data/RicercheBrevi.h"
#include "mandates/ControlliTwips.h"
#include "mandates/engine/Cedole.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

// Positions in the list returned by colonne(), so the two must keep the same order; kStato is the
// one the model tests to turn the state into text.
enum Colonna { kMandato, kData, kImporto, kSpese, kCommissioni, kStato, kMovPlus, kMovPrel };

// The preview of WCedole: the state shown by its text.
class ModelloCedole : public grid::DataGridModel
{
  public:
    explicit ModelloCedole(QObject *genitore) : grid::DataGridModel(colonne(), genitore)
    {
        setRowStyle([this](int riga) {
            grid::CellStyle s;
            // The coupons after the preview date end in "." and are drawn in red.
            s.fore = value(riga, kStato).toString().endsWith(QLatin1Char('.')) ? QColor(255, 0, 0)
                                                                               : QColor(0, 0, 0);
            return s;
        });
    }

    // Only the state is changed on its way out: the stored number becomes its text, and a null
    // stays null. The row style above reads through this method too, so it can look for the final
    // dot.
    vb::Variant value(int riga, int colonna) const override
    {
        const vb::Variant v = grid::DataGridModel::value(riga, colonna);
        if (colonna == kStato) return v.isNull() ? v : vb::Variant(TestoStatoCedola(v.toLong()));
        return v;
    }
    // The field holds a number but value() gives text, so the grid has to treat the column as
    // text.
    grid::ColumnKind kind(int colonna) const override
    {
        if (colonna == kStato) return grid::ColumnKind::Text;
        return grid::DataGridModel::kind(colonna);
    }

  private:
    // Static because it is called for the base class constructor, when this object does not exist
    // yet.
    static std::vector<grid::GridColumn> colonne()
    {
        auto colonna = [](const char *titolo, const char *campo, int larghezza, const char *formato,
                          bool visibile) {
            grid::GridColumn c;
            c.caption = QString::fromLatin1(titolo);
            c.field = QString::fromLatin1(campo);
            c.width = larghezza;
            c.format = QString::fromLatin1(formato);
            c.visible = visibile;
            return c;
        };
        grid::GridColumn data = colonna("DATA", "CeData", 1350, "dd/mm/yyyy", true);
        data.kind = grid::ColumnKind::Date; // a day number
        // The code and the two movement references are there for the code, not shown.
        return {colonna("CeMandato", "CeMandato", 1000, "", false),
                data,
                colonna("IMPORTO", "CeImporto", 1200, "#,##0.00", true),
                colonna("SPESE", "CeSpese", 950, "#,##0.00", true),
                colonna("COMMISS.", "CeCommissioni", 950, "#,##0.00", true),
                colonna("STATO", "CeStato", 1250, "", true),
                colonna("CeMovPlus", "CeMovPlus", 800, "", false),
                colonna("CeMovPrel", "CeMovPrel", 800, "", false)};
    }
};

constexpr double kLarghezza = 6040, kAltezzaBottone = 375, kTopGriglia = 780;

void MostraErrore(const QString &testo, const vb::Error &e)
{
    MostraAvviso({testo + QChar(10) + QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                  vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
}

} // namespace

// The form is taken as a function, not as a copy: genera calls it each time and so works on the
// mandate as it is at that moment.
PannelloCedole::PannelloCedole(QWidget *schermata, std::function<ModuloMandato()> modulo)
    : QFrame(schermata), m_modulo(std::move(modulo))
{
    setObjectName(QStringLiteral("PctCedole"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    lbCedole = EtichettaTwips(this, QStringLiteral("lbCedole"), QStringLiteral("CREAZIONE DELLE CEDOLE"), 60,
                              40, kLarghezza - 120, 285);
    TitoloPannello(lbCedole, this);
    m_etichetta = EtichettaTwips(this, QStringLiteral("Label1_37"), QStringLiteral("Solo quelle oltre il"),
                                 120, 420, 1700);
    txtC = new CampoData(this);
    txtC->setObjectName(QStringLiteral("txtC"));
    txtC->cmdData()->setObjectName(QStringLiteral("cmdDataC"));
    forms::placeTwips(*txtC, 1850, 380, 2600, 320);
    // The date picker's date goes in without the boxes' checks; the preview follows it.
    connect(txtC->cmdData(), &QPushButton::clicked, this, [this] { dataScelta(); });
    txtC->impostaPeriodo(true);
    for (int i = 1; i <= 3; ++i) {
        QLineEdit *box = casella(i);
        CampoTesto *campo = CampoTesto::di(box);
        // Enter is handled in eventFilter, which moves through the three boxes in a ring; the
        // box's own advance would compete with it.
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { dataLasciata(i); });
        box->installEventFilter(this);
    }

    m_modello = new ModelloCedole(this);
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    cmdCedole[0] =
        BottoneTwips(this, QStringLiteral("cmdCedole0"), QStringLiteral("&RIGENERA"), 1000, 0, 1700);
    cmdCedole[1] = BottoneTwips(this, QStringLiteral("cmdCedole1"), QStringLiteral("&USCITA"), 3340, 0, 1700);
    SegnaSenzaControllo(cmdCedole[1]);
    connect(cmdCedole[0], &QPushButton::clicked, this, [this] { rigenera(); });
    connect(cmdCedole[1], &QPushButton::clicked, this, [this] { chiudi(); });
    // Hidden explicitly, because Qt would otherwise show a child together with its parent.
    hide();
}

PannelloCedole::~PannelloCedole() = default;

QLineEdit *PannelloCedole::casella(int i) const
{
    return i == 1 ? txtC->giorno() : i == 2 ? txtC->mese() : txtC->anno();
}

// Prepares the panel for a mandate without opening it. The mandate is stored before the preview,
// which reads it from the member.
void PannelloCedole::inizia(const QString &mandato, vb::Date oggi)
{
    m_mandato = mandato.trimmed();
    m_oggi = oggi;
    hide();
    txtC->impostaData(oggi);
    anteprima(static_cast<std::int32_t>(oggi.day()));
}

void PannelloCedole::anteprima(std::int32_t data)
{
    try {
        // If this throws, m_lette keeps the previous reading and the grid is not reloaded; the
        // callers are not told, the user is.
        m_lette = AnteprimaCedole(gDbWork, m_mandato, data);
        // The first preview opens the query; later ones only run it again, since its text does not
        // change.
        if (m_modello->source().source.isEmpty())
            m_modello->open(
                {gDbWork, QStringLiteral("SELECT * FROM WCedole ORDER BY CeData"), {}, {}, {}, {}});
        else
            m_modello->refresh();
    } catch (const vb::Error &e) {
        MostraErrore(QStringLiteral("ERRORE NELL'ANTEPRIMA DELLE CEDOLE"), e);
    }
}

// True only when the coupons were written. Any other outcome, an error included, gives false, and
// the callers then skip the new preview.
bool PannelloCedole::genera(std::int32_t daGiorno)
{
    try {
        return GeneraCedole(m_modulo(), gDbDati, daGiorno, m_lette, MostraAvviso).esito ==
               EsitoComeLetto::Scritto;
    } catch (const vb::Error &e) {
        MostraErrore(QStringLiteral("ERRORE NELLA CREAZIONE DELLE CEDOLE"), e);
        return false;
    }
}

// A mandate without coupons gets them at once, before the panel appears; one that has some is only
// shown, and waits for the regenerate button. If they cannot be counted the panel stays closed,
// whereas a failed creation still opens it.
void PannelloCedole::creaCedole()
{
    int cedole = 0;
    try {
        cedole = CalcolaContaCedole(gDbDati, m_mandato);
    } catch (const vb::Error &e) {
        MostraErrore(QStringLiteral("ERRORE NELLA LETTURA DELLE CEDOLE"), e);
        return;
    }
    if (cedole == 0) {
        lbCedole->setText(QStringLiteral("CREAZIONE DELLE CEDOLE"));
        if (genera(0)) anteprima(static_cast<std::int32_t>(m_oggi.day()));
    } else {
        lbCedole->setText(QStringLiteral("RIGENERAZIONE DELLE CEDOLE"));
    }
    piazza();
    show();
    raise();
    TDBGrid1->setFocus();
}

// Works in twips from the parent's present size, so it runs at each opening. The panel stands 20
// from the right edge and reaches the bottom.
void PannelloCedole::piazza()
{
    QWidget *schermata = parentWidget();
    const double larghezza = forms::pixelsToTwips(schermata->width(), schermata);
    const double altezza = forms::pixelsToTwips(schermata->height(), schermata);
    forms::placeTwips(*this, larghezza - 6060, 20, kLarghezza, altezza - 20);
    const double interna = forms::pixelsToTwips(height(), this);
    // With an inner height of 6000 the grid gets 6000 - 780 - 375 - 630 = 4215 and ends at 4995;
    // the buttons start at 5015, 20 below. Under 2385 the grid stays at 600.
    forms::placeTwips(*TDBGrid1, 60, kTopGriglia, kLarghezza - 120,
                      std::max(600.0, interna - kTopGriglia - kAltezzaBottone - 630));
    const double topBottoni = interna - kAltezzaBottone - 610;
    forms::placeTwips(*cmdCedole[0], 1000, topBottoni, 1700, kAltezzaBottone);
    forms::placeTwips(*cmdCedole[1], 3340, topBottoni, 1700, kAltezzaBottone);
}

// Generates from the day in the boxes, while the preview that follows starts from m_oggi. The
// panel closes even when nothing was written.
void PannelloCedole::rigenera()
{
    const std::int32_t da = GiornoDaTripla(casella(1)->text(), casella(2)->text(), casella(3)->text());
    if (genera(da)) anteprima(static_cast<std::int32_t>(m_oggi.day()));
    chiudi();
}

void PannelloCedole::chiudi()
{
    hide();
}

void PannelloCedole::dataScelta()
{
    const double attuale = txtC->data();
    // The picker starts from the date in the boxes, or from m_oggi when they hold none.
    const std::optional<vb::Date> scelta = ScegliDataSemplice(attuale > 0 ? vb::Date(attuale) : m_oggi);
    if (!scelta) return;
    txtC->impostaData(*scelta);
    anteprima(static_cast<std::int32_t>(scelta->day()));
}

void PannelloCedole::dataLasciata(int i)
{
    const QString messaggio =
        ControllaDataCedole(i, casella(1)->text(), casella(2)->text(), casella(3)->text());
    if (!messaggio.isEmpty()) {
        // Lives until the return, so it covers both the message and the return to the day box:
        // each moves the focus, which is what sets off the checks.
        CampoTesto::SospendiControlli sospesi;
        MostraAvviso({messaggio, vb::vbOKOnly + vb::vbCritical,
                      shell::programName().toUpper() + QStringLiteral(" -DATA ERRATA")});
        casella(1)->setFocus();
        casella(1)->selectAll();
        return;
    }
    const std::int32_t data = GiornoDaTripla(casella(1)->text(), casella(2)->text(), casella(3)->text());
    // Boxes that do not make up a date give no day, and the preview stays as it was.
    if (data > 0) anteprima(data);
}

bool PannelloCedole::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress) return QFrame::eventFilter(oggetto, evento);
    const int tasto = static_cast<QKeyEvent *>(evento)->key();
    int i = 0;
    for (int c = 1; c <= 3; ++c)
        if (oggetto == casella(c)) i = c;
    if (i == 0) return QFrame::eventFilter(oggetto, evento);
    if (tasto == Qt::Key_F2) {
        chiudi();
        return true;
    }
    int passo = 0;
    if (tasto == Qt::Key_Down || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) passo = 1;
    if (tasto == Qt::Key_Up) passo = -1;
    // Other keys go on to the box, which needs them for typing.
    if (passo == 0) return false;
    // The three boxes in a ring, skipping any that cannot take the focus.
    for (int giro = 0, j = i; giro < 3; ++giro) {
        // Adding 3 keeps the remainder from going negative: from box 1 upwards (0 - 1 + 3) % 3 + 1
        // = 3, from box 3 downwards (2 + 1 + 3) % 3 + 1 = 1. The third step is back at the
        // starting box, so the loop ends there.
        j = (j - 1 + passo + 3) % 3 + 1;
        QLineEdit *box = casella(j);
        if (box->isEnabled() && box->isVisibleTo(this)) {
            // With the Tab reason a QLineEdit selects its whole text, ready to be typed over.
            box->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

// Tied to the event and not to creaCedole, so the signal also comes when the parent is shown or
// hidden with the panel open; a receiver may get it more than once.
void PannelloCedole::showEvent(QShowEvent *evento)
{
    QFrame::showEvent(evento);
    emit apertoCambiato(true);
}

void PannelloCedole::hideEvent(QHideEvent *evento)
{
    QFrame::hideEvent(evento);
    emit apertoCambiato(false);
}

} // namespace nivaro
