/*
 * Lists the categories that match a search text and lets the user pick one, edit one or export the
 * list. Typing, a heading click and the return from the editor end in OrdinaElenco, which builds
 * the statement from the stored text, column and direction and reopens the model. The second
 * button either moves into the grid or opens the editor; its caption is the state that tells
 * which, and focus events switch it. gCodiceScelto carries the starting code in and the chosen
 * code out, and also passes a code to the editor.
 */
#include "clients/GesCategorie.h"

#include "clients/engine/Categorie.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Strings.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace nivaro
{

namespace
{

constexpr long kLarghezza = 6105, kAltezza = 5700, kCimaGriglia = 1320;
// These captions double as state: premiBottone1 and apriEditore compare them and the focus
// handling sets them, so the two must stay distinct.
const QString kSeleziona = QStringLiteral("&X SELEZIONA");
const QString kRicerca = QStringLiteral("&X RICERCA");

std::vector<grid::GridColumn> colonne()
{
    const struct {
        const char *titolo;
        int larghezza;
    } tabella[clienti::kColonneCategorie] = {
        {"CODICE", 3300}, {"BC", 450}, {"Tot", 500}, {"Sv.Ind.", 750}, {"Colore", 900}};
    // Titles and widths are paired with CampoColonnaCategorie by position, so the table must keep
    // that function's column order.
    std::vector<grid::GridColumn> c;
    for (int i = 0; i < clienti::kColonneCategorie; ++i) {
        grid::GridColumn g;
        g.caption = QLatin1String(tabella[i].titolo);
        g.field = clienti::CampoColonnaCategorie(i);
        g.width = tabella[i].larghezza;
        // The colour shows in the row itself.
        g.visible = i != 4;
        c.push_back(g);
    }
    return c;
}

} // namespace

GesCategorie::GesCategorie(QWidget *parent) : Schermata(QStringLiteral("GesCategorie"), parent)
{
    // Raised until the end so that filling CodTab below does not start a search of its own; one
    // explicit search follows once everything is built.
    m_passaggio = true;
    costruisci();
    impostaTasti();
    cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[1]->setText(kSeleziona);
    cmdRt[2]->setText(QStringLiteral("&USCITA"));
    cmdRt[0]->hide();
    cmdRt[1]->hide();
    m_colonna = 0;
    m_crescente = true;
    gRispostaConferma = 0;
    // The incoming code has to be copied before the globals are emptied, which is done so that
    // nothing stale is handed back.
    CodTab->setText(gCodiceScelto);
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    FiltraCategorie(CodTab->text());
    AggiornaPulsanti();
    m_passaggio = false;
}

GesCategorie::~GesCategorie() = default;

void GesCategorie::costruisci()
{
    setWindowTitle(QStringLiteral("GESTIONE CATEGORIE"));
    impostaBordoSchermata(Bordo::Ridimensionabile);
    // These flags give a title bar without a close button, so a click there cannot bypass esci,
    // which empties the globals.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The width stays the design width; the height is the user's.
    resize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
    setFixedWidth(forms::twipsToPixels(kLarghezza, this));
    // Leaves at least 1500 twips of grid under its top edge, 2820 in all.
    setMinimumHeight(forms::twipsToPixels(kCimaGriglia + 1500, this));

    Label1 = new QLabel(QStringLiteral("Codice"), this);
    forms::placeTwips(*Label1, 120, 120, 1500, 240);
    CodTab = new QLineEdit(this);
    CodTab->setObjectName(QStringLiteral("CodTab"));
    // It searches the list.
    SoloRicerca(CodTab);
    CodTab->setMaxLength(40);
    forms::placeTwips(*CodTab, 120, 390, kLarghezza - 360, 330);
    CodTab->installEventFilter(this);
    connect(CodTab, &QLineEdit::textChanged, this, [this] {
        // Text set while m_passaggio is raised, or while the box lacks the focus, does not start a
        // search.
        if (m_passaggio || !CodTab->hasFocus()) return;
        FiltraCategorie(CodTab->text());
        AggiornaPulsanti();
    });

    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdRt%1").arg(i));
        forms::placeTwips(*b, 120 + i * 1380, 840, 1320, 375);
        cmdRt[std::size_t(i)] = b;
    }
    connect(cmdRt[0], &QPushButton::clicked, this, &GesCategorie::conferma);
    connect(cmdRt[1], &QPushButton::clicked, this, &GesCategorie::premiBottone1);
    connect(cmdRt[2], &QPushButton::clicked, this, &GesCategorie::esci);
    impostaBottoneUscita(cmdRt[2]);
    cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    forms::placeTwips(*cmdExcel, kLarghezza - 1140, 840, 900, 375);
    connect(cmdExcel, &QPushButton::clicked, this,
            [this] { EsportaExcel(*TDBGrid2, QStringLiteral("Categorie")); });

    m_modello = new grid::DataGridModel(colonne(), this);
    m_modello->setRowStyle([this](int riga) {
        grid::CellStyle stile;
        // The colour is read from the row's field although its column is hidden; a value that is
        // not a number leaves the default colour.
        const vb::Variant colore = m_modello->field(riga, QStringLiteral("Colore"));
        if (colore.isNumber()) stile.fore = ColoreVb(qint64(colore.toDouble()));
        return stile;
    });
    TDBGrid2 = new grid::DataGrid(this);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setModel(m_modello);
    for (int c = 0; c < clienti::kColonneCategorie; ++c)
        TDBGrid2->setColumnVisible(c, m_modello->column(c).visible);
    forms::placeTwips(*TDBGrid2, 120, kCimaGriglia, kLarghezza - 240, kAltezza - kCimaGriglia - 20);
    QTableView *vista = TDBGrid2->splitView(0);
    vista->installEventFilter(this);
    // The heading's viewport, not the header itself, receives the mouse presses that eventFilter
    // turns into sorting.
    vista->horizontalHeader()->viewport()->installEventFilter(this);
    // As button 1 while the grid has the focus: the editor on the current row.
    connect(TDBGrid2, &grid::DataGrid::activated, this, [this](int riga, int colonna) {
        // apriEditore reads the grid's current row, so the activated cell is made current first.
        TDBGrid2->setCurrentCell(riga, colonna);
        gCodiceScelto.clear();
        gDescrizioneScelta.clear();
        apriEditore();
    });
}

