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

#include <functional>
#include <utility>

namespace nivaro
{

namespace
{

// A frame's exit: its click, whatever pressed it, asks about the frame's typed work before the
// exit's action runs; the frame hidden by the program takes its typed work with it.
class GuardiaRiquadro : public QObject
{
  public:
    GuardiaRiquadro(QWidget *riquadro, QAbstractButton *uscita, std::function<void()> azione)
        : QObject(riquadro), m_riquadro(riquadro), m_record(new RecordParte(riquadro)),
          m_azione(std::move(azione))
    {
        riquadro->installEventFilter(this);
        connect(uscita, &QAbstractButton::clicked, this, [this] { esci(); });
    }
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // Hidden itself, not with its screen (minimised, hidden).
        if (oggetto == m_riquadro && evento->type() == QEvent::Hide && m_riquadro->isHidden())
            m_record->conferma();
        return false;
    }

  private:
    void esci()
    {
        if (m_record->digitato()) {
            if (!AbbandonoConsentito()) return;
            m_record->conferma();
        }
        if (m_azione) m_azione();
    }

    QWidget *m_riquadro;
    RecordParte *m_record;
    std::function<void()> m_azione;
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

void RiquadroDigitato(QWidget *riquadro, QAbstractButton *uscita, std::function<void()> azione)
{
    if (riquadro && uscita) new GuardiaRiquadro(riquadro, uscita, std::move(azione));
}

} // namespace nivaro
