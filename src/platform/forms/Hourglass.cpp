/*
 * Keeps the wait cursor on Qt's application-wide stack of override cursors. Removal looks only at
 * the top entry, so a cursor of another shape placed above is left alone.
 */
#include "platform/forms/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace forms
{

namespace
{

bool isWaitCursor(const QCursor *c)
{
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace

Hourglass::Hourglass() : m_active(true)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    release();
}

void Hourglass::release()
{
    if (!m_active) return;
    // Cleared before the pop, so the destructor after an early release cannot take an outer
    // hourglass's cursor.
    m_active = false;
    // hourglassOff may already have cleared every wait cursor.
    if (isWaitCursor(QGuiApplication::overrideCursor())) QGuiApplication::restoreOverrideCursor();
}

void hourglassOn()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void hourglassOff()
{
    while (isWaitCursor(QGuiApplication::overrideCursor()))
        QGuiApplication::restoreOverrideCursor();
}

bool hourglassShown()
{
    return isWaitCursor(QGuiApplication::overrideCursor());
}

} // namespace forms