QString GesCategorie::istruzione() const
{
    return m_modello->source().source;
}

void GesCategorie::FiltraCategorie(const QString &testo)
{
    // Kept so that a heading click can reorder the same search.
    m_testo = testo;
    OrdinaElenco();
}

void GesCategorie::OrdinaElenco()
{
    try {
        // Building the statement and opening it share one handler, so a refusal by either empties
        // the list before the message appears.
        const clienti::Istruzione i = clienti::ComponiElencoCategorie(m_testo, m_colonna, m_crescente);
        m_modello->open({gDbDati, i.sql, i.params, {}, {}, {}});
    } catch (const dao::Error &e) {
        // No row may look like an answer to a search that did not run.
        m_modello->close();
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        return;
    }
    // As a refreshed list does, the first row becomes the current one.
    if (m_modello->rowCount() > 0) TDBGrid2->setCurrentCell(0, 0);
}

void GesCategorie::AggiornaPulsanti()
{
    const clienti::PulsantiCategorie p =
        clienti::AggiornaPulsantiCategorie(m_modello->rowCount(), vb::RTrim(CodTab->text()));
    if (p.conferma) cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[0]->setVisible(p.conferma);
    // An empty caption means no change, so a caption set by the focus survives the refresh.
    if (!p.testoSecondo.isEmpty()) cmdRt[1]->setText(p.testoSecondo);
    cmdRt[1]->setVisible(p.secondo);
}

QString GesCategorie::codiceCorrente() const
{
    const int riga = TDBGrid2->row();
    // No usable row gives an empty code, which apriEditore and conferma replace with the text
    // typed in CodTab.
    if (riga < 0 || riga >= m_modello->rowCount()) return QString();
    return m_modello->field(riga, QStringLiteral("Codice")).toString();
}

bool GesCategorie::grigliaAttiva() const
{
    // The window's own focus child: it stays while a modal screen over it has the focus.
    QWidget *fuoco = focusWidget();
    return fuoco && (fuoco == TDBGrid2 || TDBGrid2->isAncestorOf(fuoco));
}

