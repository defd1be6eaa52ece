/*
 * Lists how each product's index changed between two dates, and opens the catalogue, history and
 * statistics from its rows. The constructor opens the products tables, fills the period and loads
 * the list; CaricaVariazioni then rebuilds the rows from the six date boxes and OrdinaVariazioni
 * opens them in the current order. The modal screens hand data over through globals, and most set
 * m_salto around the call, which decides whether attivazione reloads. m_riempimento marks boxes
 * being filled by code and silences their checks. Mouse actions arrive through eventFilter, where
 * a release must come before the double click that uses its column.
 */
#include "products/VarIndici.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "products/PannelloStoria.h"
#include "products/StatisticheProdotto.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/Datario.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace nivaro
{

namespace
{

const QString kSezioneIni = QStringLiteral("PARAMETRI");
const QString kChiavePeriodo = QStringLiteral("PeriodoVI");
// The sizes here are twips and go through twipsToPixels before use; at 96 dpi 15 twips make a
// pixel, so 6810 is 454 pixels.
constexpr int kAltezzaMinima = 6810;
constexpr int kLarghezzaMinima = 9220;
// Measured from the bottom of the menu: the bar takes 465 twips, which leaves a gap of 30 above
// the list.
constexpr int kCimaGriglia = 495;

// The order is a contract: stileCella, suggerimento and doppioClic address these columns by
// number, so inserting or moving one means changing them too.
std::vector<grid::GridColumn> colonne()
{
    const auto colonna = [](const char *titolo, const char *campo, int larghezza, const char *formato = "") {
        grid::GridColumn c;
        c.caption = QString::fromLatin1(titolo);
        c.field = QString::fromLatin1(campo);
        c.width = larghezza;
        c.format = QString::fromLatin1(formato);
        return c;
    };
    std::vector<grid::GridColumn> c{
        colonna("CODICE", "VCodice", 1000),
        colonna("DESCRIZIONE", "VDescrizione", 2270),
        colonna("CATEGORIA", "VCategoria", 2270),
        colonna("MON", "VMoneta", 600),
        colonna("% VAR", "VPercento", 900, "Standard"),
        colonna("VALORE INIZ.", "VOldVal", 1400, "Standard"),
        colonna("VALORE FIN.", "VNewVal", 1400, "Standard"),
        colonna("DATA I.", "VOldData", 1150, "dd/mm/yyyy"),
        colonna("DATA F.", "VNewData", 1150, "dd/mm/yyyy"),
        colonna("", "VNoIndici", 300),
        colonna("", "VNoOldData", 300),
        colonna("", "VNoNewData", 300),
    };
    // These three are not displayed but stay in the model, because stileCella passes the texts of
    // all twelve columns to the style rules.
    for (int i = 9; i <= 11; ++i)
        c[std::size_t(i)].visible = false;
    return c;
}

QPushButton *bottone(const QString &didascalia, const QString &nome, QWidget *genitore)
{
    auto *b = new QPushButton(didascalia, genitore);
    b->setObjectName(nome);
    return b;
}

QColor colore(long c)
{
    return ColoreVb(c);
}

} // namespace

// When the products tables do not open, the constructor stops with m_aperta false and no list
// loaded; the first attivazione then closes the dialog. Otherwise the dates must be in place
// before CaricaVariazioni, which reads them from the boxes, and the window is sized last, from the
// width that load works out.
VarIndici::VarIndici(QWidget *parent) : Schermata(QStringLiteral("VarIndici"), parent)
{
    costruisci();
    ApriProdotti();
    m_aperta = gApertoProdotti;
    if (!m_aperta) return;
    m_riempimento = true;
    const vb::Date oggi = Oggi();
    try {
        gDataIndice = vb::Date(double(UltimaDataIndici(gDbWork, oggi.day())));
    } catch (const vb::Error &) {
        // Without a readable last index date the period ends today instead of stopping the
        // opening.
        gDataIndice = vb::Date(double(oggi.day()));
    }
    const QString periodo = LeggiIni(gPathIniSvr, kSezioneIni, kChiavePeriodo);
    // A blank setting means a free date range. Anything else is rounded to the nearest whole
    // number before it is narrowed to 16 bits, so 2.6 becomes 3.
    gTipoPeriodo =
        periodo.trimmed().isEmpty()
            ? std::int16_t(kRangeDate)
            : vb::WholeOrZero<std::int16_t>(std::round(ValoreNumerico(vb::Variant(periodo)).toDouble()));
    // A free range starts two months before the index date: 15/03/2023 gives 15/01/2023.
    if (gTipoPeriodo == kRangeDate) gDataScelta = vb::DateAdd(vb::Interval::Month, -2, gDataIndice);
    ImpostaPeriodo(Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], 0, gDataIndice.day(), 0);
    setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(") VARIAZIONE DEGLI INDICI   -  ") +
                   gTipoEC[10]);
    // The list is loaded on the next line, so the flag keeps the first activation from loading it
    // a second time.
    m_salto = SaltoPrimaModale(ModaleVariazioni::Apertura);
    CaricaVariazioni();
    const QScreen *schermo = screen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1280, 1024);
    // As wide as the list, but no wider than the screen less 20 twips; the minimum below is
    // applied after this and wins on a very small screen.
    const int larghezza = std::min(forms::twipsToPixels(m_larghezzaElenco, this),
                                   area.width() - forms::twipsToPixels(20, this));
    resize(
        std::max(larghezza, forms::twipsToPixels(kLarghezzaMinima, this)),
        std::max(area.height() - forms::twipsToPixels(60, this), forms::twipsToPixels(kAltezzaMinima, this)));
    m_riempimento = false;
    // Reset after the filling is over, so the screen opens with nothing counted as modified.
    gDatiModificati = 0;
}

