#include "ui/Schermata.h"

#include "data/DataBase.h"
#include "data/GuardiaLibro.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "data/TimbriLavoro.h"
#include "platform/dao/ScrittureProprie.h"
#include "ui/AccessoComeClic.h"
#include "ui/CampoTesto.h"
#include "ui/ChiusuraBloccata.h"
#include "ui/EntroArea.h"
#include "ui/StatoCaselle.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TextGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/ControlliSospesi.h"
#include "ui/TastiAccesso.h"
#include "ui/TastiForm.h"
#include "ui/TastiTenuti.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace nivaro
{

namespace
{

// The property of an MDI frame that says whether its screen was maximised when it went to an icon.
constexpr const char *kStatoPrimaDellIcona = "nivaroMassimizzataPrimaDellIcona";

// The watch of the keys the screens' preview took (none by default).
OsservaTastiPresi &Osservatore()
{
    static OsservaTastiPresi osserva;
    return osserva;
}

// Key preview for every screen through one application filter: a key goes to the screen that
// holds the focused control, once, before the control sees it. (One filter for all: filters
// installed and removed while a key is being delivered, as a modal screen opened by a key does,
// would make Qt deliver that key twice.)
class AnteprimaTasti : public QObject
{
  public:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // A key let go ends its press: the next press may come in an event at the same address,
        // and is a new key, not this one going on to the parents.
        if (evento->type() == QEvent::KeyRelease) m_ultimo = nullptr;
        if (evento->type() != QEvent::KeyPress) return false;
        auto *w = qobject_cast<QWidget *>(oggetto);
        // An Enter held down acts in the window it was pressed in: its repeats neither answer the
        // box nor run an item of the menu nor press a control of the screen its first press opened.
        if (const auto *t = static_cast<QKeyEvent *>(evento);
            w && (t->key() == Qt::Key_Return || t->key() == Qt::Key_Enter)) {
            if (!t->isAutoRepeat())
                m_finestraInvio = w->window();
            else if (w->window() != m_finestraInvio)
                return true;
        }
        // Without a focused control the key goes to the window itself.
        QWidget *fuoco = QApplication::focusWidget();
        if (!w || w != (fuoco ? fuoco : w->window())) return false;
        // The menu bar reached by the keyboard keeps its own keys: Enter runs its item, the arrows
        // move along it.
        if (qobject_cast<QMenuBar *>(w)) switch (static_cast<QKeyEvent *>(evento)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Escape:
                return false;
            default:
                break;
            }
        // A key the control left to its parents is the same key: what it did (a panel's exit that
        // moved the focus onto the screen) must not run again for the screen underneath.
        if (evento == m_ultimo && m_ultimoControllo && m_ultimoControllo != w &&
            w->isAncestorOf(m_ultimoControllo))
            return false;
        m_ultimo = evento;
        m_ultimoControllo = w;
        // Up to the control's own window: a message box or input box over a screen keeps its keys.
        for (QWidget *p = w; p; p = p->parentWidget()) {
            if (auto *s = qobject_cast<Schermata *>(p)) {
                const QPointer<QWidget> controllo(w);
                const bool preso = s->anteprimaTasto(static_cast<QKeyEvent *>(evento));
                // The key may have opened a box the user answered by keys of his own, which passed
                // here meanwhile: what goes on to the parents is still this key, seen already.
                m_ultimo = evento;
                m_ultimoControllo = controllo;
                return preso;
            }
            if (p->isWindow()) break;
        }
        // No screen has the keys (the main window's only screen minimised, its menu bar reached):
        // the program's forced end is offered there as on every screen.
        if (QWidget *finestra = w->window();
            !qobject_cast<QDialog *>(finestra) && finestra->findChild<QMdiArea *>()) {
            const auto *tasto = static_cast<QKeyEvent *>(evento);
            return FineForzata(CodiceTasto(*tasto), StatoModificatori(tasto->modifiers()));
        }
        return false;
    }

  private:
    const QEvent *m_ultimo = nullptr;
    QPointer<QWidget> m_ultimoControllo;
    QPointer<QWidget> m_finestraInvio; // the window the last Enter was pressed in
};

// The screens whose own part is destroyed while their controls still stand, to go with the rest of
// the window: what those controls are told as they go (the focus leaving, hiding, a child removed)
// is no user's doing, and nothing of the screen may hear it.
// Held as objects: what is left of a screen then is no Schermata.
std::vector<QPointer<QObject>> &InDistruzione()
{
    static std::vector<QPointer<QObject>> schermate;
    return schermate;
}

// Holds back every event sent to a screen in destruction and to its controls, before any control's
// own filter or handler reads it: each of them is going, and a filter of the screen's (on a box, on
// a panel) would read its freed part whatever the event.
class MutoInDistruzione : public QObject
{
  public:
    bool eventFilter(QObject *oggetto, QEvent *) override
    {
        auto &schermate = InDistruzione();
        if (schermate.empty()) return false;
        std::erase_if(schermate, [](const QPointer<QObject> &s) { return s.isNull(); });
        // Walked as objects: a control half destroyed is no widget any more.
        for (QObject *o = oggetto; o; o = o->parent())
            if (std::any_of(schermate.begin(), schermate.end(),
                            [o](const QPointer<QObject> &s) { return s.data() == o; }))
                return true;
        return false;
    }
};

void InstallaMutoInDistruzione()
{
    static MutoInDistruzione *muto = [] {
        // The application's, ended with it.
        auto *m = new MutoInDistruzione;
        m->setParent(qApp);
        qApp->installEventFilter(m);
        return m;
    }();
    Q_UNUSED(muto);
}

// A window that fits the available area is moved back inside it whole, frame included: the
// placement counts the inner size where the frame also takes room.
void EntroArea(QWidget &w)
{
    if (!w.isWindow() || (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect area = (w.screen() ? w.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect esterno = w.frameGeometry();
    QPoint spostamento;
    if (esterno.width() <= area.width()) {
        if (esterno.right() > area.right()) spostamento.rx() = area.right() - esterno.right();
        if (esterno.left() + spostamento.x() < area.left()) spostamento.rx() = area.left() - esterno.left();
    }
    if (esterno.height() <= area.height()) {
        if (esterno.bottom() > area.bottom()) spostamento.ry() = area.bottom() - esterno.bottom();
        if (esterno.top() + spostamento.y() < area.top()) spostamento.ry() = area.top() - esterno.top();
    }
    if (!spostamento.isNull()) w.move(w.pos() + spostamento);
}

// Before the first show the window manager's frame is unknown and the placement counted none: a
// window as tall as the area had its title bar above the screen's top edge. Once the frame is
// there, the window, frame included, is brought within the area, and the watch ends. A maximised
// window the window manager did not maximise is brought in the same way. A window manager may
// frame a window without moving or resizing it: the frame is also looked for a while after the
// show.
class CorniceEntroArea : public QObject
{
  public:
    static constexpr const char *kNome = "nivaroCorniceEntroArea";
    explicit CorniceEntroArea(QWidget *finestra) : QObject(finestra), m_finestra(finestra)
    {
        setObjectName(QString::fromLatin1(kNome));
        finestra->installEventFilter(this);
        auto *giro = new QTimer(this);
        giro->setInterval(50);
        connect(giro, &QTimer::timeout, this, [this, giro] {
            if (++m_giri > 40) giro->stop();
            adatta();
        });
        giro->start();
    }
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Move || evento->type() == QEvent::Resize) adatta();
        return false;
    }

  private:
    void adatta()
    {
        QWidget &w = *m_finestra;
        if (!w.isVisible()) return;
        const QSize cornice = w.frameGeometry().size() - w.geometry().size();
        if (cornice.width() <= 0 && cornice.height() <= 0) return;
        w.removeEventFilter(this);
        deleteLater();
        const QRect area = (w.screen() ? w.screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const QSize entro = w.size().boundedTo(area.size() - cornice).expandedTo(w.minimumSize());
        if (entro != w.size()) w.resize(entro);
        const QRect esterno(w.pos(), entro + cornice);
        QPoint spostamento;
        if (esterno.right() > area.right()) spostamento.rx() = area.right() - esterno.right();
        if (esterno.left() + spostamento.x() < area.left()) spostamento.rx() = area.left() - esterno.left();
        if (esterno.bottom() > area.bottom()) spostamento.ry() = area.bottom() - esterno.bottom();
        if (esterno.top() + spostamento.y() < area.top()) spostamento.ry() = area.top() - esterno.top();
        if (!spostamento.isNull()) w.move(w.pos() + spostamento);
    }
    QWidget *m_finestra;
    int m_giri = 0;
};

// The frame around a window: as the window manager drew it once known; before, on a desktop with
// a window manager, an estimate (a title bar and a border); none on a platform without frames.
QSize CorniceDi(const QWidget &w)
{
    const QSize nota = w.frameGeometry().size() - w.geometry().size();
    if (!nota.isNull() || QGuiApplication::platformName() != QLatin1String("xcb") ||
        (w.windowFlags() & Qt::FramelessWindowHint))
        return nota;
    constexpr int kBordo = 4;
    const int titolo =
        std::max(w.style()->pixelMetric(QStyle::PM_TitleBarHeight), w.fontMetrics().height() + 10);
    return {2 * kBordo, titolo + 2 * kBordo};
}

// The window, where its frame is not known yet, brought inside the area with the frame's estimate.
void EntroAreaStimata(QWidget &w)
{
    EntroArea(w);
    // Before its first show the window's frame is not known yet: the estimate keeps the title bar
    // below the top edge.
    if (w.isWindow() && w.frameGeometry().size() == w.geometry().size() && !CorniceDi(w).isNull()) {
        const QRect area = (w.screen() ? w.screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const QSize cornice = CorniceDi(w);
        const int bordo = cornice.width() / 2;
        const QSize entro = w.size().boundedTo(area.size() - cornice).expandedTo(w.minimumSize());
        if (entro != w.size()) w.resize(entro);
        const QRect esterno = w.geometry().adjusted(-bordo, bordo - cornice.height(), bordo, bordo);
        QPoint spostamento;
        if (esterno.height() <= area.height()) {
            if (esterno.bottom() > area.bottom()) spostamento.ry() = area.bottom() - esterno.bottom();
            if (esterno.top() + spostamento.y() < area.top()) spostamento.ry() = area.top() - esterno.top();
        }
        if (esterno.width() <= area.width()) {
            if (esterno.right() > area.right()) spostamento.rx() = area.right() - esterno.right();
            if (esterno.left() + spostamento.x() < area.left())
                spostamento.rx() = area.left() - esterno.left();
        }
        if (!spostamento.isNull()) w.move(w.pos() + spostamento);
    }
}

// The questions answered (platform/forms) when the user last acted on a screen, or a screen
// last opened or closed: those answered since belong to the action under way.
unsigned long &DomandeAllAzione()
{
    static unsigned long domande = 0;
    return domande;
}

// The book's committed writes (dao::scrittureConfermate) at the same moment: a write since is the
// action's own.
long long &ScrittureAllAzione()
{
    static long long scritture = 0;
    return scritture;
}

// What comes next is a new action: the questions and writes so far are not its own.
void NuovaAzione()
{
    DomandeAllAzione() = forms::questionsAnswered();
    ScrittureAllAzione() = dao::scrittureConfermate();
}

// The screen the user last acted on: the writes since are its action's.
QPointer<QObject> &SchermataDellAzione()
{
    static QPointer<QObject> schermata;
    return schermata;
}

// That action pressed a button (a save, a deletion), not a pick or a box's own step that may
// store something besides the record.
bool &AzioneSuBottone()
{
    static bool bottone = false;
    return bottone;
}

} // namespace

void InstallaAnteprimaTasti()
{
    static AnteprimaTasti *anteprima = [] {
        auto *a = new AnteprimaTasti;
        qApp->installEventFilter(a);
        return a;
    }();
    Q_UNUSED(anteprima);
}

void EntroAreaLibera(QWidget &finestra)
{
    if (!finestra.isWindow()) return;
    const QRect area =
        (finestra.screen() ? finestra.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QSize entro = finestra.size().boundedTo(area.size() - CorniceDi(finestra));
    if (entro != finestra.size()) finestra.resize(entro);
    EntroAreaStimata(finestra);
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !finestra.findChild<QObject *>(QString::fromLatin1(CorniceEntroArea::kNome),
                                       Qt::FindDirectChildrenOnly))
        new CorniceEntroArea(&finestra);
}

Schermata::Schermata(const QString &nome, QWidget *parent) : QDialog(parent)
{
    setObjectName(nome);
    ImpostaBordo(*this, Bordo::Ridimensionabile);
    InstallaAnteprimaTasti();
    InstallaAccessoComeClic();
    InstallaLettereCondivise();
    InstallaMutoInDistruzione();
    InstallaPressioneUnica();
    InstallaChiusuraBloccata();
    InstallaControlloAlRilascio();
    ContaScrittureLibro();
    m_caselle = new StatoCaselle(this);
}

Schermata::~Schermata()
{
    // Gone without closing (a modal screen its opener destroys): what comes next is the opener's.
    if (m_aperta) NuovaAzione();
    // The screen's own part is gone; its controls go next, with the window. Nothing they say or
    // are told as they go (a focused box's editing finished, a list emptied) may run the screen's
    // code: until the window's end, their signals to the screen are cut and events to them held back.
    InDistruzione().emplace_back(this);
    for (QObject *o : findChildren<QObject *>())
        disconnect(o, nullptr, this, nullptr);
}

void Schermata::impostaBordoSchermata(Bordo bordo)
{
    ImpostaBordo(*this, bordo);
    Qt::WindowFlags f = windowFlags() & ~(Qt::WindowMinMaxButtonsHint);
    if (bordo == Bordo::Nessuno) f |= Qt::FramelessWindowHint;
    if (bordo == Bordo::Ridimensionabile) f |= Qt::WindowMinMaxButtonsHint;
    setWindowFlags(f);
    setSizeGripEnabled(bordo == Bordo::Ridimensionabile);
}

void Schermata::impostaDimensioneMinima(long larghezza, long altezza)
{
    m_minLarghezza = larghezza;
    m_minAltezza = altezza;
}

void Schermata::impostaBottoneUscita(QAbstractButton *bottone)
{
    m_uscita = bottone;
}

QAbstractButton *Schermata::bottoneUscita() const
{
    // The exit the user sees: a screen of two panels keeps the other panel's exit hidden.
    if (m_uscita && m_uscita->isVisible()) return m_uscita;
    QAbstractButton *primo = m_uscita;
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b->text() != QStringLiteral("&USCITA")) continue;
        if (b->isVisible()) return b;
        if (!primo) primo = b;
    }
    return primo;
}

QString Schermata::titoloErrore(int numero) const
{
    const QString prefisso = m_prefissoErrore.isEmpty()
                                 ? shell::productName().toUpper() + QStringLiteral(" -ERRORE N. ")
                                 : m_prefissoErrore;
    return prefisso + QString::number(numero);
}

void Schermata::erroreCampo(int numero, const QString &messaggio, QWidget *campo)
{
    // No box is checked while the message shows (a box the user left towards a control the gate
    // held up would say its error again behind it), nor as the focus goes back to the field.
    SospendiControlliCampi sospesi;
    forms::MsgBox(messaggio, forms::vbCritical, titoloErrore(numero));
    if (!campo) return;
    if (auto *box = qobject_cast<QLineEdit *>(campo)) StatoCaselle::di(box)->rifiutata(box);
    campo->setFocus(Qt::OtherFocusReason);
    if (auto *box = qobject_cast<QLineEdit *>(campo)) box->selectAll();
}

QSize Schermata::dimensioneContenuto() const
{
    // A screen laid out by hand keeps its designed size; a laid-out one asks its layout, with each
    // grid as wide as its columns and some fifteen rows high.
    if (!layout()) return {};
    constexpr int kRighe = 15;
    int piuLargo = 0, piuAlto = 0;
    const auto misura = [&](const QWidget &griglia, int larghezza, int altezza) {
        piuLargo = std::max(piuLargo, larghezza - griglia.sizeHint().width());
        piuAlto = std::max(piuAlto, altezza - griglia.sizeHint().height());
    };
    for (const grid::DataGrid *g : findChildren<grid::DataGrid *>()) {
        if (!g->isVisibleTo(this) || g->splitCount() == 0) continue;
        const QTableView *v = g->splitView(0);
        const int barra = v->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int larghezza = barra;
        for (int i = 0; i < g->splitCount(); ++i) {
            const QTableView *s = g->splitView(i);
            larghezza += s->horizontalHeader()->length() + 2 * s->frameWidth() +
                         (s->verticalHeader()->isVisible() ? s->verticalHeader()->width() : 0);
        }
        const int altezza = v->horizontalHeader()->sizeHint().height() +
                            kRighe * v->verticalHeader()->defaultSectionSize() + 2 * v->frameWidth() + barra;
        misura(*g, larghezza, altezza);
    }
    for (const grid::TextGrid *g : findChildren<grid::TextGrid *>()) {
        if (!g->isVisibleTo(this) || g->Cols() == 0) continue;
        const int barra = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int larghezza = barra + 2 * g->frameWidth() + 4;
        for (int c = 0; c < g->Cols(); ++c)
            larghezza += forms::twipsToPixels(g->ColWidth(c), g);
        const int altezza =
            (kRighe + 1) * forms::twipsToPixels(g->RowHeight(0), g) + 2 * g->frameWidth() + barra;
        misura(*g, larghezza, altezza);
    }
    return layout()->sizeHint() + QSize(piuLargo, piuAlto);
}

void Schermata::applicaPiazzamento()
{
    m_piazzata = true;
    if (isWindow() && m_piazzamento != Piazzamento::Libera && !DimensioneSalvata(*this)) {
        const QRect area = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // The frame drawn around the window takes its share of the area.
        const QSize cornice = CorniceDi(*this);
        QSize voluta = dimensioneContenuto();
        if (voluta.isValid())
            voluta = voluta.expandedTo(size()).expandedTo(
                QSize(forms::twipsToPixels(m_minLarghezza, this), forms::twipsToPixels(m_minAltezza, this)));
        else
            voluta = size();
        // Never beyond the area, whatever size the screen was designed at.
        resize(voluta.boundedTo(area.size() - cornice));
    }
    switch (m_piazzamento) {
    case Piazzamento::SottoChiamante:
        RipristinaForm(*this, 0);
        break;
    case Piazzamento::Memorizzata:
        RipristinaForm(*this, 1);
        break;
    case Piazzamento::Centrata:
        // The size it closed with, then centred: not the designed size, narrower than the first time.
        if (DimensioneSalvata(*this)) RipristinaForm(*this, 1);
        if (!isMaximized()) CentraForm(*this);
        break;
    case Piazzamento::Libera:
        break;
    }
    EntroAreaStimata(*this);
}

bool Schermata::tastiSchermo(QKeyEvent *, int, int)
{
    return false;
}

bool Schermata::invioDelloSchermo() const
{
    return m_tasti.valida(kTastoInvio) != nullptr;
}

bool Schermata::anteprimaTasto(QKeyEvent *tasto)
{
    // Enter on a focused button is its click, before the screen's own use of Enter in its boxes
    // (to the next field) can take it: the button does what the mouse on it does. Not on a screen
    // whose own rule for Enter holds whatever has the focus: that rule runs below.
    if ((tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
        !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) &&
        !invioDelloSchermo()) {
        auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (InvioLoClicca(b) && isAncestorOf(b)) {
            // A held Enter clicks once: its repeats press nothing.
            const QPointer<QAbstractButton> vivo(b);
            if (!tasto->isAutoRepeat() && b->isEnabled() && b->isVisible() && AttoConsentito(b) && vivo &&
                vivo->isEnabled() && vivo->isVisible())
                vivo->click();
            return true;
        }
    }
    int codice = CodiceTasto(*tasto);
    int shift = StatoModificatori(tasto->modifiers());
    QPointer<Schermata> vivo(this);
    // In a state of the screen's that takes every key itself, the shared keys do nothing.
    if (m_tasti.statoSenzaTastiComuni())
        NotaModificatori(shift);
    else
        TastiForm(codice, shift, this);
    if (!vivo) return false;
    // Taken now: what the key does may close the screen.
    const QString nome = objectName();
    // The table's keys first, whatever control has the focus: a key it takes never reaches it, and
    // goes from the box entered last as from inside it.
    if (!(shift & 6))
        if (const TastoDelloSchermo *riga = m_tasti.valida(codice); riga && !riga->dalFuoco)
            riprendiCasellaEntrata();
    // A function key the table gives an act (not F2, the exit, nor F4, the look-up) acts, as a
    // button does, only past the checks due of the screen's boxes; one that refused takes the key.
    if (const TastoDelloSchermo *riga = (shift & 6) ? nullptr : m_tasti.valida(codice);
        riga && codice >= kTastoF1 && codice <= kTastoF12 && codice != kTastoF2 && codice != kTastoF4) {
        if (!AttoConsentito(this)) return true;
        if (!vivo) return true;
    }
    // Enter on a row of a list or a grid (the view itself focused, no cell open) may load it: the
    // checks due of the screen's boxes run first, and one that refused takes the key.
    if (codice == kTastoInvio && !(shift & 7))
        if (auto *vista = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
            vista && isAncestorOf(vista)) {
            if (!AttoConsentito(this)) return true;
            if (!vivo) return true;
        }
    if (m_tasti.esegui(codice, shift)) {
        if (Osservatore()) Osservatore()(nome, codice, shift, PresaDelTasto::Tabella);
        return true;
    }
    if (!vivo || !tastiSchermo(tasto, codice, shift)) return false;
    if (Osservatore()) Osservatore()(nome, codice, shift, PresaDelTasto::Schermata);
    return true;
}

OsservaTastiPresi ImpostaOsservaTastiPresi(OsservaTastiPresi osserva)
{
    return std::exchange(Osservatore(), std::move(osserva));
}

bool Schermata::riprendiCasellaEntrata()
{
    return m_caselle->riprendi();
}

bool Schermata::caselleControllate()
{
    return m_caselle->controllaOra();
}

void Schermata::showEvent(QShowEvent *evento)
{
    m_chiusa = false;
    // Before the watches of the keys the screen's controls installed as it was built.
    InstallaPressioneUnica();
    // A screen shown starts its own actions: no answer given before counts for its close.
    if (!m_aperta) NuovaAzione();
    m_aperta = true;
    // No button is pressed by Enter typed in a field: only the focused button answers Enter.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // The gate of every action knows the client boxes from here on.
    registraCaselleCliente(casellaCodice(), casellaNome());
    // Pressing the exit, or F2 clicking it, is the user leaving.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b->property("nivaroUscitaSeguita").toBool() || !uscitaDelloSchermo(b)) continue;
        b->setProperty("nivaroUscitaSeguita", true);
        connect(b, &QAbstractButton::pressed, this, [this] { m_uscitaUtente = true; });
    }
    // Inside the main window's area the frame remembers how the screen stood when it went to an
    // icon: the area itself forgets that it was maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        sub && !sub->property(kStatoPrimaDellIcona).isValid()) {
        sub->setProperty(kStatoPrimaDellIcona, false);
        connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                [sub](Qt::WindowStates prima, Qt::WindowStates dopo) {
                    if ((dopo & Qt::WindowMinimized) && !(prima & Qt::WindowMinimized))
                        sub->setProperty(kStatoPrimaDellIcona, bool(prima & Qt::WindowMaximized));
                });
    }
    if (!m_piazzata) {
        applicaPiazzamento();
        m_salvata = false;
        // Only a window manager draws frames (none offscreen).
        if (isWindow() && QGuiApplication::platformName() == QLatin1String("xcb") &&
            !findChild<QObject *>(QString::fromLatin1(CorniceEntroArea::kNome), Qt::FindDirectChildrenOnly))
            new CorniceEntroArea(this);
    }
    QDialog::showEvent(evento);
}