void GesCategorie::premiBottone1()
{
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    if (cmdRt[1]->text() == kSeleziona) {
        // The focus change itself turns the caption to "&X RICERCA" through grigliaEntrata, so the
        // next press falls through to the editor.
        TDBGrid2->splitView(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    apriEditore();
}

void GesCategorie::apriEditore()
{
    QString codice = codiceCorrente();
    if (vb::Trim(codice).isEmpty()) codice = vb::Trim(CodTab->text());
    // The editor finds its code in gCodiceScelto while MostraModale runs; it is emptied afterwards
    // so the edited code is not taken for the user's choice, and the list is reloaded to show
    // changes.
    gCodiceScelto = codice;
    MostraModale(Schermo::AggCateg, this);
    gCodiceScelto.clear();
    FiltraCategorie(CodTab->text());
    // Pressed away from the grid, the caption follows the focus again.
    if (cmdRt[1]->text() == kRicerca && !grigliaAttiva()) cmdRt[1]->setText(kSeleziona);
}

void GesCategorie::conferma()
{
    QString codice = codiceCorrente();
    if (vb::Trim(codice).isEmpty()) codice = vb::Trim(CodTab->text());
    gCodiceScelto = codice;
    gDescrizioneScelta.clear();
    accept();
}

void GesCategorie::esci()
{
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    reject();
}

void GesCategorie::grigliaEntrata()
{
    // With no rows the focus goes back to the box, since the grid has no line to act on.
    if (m_modello->rowCount() == 0) {
        CodTab->setFocus(Qt::OtherFocusReason);
        return;
    }
    cmdRt[1]->setText(kRicerca);
}

void GesCategorie::intestazionePremuta(const QPoint &punto, Qt::MouseButton bottone)
{
    QHeaderView *intestazione = TDBGrid2->splitView(0)->horizontalHeader();
    // A press beyond the last column gives -1. The column edges are measured in twips at the
    // current scroll position, the same unit in which ClickIntestazioneTdb gets the press.
    const int colonna = intestazione->logicalIndexAt(punto.x());
    std::vector<ColonnaTdb> colonne;
    for (int c = 0; c < intestazione->count(); ++c)
        colonne.push_back({forms::pixelsToTwips(intestazione->sectionViewportPosition(c), this),
                           forms::pixelsToTwips(intestazione->sectionSize(c), this), true});
    if (colonna < 0 || !ClickIntestazioneTdb(-1, colonne, colonna, forms::pixelsToTwips(punto.x(), this)))
        return;
    m_colonna = colonna;
    // The left button sorts ascending, any other one descending.
    m_crescente = bottone == Qt::LeftButton;
    OrdinaElenco();
}

void GesCategorie::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    CodTab->setFocus(Qt::OtherFocusReason);
}

void GesCategorie::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A resize can arrive before costruisci has made the grid.
    if (!TDBGrid2) return;
    const int cima = forms::twipsToPixels(kCimaGriglia, this);
    TDBGrid2->resize(TDBGrid2->width(), std::max(0, height() - cima - forms::twipsToPixels(20, this)));
}

void GesCategorie::impostaTasti()
{
    // Enter opens the editor on the grid's row from the grid and moves on as Tab elsewhere,
    // whatever has the focus.
    TastiDelloSchermo &t = tastiDelloSchermo();
    t.aggiungi(
        kTastoInvio, QStringLiteral("la griglia"), [this] { return grigliaAttiva(); },
        [this] {
            // apriEditore sets gCodiceScelto itself but not the description, which would otherwise
            // keep an old value.
            gCodiceScelto.clear();
            gDescrizioneScelta.clear();
            apriEditore();
        });
    t.aggiungi(kTastoInvio, QStringLiteral("fuori dalla griglia"), {},
               [this] { ProssimoCampo(QApplication::focusWidget() ? QApplication::focusWidget() : this); });
}

bool GesCategorie::tastiSchermo(QKeyEvent *evento, int, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    // Tested before Maiuscole changes the character: an r is noted as lower case, then goes on as
    // R.
    const bool minuscola = carattere >= 'a' && carattere <= 'z';
    Maiuscole(carattere);
    const bool cifra = carattere >= '0' && carattere <= '9';
    const bool lettera = carattere >= 'A' && carattere <= 'Z';
    if (grigliaAttiva() && (cifra || lettera)) {
        // The key starts a new search; the list waits for the next change typed in the box.
        m_passaggio = true;
        CodTab->setText(QString(QChar(carattere)));
        // Set before the focus moves, because the FocusIn handler reads it: the caret then goes
        // after the typed character, where a selection would let the next key replace it.
        m_caretAllaFine = true;
        CodTab->setFocus(Qt::OtherFocusReason);
        m_passaggio = false;
        return true;
    }
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    if (box && isAncestorOf(box) && minuscola) {
        // The capital is inserted in place of the typed letter; true reports the key as handled,
        // so that it is not entered as well.
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool GesCategorie::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    // Null while costruisci is still running: CodTab has its filter before the grid exists.
    QTableView *vista = TDBGrid2 ? TDBGrid2->splitView(0) : nullptr;
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // A message box or another window taking the focus and giving it back is no move.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (oggetto == CodTab && tipo == QEvent::FocusIn) {
                if (m_caretAllaFine) {
                    m_caretAllaFine = false;
                    CodTab->deselect();
                    CodTab->end(false);
                } else {
                    SelezionaTesto(CodTab);
                }
            }
            if (oggetto == vista && tipo == QEvent::FocusIn) grigliaEntrata();
            // Leaving the grid for its own "&X RICERCA" keeps the caption the click acts on.
            if (oggetto == vista && tipo == QEvent::FocusOut && QApplication::focusWidget() != cmdRt[1])
                cmdRt[1]->setText(kSeleziona);
        }
    }
    // Sorting happens on the press, and the event still goes on to the base class.
    if (tipo == QEvent::MouseButtonPress && vista && oggetto == vista->horizontalHeader()->viewport()) {
        auto *m = static_cast<QMouseEvent *>(evento);
        intestazionePremuta(m->position().toPoint(), m->button());
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