VarIndici::~VarIndici() = default;

// ---- Construction ----

void VarIndici::costruisci()
{
    // These hints give a title bar without a close button; "&USCITA" and "&Fine" both lead to
    // reject, and from there to done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // In a Qt style sheet the "::" of a namespace is written "--". The class selector keeps the
    // grey off the child widgets.
    setStyleSheet(QStringLiteral("nivaro--VarIndici { background-color: #E0E0E0; }"));
    impostaDimensioneMinima(kLarghezzaMinima, kAltezzaMinima);
    costruisciMenu();
    pctBarra = new QWidget(this);
    pctBarra->setObjectName(QStringLiteral("pctBarra"));
    const auto etichetta = [this](const char *testo) {
        return new QLabel(QString::fromLatin1(testo), pctBarra);
    };
    // No member holds the two labels; disponi finds them again by these object names, so the names
    // must match there.
    etichetta("Dal")->setObjectName(QStringLiteral("lbDal"));
    etichetta("al")->setObjectName(QStringLiteral("lbAl"));
    QFont carattere(QStringLiteral("Courier New"));
    carattere.setPointSizeF(9.75);
    // Boxes 1 to 3 are day, month and year of the start, 4 to 6 those of the end; the numbering
    // starts at 1 and every third box takes four digits.
    for (int i = 1; i <= 6; ++i) {
        auto *box = new QLineEdit(pctBarra);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(i % 3 == 0 ? 4 : 2);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(carattere);
        Txt[std::size_t(i)] = box;
        // The period of the list: it chooses what is listed, nothing to keep.
        SoloRicerca(box);
        CampoTesto *campo = CampoTesto::applica(box, Filtro::Cifre);
        // Enter is left to tastiSchermo, which treats it as the down arrow and chooses the next
        // box itself.
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { casellaLasciata(i); });
    }
    for (int i = 0; i < 2; ++i) {
        cmdData[std::size_t(i)] = bottone(QStringLiteral(">"), QStringLiteral("cmdData%1").arg(i), pctBarra);
        SegnaSoloTab(cmdData[std::size_t(i)]);
    }
    cmdVariaz = bottone(QStringLiteral("&ESEGUI"), QStringLiteral("cmdVariaz"), pctBarra);
    cmdCateg = bottone(QStringLiteral("&CATEGORIE"), QStringLiteral("cmdCateg"), pctBarra);
    CmdExp = bottone(QStringLiteral("EXCEL"), QStringLiteral("CmdExp"), pctBarra);
    CmdExp->setToolTip(QStringLiteral("Esporta l'elenco"));
    Cmdc = bottone(QStringLiteral("&USCITA"), QStringLiteral("Cmdc"), pctBarra);
    chkValuta = new QCheckBox(QStringLiteral("Valuta"), pctBarra);
    chkValuta->setObjectName(QStringLiteral("chkValuta"));
    optAttivi = new QRadioButton(QStringLiteral("Attivi"), pctBarra);
    optAttivi->setObjectName(QStringLiteral("optAttivi"));
    // The two radio buttons share a parent, so Qt makes them exclusive. One must be checked before
    // the first load, which reads optClose.
    optAttivi->setChecked(true);
    optClose = new QRadioButton(QStringLiteral("Chiusi"), pctBarra);
    optClose->setObjectName(QStringLiteral("optClose"));
    // Which indices the list shows.
    for (QWidget *vista : std::initializer_list<QWidget *>{chkValuta, optAttivi, optClose})
        SoloRicerca(vista);
    QPalette viola = optClose->palette();
    viola.setColor(QPalette::WindowText, colore(kColoreChiuso));
    optClose->setPalette(viola);
    // Leaving a half-typed date box for these shows no date error.
    SegnaSenzaControllo(Cmdc);
    SegnaSenzaControllo(CmdExp);
    impostaBottoneUscita(Cmdc);

    tdbgVarInd = new grid::DataGrid(this);
    tdbgVarInd->setObjectName(QStringLiteral("tdbgVarInd"));
    m_modello = new grid::DataGridModel(colonne(), this);
    // Column -1 asks stileCella for the style of the whole row rather than of one cell.
    m_modello->setRowStyle([this](int r) { return stileCella(r, -1); });
    m_modello->setCellStyle([this](int r, int c) { return stileCella(r, c); });
    m_modello->setCellTip([this](int, int c) { return suggerimento(c); });
    tdbgVarInd->setModel(m_modello);
    // Qt delivers the mouse events of a table and of its heading to their viewports, so the filter
    // is installed there and not on the views.
    tdbgVarInd->splitView(0)->viewport()->installEventFilter(this);
    tdbgVarInd->splitView(0)->horizontalHeader()->viewport()->installEventFilter(this);
    tdbgVarInd->splitView(0)->horizontalHeader()->setToolTip(
        QStringLiteral("Ordinamento colonna: Sx=Cresc., Dx=Decr."));

    pctRicerca = new QFrame(this);
    pctRicerca->setObjectName(QStringLiteral("pctRicerca"));
    static_cast<QFrame *>(pctRicerca)->setFrameShape(QFrame::Box);
    pctRicerca->setAutoFillBackground(true);
    auto *lbProdotto = new QLabel(QStringLiteral("Prodotto "), pctRicerca);
    lbProdotto->move(forms::twipsToPixels(60, this), forms::twipsToPixels(60, this));
    Txt[7] = new QLineEdit(pctRicerca);
    Txt[7]->setObjectName(QStringLiteral("Txt7"));
    Txt[7]->setFont(carattere);
    Txt[7]->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; color: #000040; }"));
    // It finds a product in the list.
    SoloRicerca(Txt[7]);
    CampoTesto *ricerca = CampoTesto::applica(Txt[7], Filtro::Maiuscole);
    ricerca->impostaInvioAvanza(false);
    // Leaving the search box by any accepted exit closes the panel, looks the code up once more
    // and puts the focus on the list, so the arrow keys go on from the row found.
    ricerca->impostaControlloUscita([this] {
        pctRicerca->hide();
        CercaProdottoElenco();
        tdbgVarInd->setFocus(Qt::OtherFocusReason);
    });
    ricerca->impostaRicerca([this] { ApriRicercaProdotto(); });
    pctRicerca->hide();
    Picture2 = new PannelloStoria(this);

    // On the application, after the shared key preview: F2 closes the search panel first.
    qApp->installEventFilter(this);
    // Connected last, when every widget exists and the initial states are set, so building the
    // screen starts no load.
    collega();
}