void Schermata::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    if ((m_minLarghezza || m_minAltezza) && !m_inRidimensiona && !isMinimized() && !isMaximized()) {
        m_inRidimensiona = true;
        // One correction per call; where the platform resizes at once, the resize event of the
        // first correction arrives inside this guard, so the second round runs here.
        for (int giro = 0; giro < 2; ++giro) {
            const QSize prima = FinestraDi(*this).size();
            DimensioneMinima(*this, m_minLarghezza, m_minAltezza);
            if (FinestraDi(*this).size() == prima) break;
        }
        m_inRidimensiona = false;
    }
}

void Schermata::keyPressEvent(QKeyEvent *evento)
{
    // Escape does not close a screen; only its own buttons do.
    if (evento->key() == Qt::Key_Escape) {
        evento->ignore();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        if (auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget()); b && isAncestorOf(b)) {
            // A check box or an option is Space's: Enter on it changes nothing.
            if (b->isEnabled() && !evento->isAutoRepeat() && !invioDelloSchermo() && InvioLoClicca(b)) {
                const QPointer<QAbstractButton> vivo(b);
                if (AttoConsentito(b) && vivo && vivo->isEnabled() && vivo->isVisible()) vivo->click();
            }
            return;
        }
        evento->ignore();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void Schermata::closeEvent(QCloseEvent *evento)
{
    // The window's own close (its frame's button, an MDI child's) is the user leaving.
    const bool utente = evento->spontaneous() || qobject_cast<QMdiSubWindow *>(parentWidget());
    if (utente) m_uscitaUtente = true;
    if (isVisible() || !m_aperta) {
        QDialog::closeEvent(evento);
    } else {
        // Open but hidden (an MDI child minimised): the dialog would let it go without its exit's
        // steps; it closes as a shown one does, and stays when the user keeps his work.
        reject();
        evento->setAccepted(!m_aperta);
    }
    if (utente) m_uscitaUtente = false;
}

bool Schermata::dopoUnaRisposta() const
{
    return forms::questionsAnswered() != DomandeAllAzione();
}

bool Schermata::scrittoDallAzione() const
{
    return dao::scrittureConfermate() != ScrittureAllAzione();
}

bool Schermata::chiusuraConsentita()
{
    // Closed by the program after an action of its own (a save, a choice): the typed work went
    // with that action. A close that follows the user's answer to a question is his way out like
    // any other: the typed work is asked about, unless the action wrote the book all the same (a
    // save, a deletion, a write he allowed over another operator's): the record ended there, and
    // nothing is left to lose or to write again.
    const bool utente = std::exchange(m_uscitaUtente, false);
    if (!utente && scrittoDallAzione()) {
        confermaDigitato();
        return true;
    }
    if (!utente && !dopoUnaRisposta()) confermaDigitato();
    return lasciaModifiche();
}

void Schermata::done(int risultato)
{
    if (!chiusuraConsentita()) return;
    if (!m_salvata && m_piazzata) {
        m_salvata = true;
        m_piazzata = false;
        SalvaForm(*this);
    }
    // Set before the hiding: it moves the focus out of the box it was in.
    m_chiusa = true;
    m_aperta = false;
    QDialog::done(risultato);
    // What the screen beneath does next is its own.
    NuovaAzione();
    m_abbandonoConfermato = false;
    // Shown again, it starts from what it then holds.
    confermaDigitato();
    // An MDI child takes its frame with it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->isVisible()) sub->close();
}

void Schermata::massimizza()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (!sub->isMaximized()) sub->showMaximized();
    } else if (!isMaximized() && isWindow() && parentWidget()) {
        // Not every window manager maximises: the window is first made as large as the free area,
        // frame included, so that there too it shows as many rows as it can.
        const QRect area = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const QSize cornice = CorniceDi(*this);
        const int bordo = cornice.width() / 2;
        setGeometry(QRect(area.topLeft() + QPoint(bordo, cornice.height() - bordo), area.size() - cornice));
        showMaximized();
    }
}

