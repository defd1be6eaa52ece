/*
 * Builds a small frameless modal box showing the base currency code and lets a one-shot timer
 * close it. MostraEspMonB creates the dialog and runs it modally; the constructor has already
 * filled the label and started the timer by then.
 */
#include "reports/EspMonB.h"

#include "common/Globali.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace nivaro
{

EspMonB::EspMonB(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("EspMonB"));
    setModal(true);
    setGeometry(forms::twipsRect(5220, 4425, 1725, 795, this));
    // Takes the size just set by setGeometry, so it must come after it.
    setFixedSize(size());

    FrameMonBase = new QGroupBox(QStringLiteral("Moneta base"), this);
    FrameMonBase->setObjectName(QStringLiteral("FrameMonBase"));
    // White on dark red, the frame's own colours.
    FrameMonBase->setStyleSheet(
        QStringLiteral("QGroupBox { background-color: #800000; color: white; border: none; "
                       "margin-top: 0px; padding-top: 14px; }"
                       "QGroupBox::title { subcontrol-origin: padding; "
                       "subcontrol-position: top left; left: 4px; top: 1px; color: white; }"));
    LbMonBase = new QLabel(FrameMonBase);
    LbMonBase->setObjectName(QStringLiteral("LbMonBase"));
    LbMonBase->setAlignment(Qt::AlignCenter);
    QFont f = LbMonBase->font();
    f.setPointSize(12);
    f.setBold(true);
    LbMonBase->setFont(f);
    LbMonBase->setStyleSheet(QStringLiteral("color: white;"));
    // gCodBase is read once, at construction, so it must already hold the new currency.
    LbMonBase->setText(gCodBase);
    auto *dentro = new QVBoxLayout(FrameMonBase);
    dentro->setContentsMargins(2, 2, 2, 2);
    dentro->addWidget(LbMonBase);
    auto *fuori = new QVBoxLayout(this);
    // With no outer margin the frame fills the box, and its dark red covers the whole dialog.
    fuori->setContentsMargins(0, 0, 0, 0);
    fuori->addWidget(FrameMonBase);

    auto *Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
    // The second is counted from construction, but the timeout can only be handled once the modal
    // event loop runs. accept then ends that loop.
    Timer1->start();
}

void MostraEspMonB(QWidget *parent)
{
    // A local object: the dialog goes when the function returns, and its child widgets and timer
    // go with it.
    EspMonB notice(parent);
    forms::ShowModal(notice);
}

} // namespace nivaro