void VarIndici::costruisciMenu()
{
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    Mu_Fine = menu->addAction(QStringLiteral("&Fine"));
    Mu_Varie = menu->addMenu(QStringLiteral("&Varie"));
    Mu_Varie->setObjectName(QStringLiteral("Mu_Varie"));
    Mu_Appl[0] = Mu_Varie->addAction(QStringLiteral("&Prodotti"));
    Mu_Appl[0]->setShortcut(QKeySequence(Qt::Key_F7));
    Mu_Appl[1] = Mu_Varie->addAction(QStringLiteral("&Valute"));
    Mu_Appl[1]->setShortcut(QKeySequence(Qt::Key_F8));
    for (QAction *a : Mu_Appl) {
        a->setShortcutContext(Qt::WindowShortcut);
        // Also added to the window itself, so that F7 and F8 belong to the whole screen and not
        // just to the menu that shows them.
        addAction(a);
    }
    // Opened by rigaRilasciata, which first rewrites two of the captions with the code of the row
    // under the mouse.
    Mp_popup = new QMenu(QStringLiteral("BASE"), this);
    Mp_popup->setObjectName(QStringLiteral("Mp_popup"));
    Mu_PerProd = Mp_popup->addAction(QStringLiteral("&Per Prodotto"));
    Mu_StatProd = Mp_popup->addAction(QStringLiteral("&Statistiche"));
    Mp_popup->addSeparator();
    // It needs no handler: choosing any entry closes a Qt menu.
    Mu_Chiudi = Mp_popup->addAction(QStringLiteral("&Chiudi il menu"));
}

void VarIndici::collega()
{
    for (int i = 0; i < 2; ++i)
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { scegliData(i); });
    connect(cmdVariaz, &QPushButton::clicked, this, &VarIndici::CaricaVariazioni);
    connect(Mu_StatProd, &QAction::triggered, this, [this] { StatisticheProdotto(this, m_codiceCorrente); });
    // The members are read when the entry is chosen, so the panel gets the row last clicked, not
    // the one current when this was connected.
    connect(Mu_PerProd, &QAction::triggered, this,
            [this] { Picture2->apri(m_codiceCorrente, m_descrizioneCorrente); });
    // The signal is clicked and not toggled: changing from one radio button to the other toggles
    // both and would load the list twice.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{optAttivi, optClose, chkValuta})
        connect(b, &QAbstractButton::clicked, this, &VarIndici::CaricaVariazioni);
    connect(cmdCateg, &QPushButton::clicked, this, &VarIndici::categorie);
    connect(CmdExp, &QPushButton::clicked, this,
            [this] { EsportaExcel(*tdbgVarInd, QStringLiteral("VarIndici")); });
    connect(Cmdc, &QPushButton::clicked, this, &QDialog::reject);
    connect(Mu_Fine, &QAction::triggered, this, &QDialog::reject);
    connect(Mu_Appl[0], &QAction::triggered, this, &VarIndici::prodotti);
    connect(Mu_Appl[1], &QAction::triggered, this, &VarIndici::valute);
    // It also fires when code sets the text, so a product picked in the catalogue is found in the
    // list without a further call.
    connect(Txt[7], &QLineEdit::textChanged, this, &VarIndici::CercaProdottoElenco);
}