// ---- One client per screen ----

void Schermata::fissaClienteSchermo(std::int32_t codice, const QString &tabella, long long identita)
{
    m_cliente.codice = std::max(0, codice);
    m_cliente.nome = casellaNome() ? vb::Trim(casellaNome()->text()) : QString();
    m_cliente.tabella.clear();
    m_cliente.timbro = 0;
    m_cliente.identita = 0;
    if (m_cliente.codice == 0) return;
    try {
        m_cliente.identita = identita > 0 ? identita : IdentitaCliente(gDbDati, m_cliente.codice);
    } catch (const vb::Error &) {
        // Without the book nothing is written for him either.
    }
    if (tabella.isEmpty()) return;
    // A table stamped for someone else (an empty period copies nothing) holds no extract of his.
    const TimbroLavoro t = TimbroLavoroDi(tabella);
    if (t.seriale == 0 || t.cliente != m_cliente.codice) return;
    m_cliente.tabella = tabella;
    m_cliente.timbro = t.seriale;
}

bool Schermata::tabellaClienteIntatta() const
{
    return m_cliente.tabella.isEmpty() || TimbroLavoroDi(m_cliente.tabella).seriale == m_cliente.timbro;
}

bool Schermata::rigaClienteIntatta() const
{
    if (m_cliente.codice <= 0 || m_cliente.identita <= 0) return true;
    try {
        return ClienteAncoraLetto(gDbDati, m_cliente.codice, m_cliente.identita);
    } catch (const vb::Error &) {
        return true; // the action meets the book's error itself
    }
}

