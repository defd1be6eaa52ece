/*
 * Builds the window from gCodCliente, gDataDal and gDataAl, which must be set before the
 * constructor runs because it fills the list at once. GeneraElencoMovimenti has the engine copy
 * the movements into the work database, then opens the grid's model on the copy. apriMovimento
 * passes the chosen code on through gNumMovimento and runs the same copy again if gDatiModificati
 * is set afterwards. The globals are read anew on each rebuild, so they have to stay valid until
 * done clears the dates.
 */
#include "movements/NewMovim.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "movements/engine/MovimentiTraVisite.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/RegistroSchermi.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

namespace nivaro
{

namespace
{

// These are twips, 1/1440 of an inch: at 96 dpi, 10960 of them are about 730 pixels.
constexpr long kLarghezzaIniziale = 10960;
constexpr long kAltezzaIniziale = 6480;
constexpr long kLarghezzaMinima = 9500;
constexpr long kAltezzaMinima = 4300;
constexpr int kSinistraUscita = 120;
constexpr int kCimaGriglia = 840;
// Counted from 0 in the table of colonne(), like the other column numbers used here; moving a
// column means changing them too.
constexpr int kColonnaSegno = 4;

std::vector<grid::GridColumn> colonne()
{
    const struct {
        const char *titolo;
        const char *campo;
        int larghezza;
    } tabella[] = {
        {"Codice", "MovCodice", 700},
        {"Mandato", "MovMandato", 1000},
        {"Prodotto", "Prodotto", 2000},
        {"Data", "MovData", 1000},
        {"S", "Segno", 300},
        {"Importo", "MovImporto", 1200},
        {"Indice", "MovIndice", 900},
        {"Quote", "MovQuote", 1000},
        {"Causale", "Causale", 1600},
        {"Spese", "MovSpese", 800},
        {"Commissioni", "MovCommissioni", 1000},
        {"Val.", "MovMonetaImp", 500},
        {"Importo", "MovImportoMon", 1200},
        {"T", "MovTipo", 300},
    };
    std::vector<grid::GridColumn> c;
    for (const auto &t : tabella) {
        grid::GridColumn g;
        g.caption = QString::fromLatin1(t.titolo);
        g.field = QString::fromLatin1(t.campo);
        g.width = t.larghezza;
        c.push_back(g);
    }
    // Formats go by position: 3 is MovData, and 5, 9, 10 and 12 below are the amount, the
    // expenses, the commissions and the currency amount.
    c[3].format = QStringLiteral("dd/mm/yyyy");
    // Amounts as every other grid shows them.
    for (int i : {5, 9, 10, 12})
        c[std::size_t(i)].format = QStringLiteral("Standard");
    return c;
}

// The parent owns the label and deletes it. All labels share one line, 120 twips from the top.
QLabel *etichetta(QWidget *genitore, const char *nome, const QString &testo, int x, int larghezza)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    forms::placeTwips(*l, x, 120, larghezza, 285);
    return l;
}

} // namespace

