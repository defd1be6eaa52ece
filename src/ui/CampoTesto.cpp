#include "ui/CampoTesto.h"

#include "common/Avviso.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/AccessoComeClic.h"
#include "ui/CancelloCliente.h"
#include "ui/ControlliSospesi.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Schermata.h"
#include "ui/SoloTab.h"
#include "ui/StatoCaselle.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace nivaro
{

namespace
{

constexpr const char *kSenzaControllo = "nivaroSenzaControllo";
constexpr const char *kSoloTab = "nivaroSoloTab";
constexpr const char *kComportamento = "nivaroCampoTesto";

bool passaSempre(int codice)
{
    return codice == 8 || codice == 18 || codice == 3 || codice == 22;
}

bool prendeTab(const QWidget *w)
{
    return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

void SoloCifre(int &codice)
{
    if (passaSempre(codice)) return;
    if (codice < '0' || codice > '9') codice = 0;
}

void SoloDecimali(int &codice, QChar separatore)
{
    const int sep = separatore.unicode();
    if ((codice == '.' || codice == ',') && codice != sep) codice = sep;
    if (passaSempre(codice) || codice == '-' || codice == sep) return;
    if (codice < '0' || codice > '9') codice = 0;
}

void SoloDecimali(int &codice)
{
    SoloDecimali(codice, SeparatoreDecimale());
}

QChar CarattereDecimale(QChar carattere)
{
    int codice = carattere.unicode();
    SoloDecimali(codice);
    return codice == 0 ? QChar() : QChar(codice);
}

void Maiuscole(int &codice)
{
    if (codice >= 'a' && codice <= 'z') codice -= 32;
}

QChar SeparatoreDecimale()
{
    const QString punto = QLocale().decimalPoint();
    return punto == QStringLiteral(".") ? QLatin1Char('.') : QLatin1Char(',');
}

QString SenzaCaratteriControllo(const QString &testo, bool righe)
{
    vb::ControlFilter come;
    come.breaks = righe ? vb::ControlFilter::Breaks::LineFeed : vb::ControlFilter::Breaks::Drop;
    come.dropFormat = true;
    come.spacesAsBlanks = true;
    return vb::WithoutControls(testo, come);
}

namespace
{

// The editor of a grid cell: the grid's own key filter applies.
grid::DataGrid *GrigliaDi(const QLineEdit *box)
{
    for (QObject *o = box->parent(); o; o = o->parent())
        if (auto *g = qobject_cast<grid::DataGrid *>(o)) return g;
    return nullptr;
}

// Set when the last paste was refused for reading as no number, its characters all allowed.
bool g_nessunNumero = false;

// A pasted text as a number box or cell takes it, one rule for both: a text the runtime reads as
// a number ("1.000", "1.234,5", as the program and a spreadsheet write them) is that number, its
// thousands points dropped so that it stands as the user would type it and every reader of the box
// reads it so; any other text is refused. A point that is no thousands point ("12.5") is not
// guessed into the decimal comma: "1.25" would then be 1,25 while "1.250" is 1250. `tasto` is the
// key filter of the box or cell; nullopt when a character would be swallowed or the number would
// change.
std::optional<QString> NumeroIncollato(const QString &testo, const std::function<QChar(QChar)> &tasto)
{
    const QString pulito = testo.trimmed();
    double letto = 0;
    const bool numero = vb::TryCDbl(pulito, letto);
    QString r;
    for (QChar c : pulito) {
        if (numero && c == QLatin1Char('.')) continue;
        const QChar ammesso = tasto(c);
        if (ammesso.isNull()) return std::nullopt;
        r += ammesso;
    }
    // A text that was no number as it stands ("12.5" typed as "12,5", "1.2.3", "abc") would be
    // read as some other number, or as none; a sign or a decimal key alone is part of a number
    // being typed.
    const bool parte = std::all_of(r.cbegin(), r.cend(), [](QChar c) {
        return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(',');
    });
    if (!numero && !parte) {
        g_nessunNumero = true;
        return std::nullopt;
    }
    return r;
}

std::optional<QString> FiltraCella(const grid::DataGrid &griglia, const QString &testo)
{
    const int col = griglia.col();
    // The editor is the current cell's: the grid's key filter for that column.
    const auto tasto = [&griglia, col](QChar c) { return griglia.typedChar(col, c); };
    // A column of numbers, or of digits only (a whole number kept as text).
    if (griglia.takesNumber(col) || griglia.takesDigitsOnly(col)) return NumeroIncollato(testo, tasto);
    QString r;
    for (QChar c : testo.trimmed()) {
        const QChar ammesso = tasto(c);
        if (ammesso.isNull()) return std::nullopt;
        r += ammesso;
    }
    return r;
}

// The pasted text as the box's key filter lets it in, or nullopt when a character would be
// swallowed.
std::optional<QString> FiltraTesto(const CampoTesto *campo, const QString &testo)
{
    if (!campo || campo->filtro() == Filtro::Nessuno) return testo;
    const auto tasto = [campo](QChar c) {
        int codice = c.unicode();
        campo->filtraCodice(codice);
        return codice == 0 ? QChar() : QChar(codice);
    };
    // The runtime reads the comma as the decimal point: a box whose separator is the point (another
    // locale) takes what its keys type.
    const bool numero = campo->filtro() == Filtro::Cifre ||
                        (campo->filtro() == Filtro::Decimali && campo->separatore() == QLatin1Char(','));
    if (numero) return NumeroIncollato(testo, tasto);
    QString r;
    for (QChar c : testo.trimmed()) {
        const QChar ammesso = tasto(c);
        if (ammesso.isNull()) return std::nullopt;
        r += ammesso;
    }
    return r;
}

// A drop with the mouse: the text goes into the box under it, the focus stays on the control the
// user was on (a box filled to its length does not move on; a refused drop does not go there).
bool g_rilascio = false;

void Rifiuta(QLineEdit *box, const QString &messaggio)
{
    const QPointer<QLineEdit> casella = box;
    const auto mostra = [&messaggio] { forms::MsgBox(messaggio, forms::vbExclamation, TitoloErrore()); };
    // A cell's editor stays open under the message, and the user goes on with his number there.
    if (grid::DataGrid *griglia = box && !CampoTesto::di(box) ? GrigliaDi(box) : nullptr)
        griglia->messageWhileEditing(mostra);
    else
        mostra();
    if (casella && !g_rilascio) casella->setFocus();
}

} // namespace

bool IncollaNellaCasella(QLineEdit *box, const QString &testo)
{
    if (!box || box->isReadOnly() || !box->isEnabled()) return false;
    const QString pulito = SenzaCaratteriControllo(testo);
    const grid::DataGrid *griglia = CampoTesto::di(box) ? nullptr : GrigliaDi(box);
    g_nessunNumero = false;
    const std::optional<QString> filtrato =
        griglia ? FiltraCella(*griglia, pulito) : FiltraTesto(CampoTesto::di(box), pulito);
    if (!filtrato) {
        Rifiuta(box,
                g_nessunNumero
                    ? QStringLiteral("IL TESTO INCOLLATO NON E' UN NUMERO")
                    : QStringLiteral("IL TESTO INCOLLATO CONTIENE CARATTERI NON AMMESSI IN QUESTA CASELLA"));
        return false;
    }
    const qsizetype lunghezza = box->text().size() - box->selectedText().size() + filtrato->size();
    // QLineEdit's default maximum (32767) stands for "no maximum".
    if (box->maxLength() < 32767 && lunghezza > box->maxLength()) {
        Rifiuta(box, QStringLiteral("IL TESTO INCOLLATO E' PIU' LUNGO DI QUANTO LA CASELLA PUO' CONTENERE"));
        return false;
    }
    box->insert(*filtrato);
    return true;
}

bool IncollaNelTesto(QWidget *box, const QString &testo)
{
    const QString pulito = SenzaCaratteriControllo(testo, true);
    if (auto *p = qobject_cast<QPlainTextEdit *>(box)) {
        if (p->isReadOnly() || !p->isEnabled()) return false;
        p->insertPlainText(pulito);
        return true;
    }
    if (auto *t = qobject_cast<QTextEdit *>(box)) {
        if (t->isReadOnly() || !t->isEnabled()) return false;
        t->insertPlainText(pulito);
        return true;
    }
    return false;
}

namespace
{

// The editable box of several lines an event reaches: the box itself (keys) or its viewport
// (mouse, drops).
QAbstractScrollArea *BoxRighe(QObject *oggetto)
{
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w) return nullptr;
    for (QWidget *c : {w, w->parentWidget()}) {
        auto *area = qobject_cast<QAbstractScrollArea *>(c);
        if (!area || (c != w && area->viewport() != w)) continue;
        if (auto *p = qobject_cast<QPlainTextEdit *>(area)) return p->isReadOnly() ? nullptr : area;
        if (auto *t = qobject_cast<QTextEdit *>(area)) return t->isReadOnly() ? nullptr : area;
    }
    return nullptr;
}

QMenu *MenuStandard(QAbstractScrollArea *box, const QPoint &puntoViewport)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(box)) return p->createStandardContextMenu(puntoViewport);
    return static_cast<QTextEdit *>(box)->createStandardContextMenu(puntoViewport);
}

void CursoreA(QAbstractScrollArea *box, const QPoint &puntoViewport)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->setTextCursor(p->cursorForPosition(puntoViewport));
    else if (auto *t = qobject_cast<QTextEdit *>(box))
        t->setTextCursor(t->cursorForPosition(puntoViewport));
}