bool Schermata::boxMostraCliente() const
{
    return CaselleMostrano(casellaCodice(), casellaNome(), m_cliente) && tabellaClienteIntatta();
}

void Schermata::registraCaselleCliente(QLineEdit *codice, QLineEdit *nome)
{
    m_casellaCodice = codice;
    m_casellaNome = nome;
}

QAbstractButton *Schermata::uscitaImpostata() const
{
    return m_uscita;
}

QLineEdit *Schermata::casellaCodiceCliente() const
{
    return m_casellaCodice;
}

QLineEdit *Schermata::casellaNomeCliente() const
{
    return m_casellaNome;
}

bool Schermata::uscitaDelloSchermo(const QAbstractButton *bottone) const
{
    if (!bottone || (bottone != m_uscita && bottone->text() != QLatin1String("&USCITA"))) return false;
    // A panel's or frame's exit leaves only that part.
    for (const QWidget *w = bottone; w && w != this; w = w->parentWidget())
        if (RecordParte::di(w)) return false;
    return true;
}

bool Schermata::rigaClienteRimasta(const QString &titolo)
{
    if (rigaClienteIntatta()) return true;
    const ClienteSchermo andato = m_cliente;
    clienteCancellato();
    forms::MsgBox(MessaggioClienteCancellato(gDbDati, andato.codice, andato.identita), forms::vbExclamation,
                  titolo);
    return false;
}