// Recomputes every position from the current window size; showEvent and resizeEvent call it, and
// calling it again is harmless because x starts over each time.
void VarIndici::disponi()
{
    const int cimaMenu = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), cimaMenu);
    pctBarra->setGeometry(0, cimaMenu, width(), forms::twipsToPixels(465, this));
    // The bar's controls in their designed order, each as wide as its text needs.
    int x = forms::twipsToPixels(60, this);
    const int y = forms::twipsToPixels(60, this);
    const int alto = forms::twipsToPixels(330, this);
    // `esatta`: that width in twips instead of what the text needs.
    const auto metti = [&](QWidget *w, int minimo = 0, int esatta = 0) {
        const int largo = esatta > 0 ? forms::twipsToPixels(esatta, this)
                                     : std::max(w->sizeHint().width(), forms::twipsToPixels(minimo, this));
        w->setGeometry(x, y, largo, alto);
        x += largo + forms::twipsToPixels(30, this);
    };
    metti(pctBarra->findChild<QLabel *>(QStringLiteral("lbDal")));
    for (int i = 1; i <= 6; ++i) {
        if (i == 4) metti(pctBarra->findChild<QLabel *>(QStringLiteral("lbAl")));
        QLineEdit *box = Txt[std::size_t(i)];
        // Wide enough for one digit more than the box accepts, plus 8 pixels for the frame: a day
        // box is measured with three zeros, a year box with five.
        box->setGeometry(
            x, y, box->fontMetrics().horizontalAdvance(QString(box->maxLength() + 1, QLatin1Char('0'))) + 8,
            alto);
        x += box->width() + forms::twipsToPixels(15, this);
        // Each date button follows the year of its own date: button 0 after box 3, button 1 after
        // box 6.
        if (i == 3 || i == 6) metti(cmdData[i == 3 ? 0 : 1], 0, 300);
    }
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmdVariaz, cmdCateg, CmdExp, Cmdc, chkValuta, optAttivi, optClose})
        metti(w, 300);
    // The list fills the rest, 20 twips from the right and bottom edges.
    const int cima = cimaMenu + forms::twipsToPixels(kCimaGriglia, this);
    // The sizes are held at zero or more, since a window lower than the menu and bar would give a
    // negative height.
    tdbgVarInd->setGeometry(0, cima, std::max(0, width() - forms::twipsToPixels(20, this)),
                            std::max(0, height() - cima - forms::twipsToPixels(20, this)));
}

// ---- The list ----

void VarIndici::CaricaVariazioni()
{
    // Runs in a fixed order: empty the model, rebuild the rows, set the widths, then reopen the
    // model sorted. On an error it stops after the rebuild, with the list hidden and the old
    // column widths kept.
    ClessidraOn();
    tdbgVarInd->hide();
    // The list is read again once it is rewritten.
    m_modello->close();
    // Counted before the rebuild, so a load that ends in an error counts too.
    ++m_ricostruzioni;
    CaselleVariazioni caselle;
    for (int i = 1; i <= 6; ++i)
        caselle.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    // The earlier value is put back afterwards, because the constructor and attivazione call this
    // with the flag already raised and still need it.
    const bool prima = m_riempimento;
    m_riempimento = true;
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    m_esito = nivaro::CaricaVariazioni(gDbWork, gRsIndici, gParametri,
                                       caselle.richiesta(optClose->isChecked(), chkValuta->isChecked()));
    m_riempimento = prima;
    if (!m_esito.errore.isEmpty()) {
        // The hourglass goes before the message, so the user does not answer a box under a busy
        // cursor.
        ClessidraOff();
        MostraAvviso({m_esito.errore, vb::vbOKOnly | vb::vbExclamation, QStringLiteral("ERRORE")});
        return;
    }
    // The old width per character is narrower than the grid's font: never below what the longest
    // text and the heading need on screen.
    const std::array<int, 3> lunghezze{m_esito.lunghezzaCodice, m_esito.lunghezzaDescrizione,
                                       m_esito.lunghezzaCategoria};
    const QFontMetrics metriche = tdbgVarInd->fontMetrics();
    for (int c = 0; c < 3; ++c) {
        const int testo =
            std::max(metriche.horizontalAdvance(QString(lunghezze[std::size_t(c)], QLatin1Char('X'))),
                     metriche.horizontalAdvance(tdbgVarInd->columnCaption(c)));
        // Room for the wider of the longest text, measured as that many X, and the heading, plus
        // two average characters; converted to twips, the unit of the widths it is compared with.
        const int schermo = int(forms::pixelsToTwips(testo + metriche.averageCharWidth() * 2, this));
        // Only the code column may grow beyond the computed width. With 1000 computed and 1200
        // needed, column 0 becomes 1200, while columns 1 and 2 stay at 1000 because the ceiling is
        // the computed width itself.
        const int tetto = c == 0 ? schermo : m_esito.larghezze[std::size_t(c)];
        tdbgVarInd->setColumnWidth(c, std::max(m_esito.larghezze[std::size_t(c)], std::min(schermo, tetto)));
    }
    OrdinaVariazioni();
    std::vector<int> visibili;
    // Hidden columns are left out, so they add nothing to the list width the constructor uses for
    // the window.
    for (int c = 0; c < tdbgVarInd->columnCount(); ++c)
        if (tdbgVarInd->columnVisible(c)) visibili.push_back(tdbgVarInd->columnWidth(c));
    m_larghezzaElenco = LarghezzaElencoVariazioni(0, visibili);
    if (m_esito.mostra) tdbgVarInd->show();
    // The search box beside the code column, as long as the longest code.
    Txt[7]->setMaxLength(m_esito.lunghezzaCodice);
    // 120 twips for each character and 120 to spare: a longest code of 10 characters gives 1320
    // twips.
    Txt[7]->setGeometry(forms::twipsToPixels(900, this), forms::twipsToPixels(30, this),
                        forms::twipsToPixels(120 * m_esito.lunghezzaCodice + 120, this),
                        forms::twipsToPixels(330, this));
    pctRicerca->resize(Txt[7]->geometry().right() + forms::twipsToPixels(60, this),
                       forms::twipsToPixels(400, this));
    // Starts 20 twips beyond the code column, so the codes stay readable while the user types.
    pctRicerca->move(tdbgVarInd->x() + forms::twipsToPixels(tdbgVarInd->columnWidth(0) + 20, this),
                     tdbgVarInd->y());
    ClessidraOff();
}

