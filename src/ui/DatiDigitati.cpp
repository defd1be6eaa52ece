#include "ui/DatiDigitati.h"

#include "platform/forms/Dialogs.h"
#include "platform/shell/System.h"
#include "ui/CancelloCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace nivaro
{

namespace
{

constexpr const char *kSoloRicerca = "nivaroSoloRicerca";
constexpr const char *kSorvegliato = "nivaroDigitatoSorvegliato";
constexpr const char *kRiquadro = "nivaroRiquadroDigitato"; // false: a frame with nothing typed

bool Riquadro(const QObject *o)
{
    return o->property(kRiquadro).isValid();
}

// A frame's exit asks before it is clicked; the frame hidden takes its typed work with it.
class GuardiaRiquadro : public QObject
{
  public:
    GuardiaRiquadro(QWidget *riquadro, QAbstractButton *uscita)
        : QObject(riquadro), m_riquadro(riquadro), m_uscita(uscita)
    {
        riquadro->setProperty(kRiquadro, false);
        riquadro->installEventFilter(this);
        uscita->installEventFilter(this);
    }
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (oggetto == m_riquadro) {
            if (evento->type() == QEvent::Hide) m_riquadro->setProperty(kRiquadro, false);
            return false;
        }
        if (oggetto != m_uscita || !m_uscita || !m_riquadro->property(kRiquadro).toBool()) return false;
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
        if (!clic) return false;
        if (AbbandonoConsentito()) {
            m_riquadro->setProperty(kRiquadro, false);
            return false;
        }
        m_uscita->setDown(false);
        return true;
    }

  private:
    QWidget *m_riquadro;
    QPointer<QAbstractButton> m_uscita;
};

// The screen a control lies in: the innermost screen of its window (a pop-up menu's, none).
Schermata *SchermataDi(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *s = qobject_cast<Schermata *>(w)) return s;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// The floating panel a control lies on within its screen; null when none.
PannelloFlottante *PannelloDi(QWidget *w, const Schermata *s)
{
    for (; w && w != s; w = w->parentWidget())
        if (auto *p = qobject_cast<PannelloFlottante *>(w)) return p;
    return nullptr;
}

// The frame of its own (RiquadroDigitato) a control lies in within its screen; null when none.
QWidget *RiquadroDi(QWidget *w, const Schermata *s)
{
    for (; w && w != s; w = w->parentWidget())
        if (Riquadro(w)) return w;
    return nullptr;
}

// The screen's own exit (not a panel's): pressing it is the user leaving the screen.
bool UscitaDi(const Schermata &s, QAbstractButton *b)
{
    if (PannelloDi(b, &s)) return false;
    return b == s.bottoneUscita() || b->text() == QLatin1String("&USCITA");
}

// The text box of several lines a key or an input method is being delivered to, until the event
// loop turns.
QPointer<QWidget> g_inInput;

void Sorveglia(QWidget *w)
{
    if (!w || w->property(kSorvegliato).toBool()) return;
    w->setProperty(kSorvegliato, true);
    // Only what the user does: typing, pasting, picking, clicking; never the program's setText,
    // setCurrentIndex, setChecked or setPlainText.
    if (auto *box = qobject_cast<QLineEdit *>(w)) {
        QObject::connect(box, &QLineEdit::textEdited, box, [box] { SegnaDigitato(box); });
    } else if (auto *lista = qobject_cast<QComboBox *>(w)) {
        QObject::connect(lista, &QComboBox::activated, lista, [lista] { SegnaDigitato(lista); });
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        QObject::connect(b, &QAbstractButton::clicked, b, [b] {
            if (b->isCheckable()) SegnaDigitato(b);
        });
        QObject::connect(b, &QAbstractButton::pressed, b, [b] {
            if (Schermata *s = SchermataDi(b); s && UscitaDi(*s, b)) s->uscitaPremuta(true);
        });
    } else if (auto *testo = qobject_cast<QTextEdit *>(w)) {
        // Setting the whole text keeps no undo step; what the user pastes does. What he types
        // changes the text while his key is delivered (a step merged into the last adds none).
        QObject::connect(testo->document(), &QTextDocument::undoCommandAdded, testo,
                         [testo] { SegnaDigitato(testo); });
        QObject::connect(testo, &QTextEdit::textChanged, testo, [testo] {
            if (g_inInput == testo) SegnaDigitato(testo);
        });
    } else if (auto *righe = qobject_cast<QPlainTextEdit *>(w)) {
        QObject::connect(righe->document(), &QTextDocument::undoCommandAdded, righe,
                         [righe] { SegnaDigitato(righe); });
        QObject::connect(righe, &QPlainTextEdit::textChanged, righe, [righe] {
            if (g_inInput == righe) SegnaDigitato(righe);
        });
    }
}

// Controls made after the screen showed (a grid cell's editor, a row's boxes) are watched as the
// user reaches them, before the event gets to them.
class SorveglianzaDigitato : public QObject
{
  public:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (!w) return false;
        Schermata *s = SchermataDi(w);
        if (!s) return false;
        Sorveglia(w);
        // A text box of several lines gets its events on its viewport.
        QWidget *padre = w->parentWidget();
        if (padre && padre != s) Sorveglia(padre);
        if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::InputMethod) {
            QWidget *righe =
                qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) ? w
                : padre && (qobject_cast<QPlainTextEdit *>(padre) || qobject_cast<QTextEdit *>(padre))
                    ? padre
                    : nullptr;
            if (righe) {
                g_inInput = righe;
                QTimer::singleShot(0, righe, [] { g_inInput = nullptr; });
            }
        }
        if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::MouseButtonPress) {
            auto *b = qobject_cast<QAbstractButton *>(w);
            // Anything else the user does ends a press of the exit that did not leave.
            if (!b || !UscitaDi(*s, b)) s->uscitaPremuta(false);
        }
        return false;
    }
};

} // namespace