bool Schermata::clienteConfermato()
{
    if (!casellaCodice()) return true;
    if (boxMostraCliente()) {
        if (rigaClienteIntatta()) return true;
        // Whatever runs now would run for the row made again under his code, or for nobody.
        forms::MsgBox(MessaggioClienteCancellato(gDbDati, m_cliente.codice, m_cliente.identita),
                      forms::vbExclamation);
        clienteCancellato();
        return false;
    }
    // An action started by the analysis itself (a box it shows) does not analyse again.
    if (m_inVerificaCliente) return false;
    // Another client over the typed work: the question first; No keeps both, and the press.
    if (!lasciaPerCliente()) return false;
    m_inVerificaCliente = true;
    const bool analizzato = analizzaClienteCasella();
    m_inVerificaCliente = false;
    return analizzato && boxMostraCliente();
}

void Schermata::azioneCliente(QAction *azione, std::function<void()> fare)
{
    connect(azione, &QAction::triggered, this, [this, fare = std::move(fare)] {
        if (clienteConfermato()) fare();
    });
}

void Schermata::azioneCliente(QAbstractButton *bottone, std::function<void()> fare)
{
    connect(bottone, &QAbstractButton::clicked, this, [this, fare = std::move(fare)] {
        if (clienteConfermato()) fare();
    });
}

