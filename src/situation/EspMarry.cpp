/*
 * Shows a frameless modal box with a yellow text on dark red and closes it by a one-shot timer.
 * The constructor only sets the timer up; showEvent starts it.
 */
#include "situation/EspMarry.h"

#include "platform/forms/Twips.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace nivaro
{

EspMarry::EspMarry(QWidget *parent, int millisecondi)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("EspMarry"));
    setModal(true);
    setGeometry(forms::twipsRect(5220, 4425, 2355, 795, this));
    // Fixes the size computed from twips, so neither the layout nor the user can change it.
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(128, 0, 0));
    setPalette(sfondo);

    Label1 = new QLabel(QStringLiteral("MARRIAGE"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(16.5);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Label1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(millisecondi);
    Timer1->setSingleShot(true);
    // The timer is a child of the dialog and goes with it, so no timeout can reach a deleted box.
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
}

// Starting a running timer restarts it, so another show event gives the full interval again.
void EspMarry::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The second counts from the moment the notice is on screen.
    Timer1->start();
}

} // namespace nivaro