NewMovim::NewMovim(QWidget *parent) : Schermata(QStringLiteral("NewMovim"), parent)
{
    setWindowTitle(QStringLiteral("ELENCO MOVIMENTI"));
    impostaPiazzamento(Piazzamento::Memorizzata);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    // No control box: the window closes only through its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(forms::twipsToPixels(kLarghezzaIniziale, this), forms::twipsToPixels(kAltezzaIniziale, this));
    impostaDimensioneMinima(kLarghezzaMinima, kAltezzaMinima);

    Label1 = etichetta(this, "Label1", QStringLiteral("Movimenti effettuati tra la visita del"), 120, 3300);
    Label2Dal =
        etichetta(this, "Label2_0", vb::Format(vb::Date(gDataDal), QStringLiteral("dd/mm/yyyy")), 3480, 1100);
    Label3 = etichetta(this, "Label3", QStringLiteral("ed il"), 4640, 500);
    Label2Al =
        etichetta(this, "Label2_1", vb::Format(vb::Date(gDataAl), QStringLiteral("dd/mm/yyyy")), 5200, 1100);
    Command1 = new QPushButton(QStringLiteral("&USCITA"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    forms::placeTwips(*Command1, kSinistraUscita, 420, 3000, 375);
    // accept ends in done, so the button passes through the same question and clearing of dates as
    // any other close.
    connect(Command1, &QPushButton::clicked, this, [this] { accept(); });
    impostaBottoneUscita(Command1);

    m_modello = new grid::DataGridModel(colonne(), this);
    // The style is worked out from the row's sign each time it is asked for, so it follows a
    // rebuilt list. A sign ending in "-" gives 255, which is red because VB colours keep red in
    // the low byte; other rows are black.
    m_modello->setRowStyle([this](int riga) {
        grid::CellStyle stile;
        const QString segno = m_modello->value(riga, kColonnaSegno).toString();
        stile.fore = segno.endsWith(QLatin1Char('-')) ? ColoreVb(255) : ColoreVb(0);
        return stile;
    });
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    connect(TDBGrid1, &grid::DataGrid::activated, this, [this](int riga, int) { apriMovimento(riga); });
    disponi();

    // This comes last because it needs the model and the grid, and because it lets events run
    // while it copies.
    GeneraElencoMovimenti();
}

NewMovim::~NewMovim() = default;

void NewMovim::GeneraElencoMovimenti()
{
    ClessidraOn();
    try {
        // The callback keeps the window painted during a long copy. User input is held back, so no
        // click can start a second copy or open a row halfway through.
        movimenti::GeneraElencoMovimenti(gDbWork, gTabMovimenti, gCodCliente, gDataDal, gDataAl, [] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_modello->open({gDbWork, movimenti::QueryMovimentiTraVisite(), {}, {}, {}, {}});
        // Codes, dates and names read whole; the grid scrolls sideways instead.
        AllargaColonneAlTesto(*TDBGrid1, {0, 1, 2, 3, 5, 6, 7, 8});
        ClessidraOff();
    } catch (const vb::Error &) {
        // The wait cursor goes off before the message, which waits for the user.
        ClessidraOff();
        MostraAvviso(
            {QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliInd"), vb::vbOKOnly, {}});
    }
}

void NewMovim::apriMovimento(int riga)
{
    const std::int32_t cliente = gCodCliente;
    const double codice = ValoreNumerico(m_modello->value(riga, 0)).toDouble();
    // A row whose code is below 1 has no movement to open, and the globals stay untouched.
    if (codice < 1) return;
    gNumMovimento = static_cast<std::int32_t>(codice);
    MostraModale(Schermo::GesMovim, this);
    // The maintenance screen clears the client when it loads.
    gCodCliente = cliente;
    // The rebuild selects by gCodCliente, so it must come after the client is put back.
    if (gDatiModificati != 0) GeneraElencoMovimenti();
}

// The button keeps its height and top, and only its width follows the window: at 10960 twips it
// gets 10960 - 120 - 30 = 10810. The grid takes what is left under 840, at a height of 6480 that
// is 6480 - 840 - 20 = 5620. The floor of 0 prevents negative sizes in a very small window.
void NewMovim::disponi()
{
    const QSize interno = size();
    const int sinistra = forms::twipsToPixels(kSinistraUscita, this);
    Command1->setGeometry(sinistra, Command1->y(),
                          std::max(0, interno.width() - sinistra - forms::twipsToPixels(30, this)),
                          Command1->height());
    const int cima = forms::twipsToPixels(kCimaGriglia, this);
    TDBGrid1->setGeometry(0, cima, std::max(0, interno.width() - forms::twipsToPixels(20, this)),
                          std::max(0, interno.height() - cima - forms::twipsToPixels(20, this)));
}

void NewMovim::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A resize can arrive before the constructor has made the grid, and a minimised window has no
    // useful size to lay out.
    if (isMinimized() || !TDBGrid1) return;
    disponi();
}

void NewMovim::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Cleared only once closing is certain: a refused close returns above with the dates intact,
    // and the list can still be rebuilt.
    gDataDal = 0;
    gDataAl = 0;
    Schermata::done(risultato);
}

} // namespace nivaro