// Typed text as the box lets it in, characters its filter swallows left out.
QString FiltraDigitato(const QLineEdit *box, const QString &testo)
{
    const CampoTesto *campo = CampoTesto::di(box);
    const grid::DataGrid *griglia = campo ? nullptr : GrigliaDi(box);
    QString r;
    for (QChar c : testo) {
        if (griglia) {
            c = griglia->typedChar(griglia->col(), c);
        } else if (campo) {
            int codice = c.unicode();
            campo->filtraCodice(codice);
            c = QChar(codice);
        }
        if (!c.isNull()) r += c;
    }
    return r;
}

// The paste entry of a standard context menu pastes through `incolla`.
void IncollaDalMenu(QMenu *menu, QObject *contesto, const std::function<void()> &incolla)
{
    for (QAction *azione : menu->actions()) {
        // Older Qt names no action: the paste entry is the one showing the paste keys.
        const bool eIncolla =
            azione->objectName() == QLatin1String("edit-paste") ||
            azione->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
        if (!eIncolla) continue;
        QObject::disconnect(azione, &QAction::triggered, nullptr, nullptr);
        QObject::connect(azione, &QAction::triggered, contesto, incolla);
    }
}

// A drop the box refused took nothing: the text dragged stays in the box it came from, which a
// move taken as done would empty. Answered here all the same, so that no other widget takes it.
void Rifiutato(QDropEvent *drop)
{
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
}

