#include "ui/StatoCaselle.h"

#include "platform/forms/Dialogs.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/ControlliSospesi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace nivaro
{

namespace
{

constexpr const char *kNome = "nivaroStatoCaselle";

// The boxes shown since it was made: one that asked nothing (an error, a warning) is a check's
// refusal, which takes the act; a question answered lets the act go on.
struct Avvisi {
    unsigned long mostrati = forms::boxesShown();
    unsigned long domande = forms::questionsAnswered();
    bool rifiuto() const { return forms::boxesShown() - mostrati > forms::questionsAnswered() - domande; }
};

// The focus the window keeps for itself: where it goes back as the window is active again.
QWidget *FuocoDellaFinestra(const QWidget *w)
{
    return w ? w->window()->focusWidget() : nullptr;
}

} // namespace

StatoCaselle::StatoCaselle(QWidget *proprietario) : QObject(proprietario), m_proprietario(proprietario)
{
    setObjectName(QString::fromLatin1(kNome));
}

StatoCaselle::~StatoCaselle()
{
    annullaSospeso();
}

StatoCaselle *StatoCaselle::di(const QWidget *controllo)
{
    if (!controllo) return nullptr;
    QWidget *proprietario = nullptr;
    for (QWidget *w = const_cast<QWidget *>(controllo); w; w = w->parentWidget())
        if (auto *s = qobject_cast<Schermata *>(w)) {
            proprietario = s;
            break;
        }
    if (!proprietario) proprietario = controllo->window();
    if (auto *stato =
            proprietario->findChild<StatoCaselle *>(QString::fromLatin1(kNome), Qt::FindDirectChildrenOnly))
        return stato;
    return new StatoCaselle(proprietario);
}

QLineEdit *StatoCaselle::entrataPerUltima() const
{
    return m_entrata;
}

bool StatoCaselle::lasciataSenzaControllo() const
{
    return m_lasciata && m_entrata;
}

QLineEdit *StatoCaselle::rifiutataDaControllare() const
{
    return m_rifiutata;
}

void StatoCaselle::entrata(QLineEdit *box)
{
    // The focus goes from the control that checks nothing on to another box: the box left for
    // that control is checked now (the box entered tells it before the focus change is announced).
    if (m_sospeso && m_entrata && m_entrata != box && !ControlliCampiSospesi())
        if (CampoTesto *campo = CampoTesto::di(m_entrata)) campo->programmaControllo();
    annullaSospeso();
    m_entrata = box;
    m_lasciata = false;
}

void StatoCaselle::lasciata(QLineEdit *box, int motivo)
{
    CampoTesto *campo = CampoTesto::di(box);
    if (!campo) return;
    annullaSospeso();
    m_entrata = box;
    m_lasciata = false;
    QWidget *nuovo = QApplication::focusWidget();
    // Only a click waits for its press: Tab leaves the box, whatever control it lands on.
    const bool tasto = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason;
    // Only the user's press leaves a box unchecked: a check that sends the focus on to a button is
    // the program's move, and the box it passes through was never current.
    if (SenzaControllo(nuovo) && !tasto)
        sospendiSu(nuovo, motivo == Qt::MouseFocusReason);
    else
        campo->programmaControllo();
}

void StatoCaselle::controllata(QLineEdit *box, bool rifiutato)
{
    if (box == m_entrata) {
        m_lasciata = false;
        annullaSospeso();
    }
    if (rifiutato)
        m_rifiutata = box;
    else if (box == m_rifiutata)
        m_rifiutata = nullptr;
}

void StatoCaselle::rifiutata(QLineEdit *box)
{
    if (CampoTesto::di(box)) m_rifiutata = box;
}

bool StatoCaselle::riprendi()
{
    QLineEdit *box = m_entrata;
    QWidget *fuoco = QApplication::focusWidget();
    // A control the user went to after it, one that checks, is where the key acts.
    if (!box || !m_lasciata || !fuoco || fuoco == box || !m_proprietario ||
        !m_proprietario->isAncestorOf(fuoco) || !SenzaControllo(fuoco))
        return false;
    if (box->hasFocus() || !box->isVisible() || !box->isEnabled()) return false;
    const SospendiControlliCampi sospesi;
    annullaSospeso();
    box->setFocus(Qt::OtherFocusReason);
    return box->hasFocus();
}

bool StatoCaselle::controllaOra()
{
    if (!m_proprietario) return true;
    const unsigned long avvisi = forms::boxesShown();
    CampoTesto::ControllaOra(m_proprietario);
    if (forms::boxesShown() != avvisi) return !m_rifiutata;
    // The box left for a control that checks nothing, and the box refused, are checked as leaving
    // them would: the action acts on what they show.
    for (QLineEdit *box : {m_lasciata ? m_entrata.data() : nullptr, m_rifiutata.data()}) {
        CampoTesto *campo = CampoTesto::di(box);
        if (!campo || !box->isVisible() || !box->isEnabled()) continue;
        campo->eseguiControllo();
        if (forms::boxesShown() != avvisi) return !m_rifiutata;
    }
    // Whatever the focus did: a box typed and never left, or left while its check was held back,
    // is checked before the act reads it.
    if (!m_proprietario) return true;
    QList<QPointer<QLineEdit>> caselle;
    for (QLineEdit *box : m_proprietario->findChildren<QLineEdit *>())
        caselle.append(box);
    for (const QPointer<QLineEdit> &box : caselle) {
        CampoTesto *campo = CampoTesto::di(box);
        if (!campo || !campo->daControllare() || di(box) != this) continue;
        campo->eseguiControllo();
        if (forms::boxesShown() != avvisi) return !m_rifiutata;
        if (!m_proprietario) return true;
    }
    return true;
}

bool AttoConsentito(QWidget *controllo)
{
    if (!controllo || SenzaControllo(controllo)) return true;
    const QPointer<QWidget> vivo(controllo);
    const unsigned long avvisi = forms::boxesShown();
    const bool consentito = StatoCaselle::di(controllo)->controllaOra();
    // A check that spoke, even to ask, takes the act as it takes a click's press: the answer may
    // have moved the screen on (the figures of a confirmed date), and the user acts again on it.
    return consentito && vivo && forms::boxesShown() == avvisi;
}

void StatoCaselle::sospendiSu(QWidget *controllo, bool lasciata)
{
    annullaSospeso();
    m_sospeso = controllo;
    m_lasciata = lasciata;
    if (auto *b = qobject_cast<QAbstractButton *>(controllo))
        m_connPremuto = connect(b, &QAbstractButton::pressed, this, &StatoCaselle::premuto);
    m_connFuoco = connect(qApp, &QApplication::focusChanged, this, &StatoCaselle::fuocoCambiato);
}

void StatoCaselle::annullaSospeso()
{
    m_sospeso = nullptr;
    disconnect(m_connPremuto);
    disconnect(m_connFuoco);
    disconnect(m_connCliccato);
    if (m_premuto) m_premuto->removeEventFilter(this);
    m_premuto = nullptr;
}

void StatoCaselle::fuocoCambiato(QWidget *vecchio, QWidget *nuovo)
{
    if (!m_sospeso || vecchio != m_sospeso) return;
    QLineEdit *box = m_entrata;
    // Focus moving to another window (the lookup the button opened) decides nothing yet.
    if (!box || !nuovo || nuovo->window() != box->window()) return;
    const bool torna = nuovo == box;
    const bool altroSenza = SenzaControllo(nuovo);
    const bool lasciata = m_lasciata;
    annullaSospeso();
    if (torna) return;
    if (altroSenza) {
        sospendiSu(nuovo, lasciata);
    } else if (CampoTesto *campo = CampoTesto::di(box)) {
        campo->programmaControllo();
    }
}

void StatoCaselle::premuto()
{
    // What its click does with the focus (a lookup, a calendar, the box filled) checks nothing.
    auto *b = qobject_cast<QAbstractButton *>(m_sospeso.data());
    const bool lasciata = m_lasciata;
    annullaSospeso();
    if (!b) return;
    // A press that clicks nothing (let go off the button), or a click that leaves the focus on it
    // (its calendar cancelled, its question answered No), settles nothing: the box's check is
    // still due as the focus goes on to a control that checks.
    m_premuto = b;
    b->installEventFilter(this);
    m_connCliccato = connect(b, &QAbstractButton::clicked, this, [this, lasciata] {
        const QPointer<QAbstractButton> cliccato = m_premuto;
        annullaSospeso();
        if (cliccato && cliccato->isVisible() && FuocoDellaFinestra(cliccato) == cliccato && m_entrata &&
            !m_entrata->hasFocus())
            sospendiSu(cliccato, lasciata);
    });
}

void StatoCaselle::rilasciato(const QMouseEvent &evento)
{
    QPointer<QAbstractButton> b = m_premuto;
    if (!b || evento.button() != Qt::LeftButton) return;
    // Let go on the button it clicks; elsewhere it is only let go.
    if (b->isDown() && b->rect().contains(evento.position().toPoint())) return;
    const bool lasciata = m_lasciata;
    annullaSospeso();
    // An access key took the focus on to another control that checks nothing while this one was
    // held: that control acts unchecked, and the box's check stays due for the next act.
    QWidget *fuoco = QApplication::focusWidget();
    if (fuoco && fuoco != b && SenzaControllo(fuoco)) return;
    if (m_entrata && !m_entrata->hasFocus()) sospendiSu(b, lasciata);
}

bool StatoCaselle::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (m_premuto && oggetto == m_premuto && evento->type() == QEvent::MouseButtonRelease)
        rilasciato(*static_cast<QMouseEvent *>(evento));
    return false;
}

