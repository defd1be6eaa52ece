#include "ui/DatiDigitati.h"

#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace nivaro
{

namespace
{

// A frame's exit asks before it is clicked; the frame hidden by the program takes its typed work
// with it.
class GuardiaRiquadro : public QObject
{
  public:
    GuardiaRiquadro(QWidget *riquadro, QAbstractButton *uscita)
        : QObject(riquadro), m_riquadro(riquadro), m_record(new RecordParte(riquadro)), m_uscita(uscita),
          m_oggettoUscita(uscita)
    {
        riquadro->installEventFilter(this);
        uscita->installEventFilter(this);
    }
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (oggetto == m_riquadro) {
            // Hidden itself, not with its screen (minimised, hidden).
            if (evento->type() == QEvent::Hide && m_riquadro->isHidden()) m_record->conferma();
            return false;
        }
        // Compared as an object: the button's own events while it is destroyed are no button's.
        if (oggetto != m_oggettoUscita || m_uscita.isNull()) return false;
        bool clic = false;
        if (evento->type() == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(evento);
            clic = m->button() == Qt::LeftButton && m_uscita->isDown() &&
                   m_uscita->rect().contains(m->position().toPoint());
        } else if (evento->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(evento);
            clic = k->key() == Qt::Key_Space && !k->isAutoRepeat() && m_uscita->isDown();
        } else if (evento->type() == QEvent::Shortcut) {
            clic = true;
        }
        if (!clic || !m_record->digitato()) return false;
        QPointer<QAbstractButton> uscita = m_uscita;
        uscita->setDown(false);
        if (!AbbandonoConsentito()) return true;
        m_record->conferma();
        // The box took the focus, and the press with it, from the button: the click is given here.
        if (uscita) uscita->click();
        return true;
    }

  private:
    QWidget *m_riquadro;
    RecordParte *m_record;
    QPointer<QAbstractButton> m_uscita;
    const QObject *m_oggettoUscita;
};

// The screen a control lies in: the innermost screen of its window; a pop-up menu's is the screen
// it opens from; any other window (a message box over the screen) has none.
Schermata *SchermataDi(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *s = qobject_cast<Schermata *>(w)) return s;
        if (w->isWindow() && !qobject_cast<QMenu *>(w)) return nullptr;
    }
    return nullptr;
}

// What the user does, seen before the control gets it: the screen takes its record's values
// first. An event a control leaves to its parent is one action, seen once.
class SorveglianzaDigitato : public QObject
{
  public:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        QWidget *w = qobject_cast<QWidget *>(oggetto);
        if (auto *azione = qobject_cast<QAction *>(oggetto)) w = qobject_cast<QWidget *>(azione->parent());
        if (!w) return false;
        if (evento == m_ultimo && m_ultimoControllo && m_ultimoControllo != w &&
            w->isAncestorOf(m_ultimoControllo))
            return false;
        m_ultimo = evento;
        m_ultimoControllo = w;
        Schermata *s = SchermataDi(w);
        if (!s) return false;
        if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::MouseButtonPress) {
            // Anything else the user does ends a press of the exit that did not leave.
            auto *b = qobject_cast<QAbstractButton *>(w);
            if (!b || !s->uscitaDelloSchermo(b)) s->uscitaPremuta(false);
        }
        s->primaDellAzione(w);
        return false;
    }

  private:
    const QEvent *m_ultimo = nullptr;
    QPointer<QWidget> m_ultimoControllo;
};

} // namespace

void InstallaDigitato()
{
    static SorveglianzaDigitato *sorveglianza = [] {
        auto *s = new SorveglianzaDigitato;
        qApp->installEventFilter(s);
        return s;
    }();
    Q_UNUSED(sorveglianza);
}

void RiquadroDigitato(QWidget *riquadro, QAbstractButton *uscita)
{
    if (riquadro && uscita) new GuardiaRiquadro(riquadro, uscita);
}

} // namespace nivaro