class FiltroIncolla : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::InputMethod:
            break;
        default:
            return false;
        }
        if (QAbstractScrollArea *righe = BoxRighe(oggetto)) return inRighe(righe, oggetto, evento);
        auto *box = qobject_cast<QLineEdit *>(oggetto);
        if (!box || box->isReadOnly() || !box->inputMask().isEmpty()) return false;
        switch (evento->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (!k->matches(QKeySequence::Paste)) {
                const std::optional<QString> pulito = digitato(*k, false);
                if (!pulito) return false;
                const QString ammesso = FiltraDigitato(box, *pulito);
                if (!ammesso.isEmpty()) box->insert(ammesso);
                return true;
            }
            IncollaNellaCasella(box, QGuiApplication::clipboard()->text());
            return true;
        }
        case QEvent::InputMethod:
            pulisci(static_cast<QInputMethodEvent *>(evento), false);
            return false;
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(evento);
            if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            IncollaNellaCasella(box, QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(evento);
            // Text moved within the box stays the box's own business.
            if (!d->mimeData() || !d->mimeData()->hasText() || d->source() == box) return false;
            box->deselect();
            box->setCursorPosition(box->cursorPositionAt(d->position().toPoint()));
            const QScopedValueRollback rilascio(g_rilascio, true);
            if (IncollaNellaCasella(box, d->mimeData()->text()))
                d->acceptProposedAction();
            else
                Rifiutato(d);
            return true;
        }
        case QEvent::ContextMenu: {
            if (box->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
            QMenu *menu = box->createStandardContextMenu();
            QPointer<QLineEdit> b(box);
            IncollaDalMenu(menu, box, [b] { IncollaNellaCasella(b, QGuiApplication::clipboard()->text()); });
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(evento)->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

  private:
    // The text a key types, cleaned, when cleaning changes it; nullopt for keys left to the box
    // (commands such as Enter, Tab, Backspace or Ctrl+letter, and clean text).
    static std::optional<QString> digitato(const QKeyEvent &k, bool righe)
    {
        const QString t = k.text();
        if (t.isEmpty() || QChar::category(t.at(0).unicode()) == QChar::Other_Control) return std::nullopt;
        const QString pulito = SenzaCaratteriControllo(t, righe);
        if (pulito == t) return std::nullopt;
        return pulito;
    }

    static void pulisci(QInputMethodEvent *e, bool righe)
    {
        const QString pulito = SenzaCaratteriControllo(e->commitString(), righe);
        if (pulito != e->commitString())
            e->setCommitString(pulito, e->replacementStart(), e->replacementLength());
    }

    static bool inRighe(QAbstractScrollArea *box, QObject *oggetto, QEvent *evento)
    {
        switch (evento->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (k->matches(QKeySequence::Paste)) {
                IncollaNelTesto(box, QGuiApplication::clipboard()->text());
                return true;
            }
            const std::optional<QString> pulito = digitato(*k, true);
            if (!pulito) return false;
            if (!pulito->isEmpty()) IncollaNelTesto(box, *pulito);
            return true;
        }
        case QEvent::InputMethod:
            pulisci(static_cast<QInputMethodEvent *>(evento), true);
            return false;
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(evento);
            if (oggetto != box->viewport() || m->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            CursoreA(box, m->position().toPoint());
            IncollaNelTesto(box, QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(evento);
            if (oggetto != box->viewport() || !d->mimeData() || !d->mimeData()->hasText() ||
                d->source() == box || d->source() == box->viewport())
                return false;
            d->acceptProposedAction();
            CursoreA(box, d->position().toPoint());
            IncollaNelTesto(box, d->mimeData()->text());
            return true;
        }
        case QEvent::ContextMenu: {
            if (box->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
            auto *c = static_cast<QContextMenuEvent *>(evento);
            const QPoint punto =
                oggetto == box->viewport() ? c->pos() : box->viewport()->mapFromGlobal(c->globalPos());
            QMenu *menu = MenuStandard(box, punto);
            QPointer<QAbstractScrollArea> b(box);
            IncollaDalMenu(menu, box, [b] { IncollaNelTesto(b, QGuiApplication::clipboard()->text()); });
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(c->globalPos());
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void FiltraIncollaggi()
{
    static QPointer<FiltroIncolla> filtro;
    if (filtro || !qApp) return;
    filtro = new FiltroIncolla(qApp);
    qApp->installEventFilter(filtro);
}

int CodiceCarattere(const QKeyEvent &evento)
{
    const int k = evento.key();
    const bool ctrl = evento.modifiers() & Qt::ControlModifier;
    if (ctrl && k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return -1;
    default:
        break;
    }
    const QString t = evento.text();
    if (t.isEmpty() || t.at(0).unicode() < 32) return -1;
    return t.at(0).unicode();
}

void SelezionaTesto(QLineEdit *box)
{
    if (!box) return;
    box->setSelection(0, box->text().size());
    gValorePrecedente = box->text().trimmed();
}

void ProssimoCampo(QWidget *da)
{
    if (!da) return;
    QWidget *finestra = da->window();
    for (QWidget *w = da->nextInFocusChain(); w && w != da; w = w->nextInFocusChain()) {
        if (w->window() == finestra && prendeTab(w) && !SoloTab(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CampoPrecedente(QWidget *da)
{
    if (!da) return;
    QWidget *finestra = da->window();
    for (QWidget *w = da->previousInFocusChain(); w && w != da; w = w->previousInFocusChain())
        if (w->window() == finestra && prendeTab(w)) {
            w->setFocus(Qt::BacktabFocusReason);
            return;
        }
}

void ProssimoCampoDalFuoco(const QWidget *schermo, QWidget *altrimenti)
{
    QWidget *fuoco = QApplication::focusWidget();
    ProssimoCampo(fuoco && schermo && schermo->isAncestorOf(fuoco) ? fuoco : altrimenti);
}

void AvanzaCampo(QLineEdit *box)
{
    if (!box || g_rilascio) return;
    const int limite = box->property(kLimiteDigitazione).toInt();
    const int massimo = limite > 0 ? std::min(limite, box->maxLength()) : box->maxLength();
    // QLineEdit's default maximum (32767) stands for "no maximum", as 0 did.
    if (massimo > 0 && massimo < 32767 && box->text().size() == massimo) ProssimoCampo(box);
}

namespace
{

class Trascinatore : public QObject
{
  public:
    Trascinatore(QWidget *pannello, QObject *parent) : QObject(parent), m_pannello(pannello) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (!m_pannello) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton) return false;
            m_inizio = m->globalPosition().toPoint() - m_pannello->pos();
            m_trascina = true;
            m_pannello->raise();
            return true;
        }
        case QEvent::MouseMove:
            if (m_trascina) {
                m_pannello->move(static_cast<QMouseEvent *>(e)->globalPosition().toPoint() - m_inizio);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (m_trascina) {
                m_trascina = false;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

  private:
    QPointer<QWidget> m_pannello;
    QPoint m_inizio;
    bool m_trascina = false;
};

} // namespace

void TrascinaPannello(QWidget *pannello, QWidget *titolo)
{
    if (!pannello) return;
    QWidget *presa = titolo ? titolo : pannello;
    presa->installEventFilter(new Trascinatore(pannello, presa));
    presa->setCursor(Qt::SizeAllCursor);
}

void SegnaSoloTab(QWidget *controllo)
{
    if (controllo) controllo->setProperty(kSoloTab, true);
}

bool SoloTab(const QWidget *controllo)
{
    return controllo && controllo->property(kSoloTab).toBool();
}

void SegnaSenzaControllo(QWidget *controllo)
{
    if (controllo) controllo->setProperty(kSenzaControllo, true);
}

bool SenzaControllo(const QWidget *controllo)
{
    if (!controllo) return false;
    if (controllo->property(kSenzaControllo).toBool() || AgisceSenzaClienteDigitato(controllo)) return true;
    // Every screen captions its exit button "&USCITA", or names it.
    auto *b = qobject_cast<const QAbstractButton *>(controllo);
    if (!b) return false;
    if (b->text() == QStringLiteral("&USCITA")) return true;
    for (QWidget *w = b->parentWidget(); w; w = w->parentWidget())
        if (auto *s = qobject_cast<Schermata *>(w)) return s->uscitaImpostata() == b;
    return false;
}

bool CampoTesto::controlliSospesi()
{
    return ControlliCampiSospesi();
}

bool CampoTesto::inRilascio()
{
    return g_rilascio;
}

CampoTesto::CampoTesto(QLineEdit *box, Filtro filtro)
    : QObject(box), m_box(box), m_filtro(filtro), m_separatore(SeparatoreDecimale())
{
    box->setProperty(kComportamento, QVariant::fromValue(static_cast<QObject *>(this)));
    box->installEventFilter(this);
    FiltraIncollaggi();
    // A box outside any screen leaves its check to the access key of a no-check button, as to its click.
    InstallaAccessoComeClic();
    m_accettato = box->text().trimmed();
    // Every change of the text is the program's (a load, a refill, a check's own fix) and counts
    // as accepted, unless the user's edit announced it just before: then it is his, and due.
    connect(box, &QLineEdit::textEdited, this, [this] { m_modificaUtente = true; });
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!std::exchange(m_modificaUtente, false)) m_accettato = m_box->text().trimmed();
    });
    connect(box, &QLineEdit::textEdited, this, [this] {
        // Deleting never moves on, even in a stored text longer than typing may reach.
        const bool accorciato = m_lunghezzaPrima >= 0 && m_box->text().size() < m_lunghezzaPrima;
        m_lunghezzaPrima = -1;
        if (!accorciato && m_avvisoPieno.isEmpty()) AvanzaCampo(m_box);
    });
}

CampoTesto *CampoTesto::applica(QLineEdit *box, Filtro filtro)
{
    if (CampoTesto *c = di(box)) {
        c->impostaFiltro(filtro);
        return c;
    }
    return new CampoTesto(box, filtro);
}

CampoTesto *CampoTesto::di(const QLineEdit *box)
{
    if (!box) return nullptr;
    return qobject_cast<CampoTesto *>(box->property(kComportamento).value<QObject *>());
}

void CampoTesto::impostaRicerca(std::function<void()> ricerca)
{
    m_ricerca = std::move(ricerca);
    QPalette tavolozza = m_box->palette();
    tavolozza.setColor(QPalette::Base, gColoreFocus);
    m_box->setPalette(tavolozza);
}

RicercaInCorso::RicercaInCorso() : m_prima(gInRicerca)
{
    gInRicerca = true;
}

RicercaInCorso::~RicercaInCorso()
{
    gInRicerca = m_prima;
}

void CampoTesto::apriRicerca()
{
    if (!m_ricerca) return;
    const RicercaInCorso ricerca;
    m_ricerca();
}

void CampoTesto::filtraCodice(int &codice) const
{
    switch (m_filtro) {
    case Filtro::Cifre:
        SoloCifre(codice);
        break;
    case Filtro::Decimali:
        SoloDecimali(codice, m_separatore);
        break;
    case Filtro::Maiuscole:
        Maiuscole(codice);
        break;
    case Filtro::Nessuno:
        break;
    }
}

void CampoTesto::ricordaValore()
{
    m_precedente = m_box->text().trimmed();
    m_accettato = m_precedente;
}

bool CampoTesto::daControllare() const
{
    return m_controllo && m_box->isVisible() && m_box->isEnabled() && !m_box->isReadOnly() &&
           m_box->text().trimmed() != m_accettato;
}

bool CampoTesto::cambiato() const
{
    return m_box->text().trimmed() != m_precedente;
}

bool CampoTesto::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto && oggetto == m_attesa) {
        const QEvent::Type t = evento->type();
        const bool fine = t == QEvent::MouseButtonRelease || t == QEvent::FocusOut || t == QEvent::Hide ||
                          (t == QEvent::KeyRelease && !static_cast<QKeyEvent *>(evento)->isAutoRepeat());
        // The press ended: its release ran the check when it clicked; otherwise it runs now.
        if (fine) {
            m_attesa->removeEventFilter(this);
            m_attesa = nullptr;
            if (m_dovuto) programmaControllo();
        }
        return false;
    }
    if (oggetto != m_box) return false;
    switch (evento->type()) {
    case QEvent::FocusIn:
        entrato(static_cast<QFocusEvent *>(evento)->reason());
        break;
    // Shown anew (the screen opens again): its first focus is an entry again.
    case QEvent::Show:
        m_entrato = false;
        break;
    case QEvent::FocusOut:
        uscito(static_cast<QFocusEvent *>(evento)->reason());
        break;
    case QEvent::KeyPress:
        m_lunghezzaPrima = int(m_box->text().size());
        return tasto(static_cast<QKeyEvent *>(evento));
    case QEvent::MouseButtonDblClick:
        if (m_ricerca) {
            apriRicerca();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void CampoTesto::entrato(Qt::FocusReason motivo)
{
    // The focus coming back with the window (after a message box, a lookup) is not entering the
    // box again; but the first focus of a screen that opens comes the same way and is an entry.
    if ((motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) && m_entrato) return;
    m_entrato = true;
    StatoCaselle::di(m_box)->entrata(m_box);
    // Sent back after an error, the box keeps the value it had before the wrong entry.
    const bool ritorno = controlliSospesi();
    if (!ritorno) m_precedente = m_box->text().trimmed();
    SelezionaTesto(m_box);
    if (ritorno) gValorePrecedente = m_precedente;
    // A mouse press places the cursor after the focus arrives; select again once it has.
    // Keys typed meanwhile stay: selecting them would have the next key replace them.
    if (motivo == Qt::MouseFocusReason)
        QTimer::singleShot(0, m_box, [b = QPointer<QLineEdit>(m_box), testo = m_box->text()] {
            if (b && b->hasFocus() && b->text() == testo) SelezionaTesto(b);
        });
}

void CampoTesto::uscito(Qt::FocusReason motivo)
{
    // Another window (a message box, a lookup) taking the focus is not leaving the field.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
    if (!m_controllo || controlliSospesi()) return;
    // Its own check, run before an act with the focus still here, sent the focus on as a load
    // does: the value it leaves with is the one just checked.
    if (m_inControllo) return;
    StatoCaselle::di(m_box)->lasciata(m_box, motivo);
}

void CampoTesto::programmaControllo()
{
    m_dovuto = true;
    QTimer::singleShot(0, this, [this] {
        // Run already by ControllaOra: once only.
        if (!m_dovuto || attendiRilascio()) return;
        m_dovuto = false;
        eseguiControllo();
    });
}

bool CampoTesto::attendiRilascio()
{
    // A check run under a held press would load or refill the screen under it, and the press
    // would then click nothing: the release checks, then clicks, as a quick click does.
    auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!b || !b->isDown() || b->window() != m_box->window() || SenzaControllo(b)) return false;
    if (m_attesa != b) {
        if (m_attesa) m_attesa->removeEventFilter(this);
        m_attesa = b;
        b->installEventFilter(this);
    }
    return true;
}

void CampoTesto::ControllaOra(const QWidget *finestra)
{
    if (!finestra) return;
    for (const QLineEdit *box : finestra->findChildren<QLineEdit *>()) {
        CampoTesto *campo = di(box);
        if (!campo || !campo->m_dovuto) continue;
        campo->eseguiControllo();
    }
}

void CampoTesto::eseguiControllo()
{
    m_dovuto = false;
    if (!m_controllo || (gInRicerca && !m_inRicerca) || controlliSospesi()) return;
    for (QWidget *w = m_box->parentWidget(); w; w = w->parentWidget()) {
        auto *s = qobject_cast<Schermata *>(w);
        if (!s) continue;
        // Its screen closing took the focus from the box (an MDI child moves it on as it hides):
        // the check would read and show for a screen that is gone, and at the program's end after
        // the files were released.
        if (s->chiusa()) return;
        // A client box left naming another client: the typed work of the client shown is asked
        // about before the other is loaded.
        const bool casellaCliente = m_box == CasellaCodiceCliente(*s) || m_box == CasellaNomeCliente(*s);
        if (casellaCliente && !CaselleMostranoCliente(*s) && !s->lasciaPerCliente()) return;
        break;
    }
    StatoCaselle *stato = StatoCaselle::di(m_box);
    // Left again with the value its check refused: checked again, whatever error the screen still
    // holds pending from that refusal.
    if (stato->rifiutataDaControllare() == m_box) gParametro = 0;
    const QPointer<QLineEdit> box(m_box);
    const unsigned long avvisi = forms::boxesShown();
    const unsigned long errori = forms::errorsShown();
    m_inControllo = true;
    m_controllo();
    if (!box) return;
    m_inControllo = false;
    // A check that spoke and put the focus back in the box refused it.
    const bool rifiutato = forms::boxesShown() != avvisi && box->window()->focusWidget() == box;
    // An error refuses the text it was about even when the screen sends the focus back only
    // later, or not at all: the box stays due, and the next act checks it again.
    if (!rifiutato && forms::errorsShown() == errori) m_accettato = box->text().trimmed();
    if (QPointer<StatoCaselle> s = StatoCaselle::di(box)) s->controllata(box, rifiutato);
}

bool CampoTesto::tasto(QKeyEvent *evento)
{
    const int k = evento->key();
    if (k == Qt::Key_F4 && m_ricerca) {
        apriRicerca();
        return true;
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m_invioAvanza) {
        ProssimoCampo(m_box);
        return true;
    }
    if (k == Qt::Key_R && (evento->modifiers() & Qt::ControlModifier)) {
        m_box->setText(m_precedente);
        SelezionaTesto(m_box);
        return true;
    }
    // An access key no button took (its button hidden) is not typing: the X server still gives it
    // the letter's text.
    const Qt::KeyboardModifiers mod = evento->modifiers();
    if ((mod & Qt::AltModifier) && !(mod & Qt::ControlModifier) && !evento->text().isEmpty()) return true;
    int codice = CodiceCarattere(*evento);
    if (!m_avvisoPieno.isEmpty() && !m_box->isReadOnly() && !m_box->hasSelectedText() &&
        m_box->text().size() >= m_box->maxLength() && evento->text().size() == 1 &&
        evento->text()[0].isPrint() && !(mod & Qt::ControlModifier)) {
        forms::MsgBox(m_avvisoPieno, forms::vbExclamation, TitoloErrore());
        return true;
    }
    if (codice < 0 || m_filtro == Filtro::Nessuno || m_box->isReadOnly()) return false;
    const int originale = codice;
    filtraCodice(codice);
    if (codice == 0) return true;
    if (codice != originale) {
        m_box->insert(QString(QChar(codice)));
        return true;
    }
    return false;
}

} // namespace nivaro