// Reads the sorted rows through a fresh query. When there is no statement for the field and
// direction the model stays as it was; a database error is shown here and does not reach the
// caller.
void VarIndici::OrdinaVariazioni()
{
    const std::optional<QString> sql = nivaro::OrdinaVariazioni(m_campoOrdine, m_versoOrdine);
    if (!sql) return;
    try {
        m_modello->open({gDbWork, *sql, {}, {}, {}, {}});
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly | vb::vbExclamation, QStringLiteral("ERRORE")});
    }
}

// The column background is chosen first and the rule then sets the text colour, so the three fixed
// columns keep their background whatever the rule says. A row outside the model gets that
// background alone.
grid::CellStyle VarIndici::stileCella(int riga, int colonna) const
{
    grid::CellStyle stile;
    if (colonna >= 0 && colonna <= 2) stile.back = colore(kColoreColonneFisse);
    if (riga < 0 || riga >= m_modello->rowCount()) return stile;
    RigaVariazione testi;
    // Filled in the order of colonne(), with the texts as displayed; the style rules rely on those
    // positions.
    for (int c = 0; c < 12; ++c)
        testi[std::size_t(c)] = m_modello->data(m_modello->index(riga, c)).toString();
    // A missing end date is passed as day 0.
    const StileVariazione s =
        colonna < 0 ? StileRigaVariazione(testi)
                    : StileCellaVariazione(colonna, testi, gCodEuro, m_esito.dal, m_esito.al.value_or(0));
    switch (s.tipo) {
    case StileVariazione::Tipo::Colore:
        stile.fore = colore(s.colore);
        break;
    case StileVariazione::Tipo::Nascosto:
        // Hiding is done by writing in the background colour. A cell without a background of its
        // own takes the table's base colour, as both colours must be equal for the text to vanish.
        if (!stile.back.isValid()) stile.back = tdbgVarInd->splitView(0)->palette().color(QPalette::Base);
        stile.fore = stile.back;
        break;
    case StileVariazione::Tipo::Invariato:
        break;
    }
    return stile;
}

// The columns with a tip are the ones doppioClic acts on; a change in one switch belongs in the
// other.
QString VarIndici::suggerimento(int colonna) const
{
    switch (colonna) {
    case 0:
    case 1:
        return QStringLiteral("Doppio click per aggiornamento del PRODOTTO ");
    case 2:
        return QStringLiteral("Doppio click per aggiornamento della CATEGORIA ");
    case 7:
        return QStringLiteral("Doppio click per indici iniziali alla data");
    case 8:
        return QStringLiteral("Doppio click per indici finali alla data");
    default:
        return QString();
    }
}

// Works out the column from x, which is relative to the heading's viewport, and sorts only when
// the column or direction differs from the last sort made here.
void VarIndici::intestazionePremuta(int x, Qt::MouseButton bottone)
{
    QHeaderView *intestazione = tdbgVarInd->splitView(0)->horizontalHeader();
    const int colonna = intestazione->logicalIndexAt(x);
    std::vector<ColonnaTdb> colonne;
    // The check below works in twips, so the position and width of each section are converted,
    // hidden ones included to keep the numbers aligned with the columns.
    for (int c = 0; c < intestazione->count(); ++c)
        colonne.push_back({forms::pixelsToTwips(intestazione->sectionViewportPosition(c), this),
                           forms::pixelsToTwips(intestazione->sectionSize(c), this), true});
    m_colonnaCliccata = colonna;
    if (colonna < 0 || !ClickIntestazioneTdb(-1, colonne, colonna, forms::pixelsToTwips(x, this))) return;
    const auto &campi = CampiOrdineVariazioni();
    // A column past the end of the field list keeps the previous field, yet the button still sets
    // the direction.
    if (colonna < int(campi.size())) m_campoOrdine = campi[std::size_t(colonna)];
    // The left button sorts ascending, the right one descending, in both grids of the screen.
    m_versoOrdine = bottone == Qt::LeftButton ? 1 : 2;
    // Pressing the same heading with the same button again costs no query.
    if (m_versoOrdine == m_ultimoVerso && m_campoOrdine == m_ultimoCampo) return;
    OrdinaVariazioni();
    m_ultimoCampo = m_campoOrdine;
    m_ultimoVerso = m_versoOrdine;
}