namespace
{

// What a row shows, every column of it: the row found again after its list was filled anew.
QStringList Contenuto(const QModelIndex &i)
{
    QStringList r;
    const QAbstractItemModel *m = i.model();
    for (int c = 0; c < m->columnCount(i.parent()); ++c)
        r << m->index(i.row(), c, i.parent()).data().toString();
    return r;
}

// A press sent on to the row the user pressed, after its list was filled anew: its release, its
// double click and its drag go there too; a press elsewhere, or the pointer moved off with no
// button down, ends that.
class Rinvio
{
  public:
    static Rinvio &di()
    {
        static Rinvio r;
        return r;
    }
    bool inCorso() const { return m_inoltro; }
    void avvia(QWidget *riquadro, const QMouseEvent &e, QPoint dove)
    {
        m_riquadro = riquadro;
        m_scarto = dove - e.position().toPoint();
        m_punto = e.globalPosition().toPoint();
        inoltra(e);
    }
    bool prende(QObject *oggetto, QEvent *evento)
    {
        if (!m_riquadro || m_inoltro) return false;
        const QEvent::Type t = evento->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove &&
            t != QEvent::MouseButtonDblClick)
            return false;
        const auto *e = static_cast<QMouseEvent *>(evento);
        const bool vicino =
            (e->globalPosition().toPoint() - m_punto).manhattanLength() <= QApplication::startDragDistance();
        if (oggetto != m_riquadro) {
            if (t == QEvent::MouseButtonPress) m_riquadro = nullptr;
            return false;
        }
        if ((t == QEvent::MouseButtonPress && !vicino) ||
            (t == QEvent::MouseMove && e->buttons() == Qt::NoButton)) {
            if (!vicino) m_riquadro = nullptr;
            return false;
        }
        inoltra(*e);
        return true;
    }