// ---- Leaving with changes not confirmed ----

ValoriRecord::Esclusi Schermata::esclusi() const
{
    return {casellaCodice(), casellaNome(), casellaCodice() != nullptr};
}

std::vector<RecordParte *> Schermata::parti() const
{
    std::vector<RecordParte *> parti;
    for (RecordParte *p : findChildren<RecordParte *>())
        if (p->parte()->window() == window()) parti.push_back(p);
    return parti;
}

bool Schermata::digitato() const
{
    if (m_segnato || (m_valori.preso() && m_valori.cambiati())) return true;
    for (const RecordParte *p : parti())
        if (p->digitato()) return true;
    return false;
}

void Schermata::segnaDigitato()
{
    m_segnato = true;
    // New work after the user let the earlier go.
    m_abbandonoConfermato = false;
}

void Schermata::confermaDigitato()
{
    m_segnato = false;
    m_valori.scarta();
    for (RecordParte *p : parti())
        p->conferma();
}

void Schermata::riprendiDopoScrittura()
{
    if (SchermataDellAzione() != this || !AzioneSuBottone() || !scrittoDallAzione()) return;
    // The user's last action here wrote the book and the screen stayed: what its controls and
    // panels show now is the record as written. Work it keeps besides them is its own to end.
    m_valori.scarta();
    for (RecordParte *p : parti())
        p->riprendiValori();
    ScrittureAllAzione() = dao::scrittureConfermate();
}