// Records the clicked cell for what may follow: the column for doppioClic, the code and
// description for the popup entries. Row -1 means the click fell outside the rows; the panels
// still close, but the current product stays.
void VarIndici::rigaRilasciata(int riga, int colonna, Qt::MouseButton bottone)
{
    pctRicerca->hide();
    Picture2->hide();
    m_colonnaCliccata = colonna;
    if (riga < 0 || riga >= m_modello->rowCount()) return;
    tdbgVarInd->setCurrentCell(riga, std::max(0, colonna));
    m_codiceCorrente = m_modello->data(m_modello->index(riga, 0)).toString();
    m_descrizioneCorrente = m_modello->data(m_modello->index(riga, 1)).toString();
    // Only the right button goes on to the menu, and only after the product is stored, since the
    // menu entries act on it.
    if (colonna < 0 || bottone != Qt::RightButton) return;
    // The captions open the quote and this closes it: code AB1 gives 'AB1'.
    const QString nome = m_codiceCorrente + QLatin1Char('\'');
    Mu_PerProd->setText(QStringLiteral("&Indici del prodotto  '") + nome);
    Mu_StatProd->setText(QStringLiteral("&Statistiche del prodotto  '") + nome);
    QTableView *vista = tdbgVarInd->splitView(0);
    const QRect r = vista->visualRect(m_modello->index(riga, 0));
    const QPoint punto =
        vista->viewport()->mapToGlobal(QPoint(0, r.top() + r.height() + forms::twipsToPixels(30, this)));
    // The menu opens at the left edge of the list, 30 twips below the row, so the row stays
    // visible. The call returns at once and the choice arrives later as a signal.
    Mp_popup->popup(QPoint(tdbgVarInd->mapToGlobal(QPoint(0, 0)).x(), punto.y()));
}

// Qt sends press and release before the double click, so rigaRilasciata has already set the row
// and the column used here.
void VarIndici::doppioClic()
{
    const int riga = tdbgVarInd->row();
    if (m_colonnaCliccata < 0 || riga < 0 || riga >= m_modello->rowCount()) return;
    const auto campo = [this, riga](const char *nome) {
        return m_modello->field(riga, QString::fromLatin1(nome));
    };
    switch (m_colonnaCliccata) {
    case 0:
    case 1:
        apriCatalogo(3, campo("VCodice").toString(), ModaleVariazioni::DoppioClicProdotto);
        return;
    case 2:
        // The category goes to the modal screen through globals, set before it opens. m_salto is
        // not touched on this path, so with the flag down attivazione reloads the list on return.
        gCodiceScelto = campo("VCategoria").toString();
        gDescrizioneScelta.clear();
        gFormChiamante = this;
        MostraModale(Schermo::GesCategorie, this);
        attivazione();
        return;
    case 7:
    case 8: {
        const vb::Variant data = campo(m_colonnaCliccata == 7 ? "VOldData" : "VNewData");
        // A row without that date leaves the period as it is.
        if (!data.isNumber()) return;
        // The initial date goes to boxes 1 to 3, the final one to 4 to 6; the conversion drops any
        // time of day.
        scriviData(m_colonnaCliccata == 7 ? 1 : 4, long(data.toDouble()));
        CaricaVariazioni();
        return;
    }
    default:
        return;
    }
}

// Splits a day number over three boxes starting at `primo`: 45000 is 15/03/2023 and gives 15, 03
// and 2023. The flag is up meanwhile, as the boxes briefly mix the old date with the new.
void VarIndici::scriviData(int primo, long giorno)
{
    const bool prima = m_riempimento;
    m_riempimento = true;
    const vb::Date d{static_cast<double>(giorno)};
    Txt[std::size_t(primo)]->setText(vb::Format(d, QStringLiteral("dd")));
    Txt[std::size_t(primo + 1)]->setText(vb::Format(d, QStringLiteral("mm")));
    Txt[std::size_t(primo + 2)]->setText(vb::Format(d, QStringLiteral("yyyy")));
    m_riempimento = prima;
}

// ---- Buttons and menus ----

void VarIndici::scegliData(int indice)
{
    const int primo = indice == 0 ? 1 : 4;
    const QString testo = Txt[std::size_t(primo)]->text().trimmed() + QLatin1Char('/') +
                          Txt[std::size_t(primo + 1)]->text().trimmed() + QLatin1Char('/') +
                          Txt[std::size_t(primo + 2)]->text().trimmed();
    // The picker starts on the typed date, or on today when the boxes do not make a valid one.
    const vb::Date prima = vb::IsDate(testo) ? vb::CDate(testo) : vb::Date(double(Oggi().day()));
    // The same global carries the date into the picker and its answer back, so the starting day is
    // kept in `prima` for the comparison below.
    gDataScelta = prima;
    Datario::istanza().mostra();
    m_riempimento = true;
    // A cancelled picker leaves a day before 01/01/1900, which the period turns into today.
    if (gDataScelta.day() >= vb::kFirstDay) scriviData(primo, gDataScelta.day());
    ImpostaPeriodo(Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], indice, 0, 0);
    m_salto = SaltoDopoModale(ModaleVariazioni::Data);
    m_riempimento = false;
    // Compared after ImpostaPeriodo has run, so a period it changed counts too. Going from
    // 15/03/2023 to 20/03/2023 reloads; confirming the same day with the period unchanged does
    // not.
    if (prima.day() != gDataScelta.day() || gPeriodoCambiato) CaricaVariazioni();
    attivazione();
}