  private:
    void inoltra(const QMouseEvent &e)
    {
        QMouseEvent spostato(e.type(), e.position() + m_scarto, e.scenePosition() + m_scarto,
                             e.globalPosition() + m_scarto, e.button(), e.buttons(), e.modifiers(),
                             e.pointingDevice());
        m_inoltro = true;
        QApplication::sendEvent(m_riquadro, &spostato);
        m_inoltro = false;
    }

    QPointer<QWidget> m_riquadro; // the list's viewport whose press went to the row pressed
    QPoint m_scarto;              // from where the pointer is to that row
    QPoint m_punto;               // where the press was, on the screen
    bool m_inoltro = false;       // the moved event is on its way
};

QAbstractItemView *VistaDelRiquadro(QObject *oggetto)
{
    auto *v = oggetto ? qobject_cast<QAbstractItemView *>(oggetto->parent()) : nullptr;
    return v && v->viewport() == oggetto ? v : nullptr;
}

} // namespace

EsitoRiga PressioneSuRiga(QAbstractItemView *v, const QMouseEvent &evento,
                          const std::function<bool()> &controlli)
{
    const QPoint qui = evento.position().toPoint();
    const QModelIndex premuta = v->indexAt(qui);
    if (!premuta.isValid() || Rinvio::di().inCorso())
        return controlli() ? EsitoRiga::Libera : EsitoRiga::Rifiutata;
    const QStringList contenuto = Contenuto(premuta);
    const int colonna = premuta.column();
    const QPersistentModelIndex radice = premuta.parent();
    const QPointer<QAbstractItemView> vivo(v);
    if (!controlli() || !vivo) return EsitoRiga::Rifiutata;
    // The press gives the list the focus; the checks the box it leaves asks for run now, before the
    // row is looked for, so that nothing fills the list again under the held press.
    if (!v->hasFocus() && (v->focusPolicy() & Qt::ClickFocus)) {
        const unsigned long avvisi = forms::boxesShown();
        v->setFocus(Qt::MouseFocusReason);
        if (vivo) CampoTesto::ControllaOra(v->window());
        if (!vivo || forms::boxesShown() != avvisi) return EsitoRiga::Rifiutata;
    }
    // The row the user pressed, where it shows now.
    QModelIndex ora = v->indexAt(qui);
    if (!ora.isValid() || Contenuto(ora) != contenuto) {
        ora = QModelIndex();
        const QAbstractItemModel *m = v->model();
        for (int r = 0; m && r < m->rowCount(radice) && !ora.isValid(); ++r)
            if (const QModelIndex i = m->index(r, colonna, radice); Contenuto(i) == contenuto) ora = i;
    }
    if (!ora.isValid()) return EsitoRiga::Rifiutata;
    v->scrollTo(ora);
    const QRect r = v->visualRect(ora);
    QPoint dove = qui;
    if (!r.contains(dove))
        dove =
            QPoint(r.left() <= dove.x() && dove.x() <= r.right() ? dove.x() : r.center().x(), r.center().y());
    if (dove == qui) return EsitoRiga::Libera;
    Rinvio::di().avvia(v->viewport(), evento, dove);
    return EsitoRiga::Inoltrata;
}