void Schermata::primaDellAzione(QWidget *controllo)
{
    riprendiDopoScrittura();
    NuovaAzione();
    SchermataDellAzione() = this;
    AzioneSuBottone() = qobject_cast<QAbstractButton *>(controllo) != nullptr;
    // Whatever the user does next may be new work after he let the earlier go.
    m_abbandonoConfermato = false;
    for (QWidget *w = controllo; w && w != this; w = w->parentWidget())
        if (RecordParte *parte = RecordParte::di(w)) {
            parte->primaDellAzione(controllo);
            return;
        }
    PrimaDellAzione(m_valori, controllo, *this, esclusi());
}

void Schermata::fuocoPassato()
{
    ScrittureAllAzione() = dao::scrittureConfermate();
}

bool Schermata::abbandonaDigitato()
{
    riprendiDopoScrittura();
    // What the refill puts in the boxes is the record as loaded.
    if (lavoroDaChiedere()) {
        if (!AbbandonoConsentito()) return false;
        abbandona();
    }
    confermaDigitato();
    return true;
}

bool Schermata::lasciaPerCliente()
{
    riprendiDopoScrittura();
    const bool modifiche = lavoroDaChiedere();
    if (!modifiche || AbbandonoConsentito()) {
        if (modifiche) abbandona();
        // The other client's record is what the boxes then hold as loaded.
        confermaDigitato();
        return true;
    }
    if (QLineEdit *codice = casellaCodice())
        codice->setText(m_cliente.codice > 0 ? QString::number(m_cliente.codice) : QString());
    if (QLineEdit *nome = casellaNome()) nome->setText(m_cliente.nome);
    return false;
}