void SoloRicerca(QObject *oggetto)
{
    if (oggetto) oggetto->setProperty(kSoloRicerca, true);
}

bool DiSoloRicerca(const QObject *oggetto)
{
    return oggetto && oggetto->property(kSoloRicerca).toBool();
}

void InstallaDigitato()
{
    static SorveglianzaDigitato *sorveglianza = [] {
        auto *s = new SorveglianzaDigitato;
        qApp->installEventFilter(s);
        return s;
    }();
    Q_UNUSED(sorveglianza);
}

void SorvegliaDigitato(QWidget *radice)
{
    if (!radice) return;
    Sorveglia(radice);
    for (QWidget *w : radice->findChildren<QWidget *>())
        Sorveglia(w);
}

void SegnaDigitato(QWidget *controllo)
{
    Schermata *s = SchermataDi(controllo);
    if (!s) return;
    PannelloFlottante *pannello = PannelloDi(controllo, s);
    QWidget *riquadro = pannello ? nullptr : RiquadroDi(controllo, s);
    // A panel or frame keeps its own work even on a screen whose own boxes only search.
    const QObject *fine = pannello ? static_cast<QObject *>(pannello) : riquadro ? riquadro : s;
    for (const QObject *o = controllo; o; o = o->parent()) {
        if (DiSoloRicerca(o)) return;
        if (o == fine) break;
    }
    // The client boxes choose whose figures show: the gate looks after them. On such a screen the
    // checks, radios and lists choose how his figures show: nothing to keep either.
    for (const QWidget *w = controllo; w && w != s; w = w->parentWidget())
        if (w == CasellaCodiceCliente(*s) || w == CasellaNomeCliente(*s)) return;
    const bool scelta = qobject_cast<QAbstractButton *>(controllo) || qobject_cast<QComboBox *>(controllo);
    if (scelta && CasellaCodiceCliente(*s)) return;
    if (pannello)
        pannello->segnaDigitato();
    else if (riquadro)
        riquadro->setProperty(kRiquadro, true);
    else
        s->segnaDigitato();
}

void RiquadroDigitato(QWidget *riquadro, QAbstractButton *uscita)
{
    if (riquadro && uscita) new GuardiaRiquadro(riquadro, uscita);
}

bool DigitatoNeiRiquadri(const QWidget *schermo)
{
    for (const PannelloFlottante *p : schermo->findChildren<PannelloFlottante *>())
        if (p->digitato() && p->isVisible()) return true;
    for (const QWidget *w : schermo->findChildren<QWidget *>())
        if (w->property(kRiquadro).toBool() && w->isVisible()) return true;
    return false;
}

void ConfermaRiquadri(QWidget *schermo)
{
    for (PannelloFlottante *p : schermo->findChildren<PannelloFlottante *>())
        p->confermaDigitato();
    for (QWidget *w : schermo->findChildren<QWidget *>())
        if (Riquadro(w)) w->setProperty(kRiquadro, false);
}

bool AbbandonoConsentito()
{
    return forms::MsgBox(QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"),
                         forms::vbQuestion + forms::vbYesNo + forms::vbDefaultButton2,
                         shell::programName().toUpper() + QStringLiteral(" -USCITA")) == forms::vbYes;
}

} // namespace nivaro