void VarIndici::categorie()
{
    m_salto = SaltoPrimaModale(ModaleVariazioni::Categorie);
    // While this is above zero casellaLasciata checks nothing, so losing the focus to the modal
    // screen raises no date error. It must return to 0 or the checks would stay off.
    gParametro = 10;
    MostraModale(Schermo::GesTipEC, this);
    gParametro = 0;
    m_salto = SaltoDopoModale(ModaleVariazioni::Categorie);
    attivazione();
}

// Common path for opening the catalogue from the menu or from a row. Whether the list is read
// again on return depends on the catalogue's own answer or on a change in the count of confirmed
// writes.
void VarIndici::apriCatalogo(int azione, const QString &codice, ModaleVariazioni modale)
{
    m_salto = SaltoPrimaModale(modale);
    gFormChiamante = this;
    PassaggioProdotti p;
    p.azione = azione;
    // A product of the closed list is found among the closed ones.
    p.ancheClose = optClose->isChecked() ? 1 : 0;
    p.codProd = codice;
    p.desProd = QString();
    // Its answer says only how its last detail view was left: a product deleted or renamed before
    // another detail was left by "&USCITA" changed the list all the same.
    const long long scritture = dao::scrittureConfermate();
    ApriProdotti(p, this);
    const bool scritto = dao::scrittureConfermate() != scritture;
    // -1 is the Visual Basic value for true, 0 for false.
    m_salto = SaltoDopoModale(modale, p.cambiato || scritto ? -1 : 0);
    attivazione();
}

void VarIndici::prodotti()
{
    gCodiceScelto.clear();
    apriCatalogo(1, QString(), ModaleVariazioni::Prodotti);
}

void VarIndici::valute()
{
    m_salto = SaltoPrimaModale(ModaleVariazioni::Valute);
    // Set before the screen opens, so that it is in place when the screen is built.
    gModoCambi = 2;
    MostraModale(Schermo::GesCambi, this);
    m_salto = SaltoDopoModale(ModaleVariazioni::Valute);
    attivazione();
}

// Called after the modal screens and on the first show. A raised m_salto is used up by one call,
// so it skips a single reload and the next activation loads again.
void VarIndici::attivazione()
{
    if (!m_aperta) {
        // Deferred to the event loop, because this can run inside the show event and the dialog
        // should finish showing before it is closed.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (m_salto) {
        m_salto = false;
        return;
    }
    const bool prima = m_riempimento;
    m_riempimento = true;
    CaricaVariazioni();
    m_riempimento = prima;
}

// ---- Boxes, keys and search ----

int VarIndici::casellaCorrente() const
{
    // Gives 1 to 6 for the date boxes, 7 for the search box and 0 when the focus is elsewhere.
    QWidget *fuoco = QApplication::focusWidget();
    for (int i = 1; i <= 7; ++i)
        if (fuoco == Txt[std::size_t(i)]) return i;
    return 0;
}

void VarIndici::casellaLasciata(int box)
{
    // The message of a date error moves the focus and would trigger this again, hence m_inErrore;
    // the other conditions skip boxes filled by code, a running search and a modal screen or error
    // in progress.
    if (m_inErrore || m_riempimento || gInRicerca || gParametro > 0) return;
    CaselleVariazioni caselle;
    for (int i = 1; i <= 6; ++i)
        caselle.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    const int errore = caselle.ControllaCasellaData(box, Oggi().day());
    if (errore == 0) return;
    // Holds the error number while the message is up and is cleared afterwards, so later exits are
    // checked again.
    gParametro = std::int16_t(errore);
    m_inErrore = true;
    erroreCampo(errore, CaselleVariazioni::MessaggioErrore(errore),
                Txt[std::size_t(CaselleVariazioni::CasellaDellErrore(errore))]);
    m_inErrore = false;
    gParametro = 0;
}

void VarIndici::mostraRicerca()
{
    // Shown before it takes the focus, since a hidden Qt widget cannot receive it at once, and
    // raised because it lies over the list.
    pctRicerca->show();
    pctRicerca->raise();
    Txt[7]->setFocus(Qt::OtherFocusReason);
}

// Works in two steps: from anywhere else it only opens the search panel, and from inside the
// search box it opens the catalogue to pick a product.
void VarIndici::ApriRicercaProdotto()
{
    if (casellaCorrente() != 7) {
        mostraRicerca();
        return;
    }
    gDescrizioneScelta.clear();
    gFormChiamante = this;
    PassaggioProdotti p;
    p.azione = 0;
    ApriProdotti(p, this);
    // Leaving the catalogue without a choice keeps what was typed. A choice changes the text, and
    // that starts the search in the list.
    if (!p.codiceScelto.trimmed().isEmpty()) Txt[7]->setText(p.codiceScelto);
}

// Goes to the first row whose code begins with the text, in the order shown: "AB" stops at AB10 if
// it comes before AB2. An empty text matches the first row; without a match the current row stays.
void VarIndici::CercaProdottoElenco()
{
    const QString testo = Txt[7]->text();
    // The loop goes by the row count, so rows not fetched yet must be brought in first or they
    // would never match.
    m_modello->fetchAll();
    for (int r = 0; r < m_modello->rowCount(); ++r) {
        if (m_modello->field(r, QStringLiteral("VCodice")).toString().left(testo.size()) == testo) {
            tdbgVarInd->setCurrentCell(r, std::max(0, tdbgVarInd->col()));
            return;
        }
    }
}