bool Schermata::lasciaModifiche()
{
    riprendiDopoScrittura();
    if (m_abbandonoConfermato) return true;
    // A cell being typed goes as the exit's press takes it, whichever way the user leaves: written
    // as its row is when left; a write refused keeps the screen, for the correction its message asks.
    if (!ScriviCelle(*this)) return false;
    if (!lavoroDaChiedere()) return true;
    if (!AbbandonoConsentito()) return false;
    m_abbandonoConfermato = true;
    abbandona();
    return true;
}

bool Schermata::lasciaModificheAperte()
{
    // Every open screen, shown or not (an MDI child minimised, a screen hidden behind the one it
    // opened): their work ends with the program all the same.
    std::vector<QPointer<Schermata>> aperte;
    const auto aggiungi = [&aperte](Schermata *s) {
        if ((s->isVisible() || s->m_aperta) && std::find(aperte.begin(), aperte.end(), s) == aperte.end())
            aperte.emplace_back(s);
    };
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *s = qobject_cast<Schermata *>(w)) aggiungi(s);
        // A screen in a window of its own (a modal one over its opener) is met as that window.
        for (Schermata *s : w->findChildren<Schermata *>())
            if (!s->isWindow()) aggiungi(s);
    }
    // The box goes over the screen it speaks of; nothing is let go until every screen said so.
    std::vector<QPointer<Schermata>> lasciate;
    for (const QPointer<Schermata> &s : aperte) {
        if (s) s->riprendiDopoScrittura();
        if (!s || s->m_abbandonoConfermato) continue;
        // Its cells being typed are written first, as its exit writes them; a refusal says why
        // over the screen, and the program goes on.
        if (CellaDigitata(*s)) {
            s->mostraPerLaDomanda();
            if (!ScriviCelle(*s)) return false;
        }
        if (!s || !s->lavoroDaChiedere()) continue;
        s->mostraPerLaDomanda();
        if (!AbbandonoConsentito()) return false;
        lasciate.push_back(s);
    }
    // Then each lets its work go as its own exit would (puts back what it wrote).
    for (const QPointer<Schermata> &s : lasciate)
        if (s) {
            s->m_abbandonoConfermato = true;
            s->abbandona();
        }
    return true;
}

bool Schermata::lavoroDaChiedere()
{
    // A screen that takes a cell's text into its record as it counts its changes does so first.
    return modificheNonConfermate() || CellaDigitata(*this);
}

void Schermata::abbandona()
{
    // The cells closed unwritten first: what the screen puts back shows in them.
    LasciaCelle(*this);
    modificheAbbandonate();
}

void Schermata::mostraPerLaDomanda()
{
    // A minimised MDI child comes back as it was before it went to an icon (maximised, or at its
    // place and size), so that the user sees the work he is asked about.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (sub->isMinimized()) {
            // Restored straight from its icon a maximised child comes back a strip short of the
            // area (or where the area last placed it, narrower): maximised again from its normal
            // state, it covers the area whole, as before.
            sub->showNormal();
            if (sub->property(kStatoPrimaDellIcona).toBool()) {
                // A screen that maximises itself as it shows again did so already, short too.
                sub->showNormal();
                sub->showMaximized();
            }
        }
        if (QMdiArea *area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    // A window of its own (a modal screen over its opener) comes back from its icon as it was.
    if (window()->isMinimized()) window()->setWindowState(window()->windowState() & ~Qt::WindowMinimized);
    window()->raise();
    activateWindow();
}

} // namespace nivaro