namespace
{

// The screen a menu of it belongs to (a pop-up is a window of its own).
Schermata *SchermataDelMenu(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *s = qobject_cast<Schermata *>(w)) return s;
        if (w->isWindow() && !qobject_cast<QMenu *>(w)) return nullptr;
    }
    return nullptr;
}

bool CaselleDovute(const Schermata &s)
{
    for (const QLineEdit *box : s.findChildren<QLineEdit *>())
        if (const CampoTesto *campo = CampoTesto::di(box); campo && campo->daControllare()) return true;
    return s.statoCaselle().lasciataSenzaControllo() || s.statoCaselle().rifiutataDaControllare();
}

class ControlloAlRilascio : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // Every event of the program passes here: only presses, releases and moves can act.
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        if (auto *m = qobject_cast<QMenu *>(oggetto)) {
            if (evento->type() == QEvent::MouseButtonRelease) {
                const auto *e = static_cast<QMouseEvent *>(evento);
                return e->button() == Qt::LeftButton && voce(m, m->actionAt(e->position().toPoint()));
            }
            if (evento->type() == QEvent::KeyPress)
                return voce(m, VoceDelTasto(*m, *static_cast<QKeyEvent *>(evento)));
        }
        if (Rinvio::di().prende(oggetto, evento)) return true;
        if (evento->type() == QEvent::MouseButtonPress && !Rinvio::di().inCorso())
            if (QAbstractItemView *v = VistaDelRiquadro(oggetto))
                return riga(v, *static_cast<QMouseEvent *>(evento));
        auto *b = qobject_cast<QAbstractButton *>(oggetto);
        if (!b || !b->isDown()) return false;
        if (evento->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(evento);
            if (m->button() != Qt::LeftButton || !b->rect().contains(m->position().toPoint())) return false;
        } else if (evento->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(evento);
            if (k->key() != Qt::Key_Space || k->isAutoRepeat()) return false;
        } else {
            return false;
        }
        const QPointer<QAbstractButton> vivo(b);
        const unsigned long avvisi = forms::boxesShown();
        const Avvisi detti;
        CampoTesto::ControllaOra(b->window());
        // Then the checks due of every box of its screen: one that refused takes the act.
        const bool rifiutato =
            detti.rifiuto() || (vivo && forms::boxesShown() == avvisi && !AttoConsentito(vivo));
        // A check that refused, or one that asked and took the focus from it, took the press: the
        // button goes up unclicked.
        if (vivo && (rifiutato || (forms::boxesShown() != avvisi && FuocoDellaFinestra(vivo) != vivo)))
            vivo->setDown(false);
        // A check that passed in silence and sent the focus on, as leaving its box does, let the
        // button up as it lost the focus: the press is still the user's, so the button takes the
        // focus back and this release clicks it.
        else if (vivo && forms::boxesShown() == avvisi && !vivo->isDown() && vivo->isVisible() &&
                 vivo->isEnabled()) {
            vivo->setFocus(Qt::MouseFocusReason);
            vivo->setDown(true);
        }
        return false;
    }

  private:
    // The item an open menu runs on the key: Enter or Space on the highlighted one, or the one
    // item whose letter it is (several on one letter only move among them).
    static QAction *VoceDelTasto(const QMenu &m, const QKeyEvent &evento)
    {
        const int k = evento.key();
        if (evento.isAutoRepeat()) return nullptr;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) return m.activeAction();
        const QString lettera = evento.text().toUpper();
        if (lettera.size() != 1 || !lettera.at(0).isLetterOrNumber()) return nullptr;
        const QKeySequence cercata(QStringLiteral("Alt+") + lettera);
        QAction *trovata = nullptr;
        for (QAction *a : m.actions()) {
            if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) continue;
            if (QKeySequence::mnemonic(a->text()) != cercata) continue;
            if (trovata) return nullptr;
            trovata = a;
        }
        return trovata;
    }

    // A row pressed in a list or a grid while a box of its screen is due: the checks run first.
    static bool riga(QAbstractItemView *v, const QMouseEvent &evento)
    {
        auto *s = qobject_cast<Schermata *>(v->window());
        if (evento.button() != Qt::LeftButton || !v->indexAt(evento.position().toPoint()).isValid() || !s ||
            !CaselleDovute(*s))
            return false;
        const QPointer<QAbstractItemView> vivo(v);
        return PressioneSuRiga(v, evento, [&vivo] {
                   const unsigned long avvisi = forms::boxesShown();
                   const Avvisi detti;
                   CampoTesto::ControllaOra(vivo->window());
                   const bool rifiutato =
                       detti.rifiuto() || (vivo && forms::boxesShown() == avvisi && !AttoConsentito(vivo));
                   return vivo && !rifiutato &&
                          (forms::boxesShown() == avvisi || FuocoDellaFinestra(vivo) == vivo);
               }) != EsitoRiga::Libera;
    }

    // An item of a screen's menu runs on the release or on its key: with a check due the menus close first,
    // so that the check's message comes over the screen, and the item runs only if it passed.
    static bool voce(QMenu *m, QAction *a)
    {
        if (!a || a->menu() || a->isSeparator() || !a->isEnabled() || !a->isVisible()) return false;
        // An item declared to act on nothing the boxes hold (a lookup, a panel, leaving) acts unchecked.
        if (EsenteDalCancello(a)) return false;
        Schermata *s = SchermataDelMenu(m);
        if (!s || !CaselleDovute(*s)) return false;
        const QPointer<QAction> viva(a);
        const QPointer<Schermata> schermo(s);
        for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        // Past the checks, the client gate as the item's own release would have met it.
        if (schermo && AttoConsentito(schermo) && schermo && schermo->clienteConfermato() && viva)
            viva->activate(QAction::Trigger);
        return true;
    }
};

} // namespace

void InstallaControlloAlRilascio()
{
    static ControlloAlRilascio *filtro = [] {
        // The application's, ended with it.
        auto *f = new ControlloAlRilascio(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filtro);
}

} // namespace nivaro