// Returning true means the key has been dealt with here; other keys, and arrows pressed outside
// the boxes, return false.
bool VarIndici::tastiSchermo(QKeyEvent *, int codiceTasto, int)
{
    if (codiceTasto == kTastoF4) {
        // It moves on from the box entered last as from inside it.
        riprendiCasellaEntrata();
        if (pctRicerca->isVisible())
            ApriRicercaProdotto();
        else
            mostraRicerca();
        return true;
    }
    const int box = casellaCorrente();
    if (box == 0) return false;
    const int tasto = codiceTasto == kTastoInvio ? kTastoGiu : codiceTasto;
    if (tasto == kTastoGiu) {
        // Boxes 1 to 5 lead to the next number, so 3 goes on to 4, the start of the second date.
        // From 6 and 7 the general field order takes over.
        if (box >= 6) {
            ProssimoCampo(Txt[std::size_t(box)]);
        } else {
            // Cleared before the focus moves, because casellaLasciata skips its check while this
            // is above zero.
            gParametro = 0;
            Txt[std::size_t(box + 1)]->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    if (tasto == kTastoSu) {
        // Up from box 1 wraps round to 6. In the search box the key is swallowed and the focus
        // stays.
        if (box <= 6) {
            gParametro = 0;
            Txt[std::size_t(box == 1 ? 6 : box - 1)]->setFocus(Qt::BacktabFocusReason);
        }
        return true;
    }
    return false;
}

// ---- Window events ----

void VarIndici::showEvent(QShowEvent *evento)
{
    // Taken before the base handler runs, so that it still tells a first show from a later one.
    const bool ripresa = Schermata::aperta();
    Schermata::showEvent(evento);
    disponi();
    // Restored, shown again or back in front, it reads nothing again.
    if (ripresa) return;
    // The first activation: it closes a screen without the products table, and otherwise only
    // lowers the flag the opening raised.
    attivazione();
}

void VarIndici::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // One dimension is corrected at a time, and each resize brings a new event that checks again.
    // A window too low and too narrow is first made higher, then wider, and laid out once both
    // fit.
    if (height() < forms::twipsToPixels(kAltezzaMinima, this)) {
        resize(width(), forms::twipsToPixels(kAltezzaMinima, this));
        return;
    }
    if (width() < forms::twipsToPixels(kLarghezzaMinima, this)) {
        resize(forms::twipsToPixels(kLarghezzaMinima, this), height());
        return;
    }
    disponi();
}

// Reached from every reject. When closing is refused nothing has been released yet, so the screen
// goes on working.
void VarIndici::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Skipped when the tables never opened. The period type is stored under the key the
    // constructor reads, and lowering the flag keeps the tables from being closed twice.
    if (m_aperta) {
        ScriviIni(gPathIniSvr, kSezioneIni, kChiavePeriodo, QString::number(gTipoPeriodo));
        ChiudiProdotti();
        m_aperta = false;
    }
    // The dialog object can outlive its closing, and until then it would go on receiving the
    // events of the whole application.
    qApp->removeEventFilter(this);
    // Neither size nor place is kept: each opening sizes the screen to its list.
    QDialog::done(risultato);
}

// Installed on the application as well as on the list, so it sees events of other windows too and
// each branch must check the target. Events it does not consume go on to the base filter.
bool VarIndici::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Events can arrive while the screen is still being built, before the list exists.
    if (!tdbgVarInd) return Schermata::eventFilter(oggetto, evento);
    auto *w = qobject_cast<QWidget *>(oggetto);
    const bool mio = w && w->window() == this;
    if (mio && evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (tasto->key() == Qt::Key_F2 && pctRicerca->isVisible() &&
            !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Consumed here, so F2 with the panel open closes only the panel and does nothing
            // else.
            pctRicerca->hide();
            return true;
        }
    }
    QTableView *vista = tdbgVarInd->splitView(0);
    if (evento->type() == QEvent::MouseButtonRelease && oggetto == vista->horizontalHeader()->viewport()) {
        auto *m = static_cast<QMouseEvent *>(evento);
        pctRicerca->hide();
        Picture2->hide();
        intestazionePremuta(m->position().toPoint().x(), m->button());
    } else if (evento->type() == QEvent::MouseButtonRelease && oggetto == vista->viewport()) {
        auto *m = static_cast<QMouseEvent *>(evento);
        const QModelIndex i = vista->indexAt(m->position().toPoint());
        // Below the last row or beyond the last column there is no valid index, and -1 is passed
        // for both.
        rigaRilasciata(i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1, m->button());
    } else if (evento->type() == QEvent::MouseButtonDblClick && oggetto == vista->viewport()) {
        doppioClic();
        return true;
    } else if (evento->type() == QEvent::MouseButtonDblClick) {
        // The date box has the focus after such a click, so the call opens the search panel and
        // not the catalogue.
        for (int i = 1; i <= 6; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                ApriRicercaProdotto();
                return true;
            }
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
