#include "ui/PannelloFlottante.h"

#include "platform/forms/Twips.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace nivaro
{

PannelloFlottante::PannelloFlottante(const QString &nome, QWidget *base)
    : QFrame(base), m_record(new RecordParte(this))
{
    setObjectName(nome);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    hide();
}

void PannelloFlottante::colloca(double left, double top, double width, double height)
{
    forms::placeTwips(*this, left, top, width, height);
}

void PannelloFlottante::impostaAltezza(double altezza)
{
    resize(width(), forms::twipsToPixels(altezza, this));
    if (isVisible()) dentroBase();
}

void PannelloFlottante::impostaTitolo(QWidget *titolo)
{
    titolo->installEventFilter(this);
}

void PannelloFlottante::impostaUscita(QAbstractButton *uscita, std::function<void()> azione)
{
    if (m_uscita) disconnect(m_uscita, &QAbstractButton::clicked, this, &PannelloFlottante::esci);
    m_uscita = uscita;
    m_azioneUscita = std::move(azione);
    // Every route to the exit ends in its click: the question lives there, not in the events before.
    if (uscita) connect(uscita, &QAbstractButton::clicked, this, &PannelloFlottante::esci);
}

void PannelloFlottante::esci()
{
    // No leaves the panel and its work untouched.
    if (!lasciaDigitato()) return;
    if (m_azioneUscita) m_azioneUscita();
}

bool PannelloFlottante::digitato() const
{
    return m_record->digitato();
}

void PannelloFlottante::segnaDigitato()
{
    m_record->segna();
}

void PannelloFlottante::confermaDigitato()
{
    m_record->conferma();
}

bool PannelloFlottante::lasciaDigitato()
{
    if (!digitato()) return true;
    if (!AbbandonoConsentito()) return false;
    m_record->conferma();
    return true;
}

void PannelloFlottante::piazza(int sottoRiga, int sopraRiga, int sinistra)
{
    QWidget *base = parentWidget();
    int y = sottoRiga;
    if (base && y + height() > base->height()) y = sopraRiga - height();
    int x = sinistra;
    if (base && x + width() > base->width()) x = base->width() - width();
    move(std::max(x, 0), std::max(y, 0));
}

void PannelloFlottante::centra()
{
    if (QWidget *base = parentWidget())
        move(std::max(0, (base->width() - width()) / 2), std::max(0, (base->height() - height()) / 2));
}

void PannelloFlottante::dentroBase()
{
    QWidget *base = parentWidget();
    if (!base) return;
    const int x = std::clamp(pos().x(), 0, std::max(0, base->width() - width()));
    const int y = std::clamp(pos().y(), 0, std::max(0, base->height() - height()));
    move(x, y);
}

void PannelloFlottante::apri()
{
    // The panel is one of the base's controls: the others wait instead of the base itself, and so
    // does the rest of its screen (its menu bar, the frames around the base), up to the window,
    // so that no key and no click of the screen acts under the panel.
    if (m_disattivati.empty()) {
        QWidget *dentro = this;
        for (QWidget *su = parentWidget(); su; dentro = su, su = su->parentWidget()) {
            for (QObject *o : su->children()) {
                auto *w = qobject_cast<QWidget *>(o);
                if (!w || w == dentro || w->isWindow() || !w->isEnabled()) continue;
                m_disattivati.emplace_back(w);
            }
            if (su->isWindow() || qobject_cast<Schermata *>(su)) break;
        }
        // The focus leaves those controls at once: disabled in turn, each would pass it to the next,
        // and a box it went through would take that for the user entering it.
        if (QWidget *fuoco = QApplication::focusWidget())
            for (const QPointer<QWidget> &w : m_disattivati)
                if (w && (w == fuoco || w->isAncestorOf(fuoco))) {
                    fuoco->clearFocus();
                    break;
                }
        for (const QPointer<QWidget> &w : m_disattivati)
            if (w) w->setEnabled(false);
    }
    dentroBase();
    show();
    raise();
}

void PannelloFlottante::riattiva()
{
    for (const QPointer<QWidget> &w : m_disattivati)
        if (w) w->setEnabled(true);
    m_disattivati.clear();
}

void PannelloFlottante::hideEvent(QHideEvent *evento)
{
    m_trascina = false;
    // Only the panel's own close ends its work and gives the screen its controls back; hidden with
    // its screen (minimised, hidden) it keeps both.
    if (isHidden()) {
        m_record->conferma();
        riattiva();
    }
    QFrame::hideEvent(evento);
}

PannelloFlottante *PannelloFlottante::apertoIn(QWidget *finestra)
{
    if (!finestra) return nullptr;
    for (PannelloFlottante *p : finestra->findChildren<PannelloFlottante *>())
        if (p->isVisible() && p->m_uscita && p->m_uscita->isVisible() && p->m_uscita->isEnabled()) return p;
    return nullptr;
}

void PannelloFlottante::premi(const QPoint &globale)
{
    m_trascina = true;
    m_presa = globale - mapToGlobal(QPoint(0, 0));
}

void PannelloFlottante::segui(const QPoint &globale)
{
    if (!m_trascina || !parentWidget()) return;
    move(parentWidget()->mapFromGlobal(globale - m_presa));
    dentroBase();
}

bool PannelloFlottante::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(evento);
        if (m->button() != Qt::LeftButton) break;
        premi(m->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        if (!m_trascina) break;
        segui(static_cast<QMouseEvent *>(evento)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_trascina) break;
        m_trascina = false;
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(oggetto, evento);
}

void PannelloFlottante::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) premi(evento->globalPosition().toPoint());
    QFrame::mousePressEvent(evento);
}

void PannelloFlottante::mouseMoveEvent(QMouseEvent *evento)
{
    segui(evento->globalPosition().toPoint());
    QFrame::mouseMoveEvent(evento);
}

void PannelloFlottante::mouseReleaseEvent(QMouseEvent *evento)
{
    m_trascina = false;
    QFrame::mouseReleaseEvent(evento);
}

} // namespace nivaro
