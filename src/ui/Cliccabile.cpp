/*
 * Gives a plain widget the behaviour of a button: a property marks it, and an event filter turns
 * the left release into the action once the pending checks of the boxes allow it.
 */
#include "ui/Cliccabile.h"

#include "ui/StatoCaselle.h"

#include <QMouseEvent>
#include <QWidget>

namespace nivaro
{

namespace
{

constexpr const char *kCliccabile = "nivaroCliccabile";

class ClicControllo : public QObject
{
  public:
    ClicControllo(QWidget *controllo, std::function<void()> azione)
        : QObject(controllo), m_azione(std::move(azione))
    {
    }

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::MouseButtonRelease) return QObject::eventFilter(oggetto, evento);
        // Other buttons go on to the control, so its own handling of a right click still works.
        if (static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton) return false;
        // It acts as a button does: the boxes' checks due first; one that refused takes the click.
        if (auto *w = qobject_cast<QWidget *>(oggetto); w && !AttoConsentito(w)) return true;
        m_azione();
        return true;
    }

  private:
    std::function<void()> m_azione;
};

} // namespace

void RendiCliccabile(QWidget *controllo, std::function<void()> azione)
{
    controllo->setProperty(kCliccabile, true);
    controllo->setCursor(Qt::PointingHandCursor);
    // The control owns its filter as parent, so both go together.
    controllo->installEventFilter(new ClicControllo(controllo, std::move(azione)));
}

bool Cliccabile(const QObject *oggetto)
{
    return oggetto && oggetto->property(kCliccabile).toBool();
}

} // namespace nivaro
