#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QWindow>

namespace forms
{

namespace
{

// The program speaks Italian: its boxes' buttons say what an Italian system's boxes said.
QString buttonText(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok:
        return QStringLiteral("OK");
    case QMessageBox::Cancel:
        return QStringLiteral("Annulla");
    case QMessageBox::Abort:
        return QStringLiteral("&Interrompi");
    case QMessageBox::Retry:
        return QStringLiteral("&Riprova");
    case QMessageBox::Ignore:
        return QStringLiteral("&Ignora");
    case QMessageBox::Yes:
        return QStringLiteral("&Sì");
    case QMessageBox::No:
        return QStringLiteral("&No");
    default:
        return QString();
    }
}

// The shown window modal over `w` (its screen opened over it, a screen being shown), the last one
// opened, down to the one the user works in.
QWidget *modalOver(QWidget *w)
{
    for (int depth = 0; w && depth < 32; ++depth) {
        QWidget *over = nullptr;
        for (QObject *o : w->children())
            if (auto *child = qobject_cast<QWidget *>(o);
                child && child->isWindow() && child->isVisible() && child->windowModality() != Qt::NonModal)
                over = child;
        if (!over) break;
        w = over;
    }
    return w;
}

// The window a box belongs to, and stands in front of: the screen the user works in. That is the
// modal window open last, even when the window manager has activated the one under it meanwhile (a
// window behind a box that just closed), then the active one or, while no window is active (just
// after another box closed, before the window manager has activated anything again), the one the
// last box belonged to; and over it the modal window being shown, whose opening speaks. A box with
// no owner would leave, once closed, no window to hand the keys back to.
QWidget *boxOwner()
{
    static QPointer<QWidget> last;
    QWidget *owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible()) owner = last && last->isVisible() ? last.data() : nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (!owner || !modal->isAncestorOf(owner))) owner = modal->window();
    owner = modalOver(owner);
    if (owner) last = owner;
    return owner;
}

// The window a box is open or has just closed over, until that window's next activation or until
// another window takes the focus; and the box while it lives.
QPointer<QWidget> &boxOwnerToActivate()
{
    static QPointer<QWidget> owner;
    return owner;
}
QPointer<QWidget> &openBox()
{
    static QPointer<QWidget> box;
    return box;
}

// Set for the whole life of a box: the window manager may activate the owner again while the
// box is still closing, and the box's own focus may reach the program late, once it is hidden.
void markBoxOver(QWidget *owner, QWidget *box)
{
    static const bool watching = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow *w) {
            QPointer<QWidget> &o = boxOwnerToActivate();
            if (!w || !o || o->windowHandle() == w || !w->isVisible()) return;
            if (const QPointer<QWidget> &b = openBox(); b && b->windowHandle() == w) return;
            o.clear();
        });
        return true;
    }();
    (void)watching;
    boxOwnerToActivate() = owner ? owner->window() : nullptr;
    openBox() = box;
}

// Not every window manager activates a closed box's owner again, and until one is active the
// keys go nowhere: the owner asks for it itself.
void handBack(QWidget *owner)
{
    if (!owner || !owner->isVisible()) return;
    // In front as well: the box's answer (No to leaving) keeps the user on it.
    owner->raise();
    owner->activateWindow();
}

// A box as wide as its title: the window manager draws the title bold, between its buttons, and a
// box sized to a short prompt would cut it ("NIVAROPP -DATI ERRA").
void roomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) return;
    QFont bold = box.font();
    bold.setBold(true);
    constexpr int titleBarButtons = 110;
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + titleBarButtons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A box is answered by an Enter pressed while it shows: the repeats of an Enter held since before
// it opened (on the button that asked) would press its default button unseen.
class NoHeldKeys final : public QObject
{
  public:
    explicit NoHeldKeys(QWidget &box) : QObject(&box) { box.installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The box makes its buttons and fields when it is shown: they are watched from then on.
        if (event->type() == QEvent::Show && watched == parent())
            for (QWidget *child : static_cast<QWidget *>(watched)->findChildren<QWidget *>())
                child->installEventFilter(this);
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        return key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    }
};

class QtDialogService final : public DialogService
{
  public:
    int messageBox(const MessageBoxInfo &info) override
    {
        const QPointer<QWidget> owner = boxOwner();
        QMessageBox box(owner);
        box.setWindowTitle(info.title);
        box.setText(info.prompt);
        switch (info.icon) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct B {
            QMessageBox::StandardButton qt;
            int answer;
        };
        std::vector<B> set;
        switch (info.buttons) {
        case vbOKCancel:
            set = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            set = {{QMessageBox::Abort, vbAbort},
                   {QMessageBox::Retry, vbRetry},
                   {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            set = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            set = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            set = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            set = {{QMessageBox::Ok, vbOK}};
            break;
        }
        for (const B &b : set)
            box.addButton(b.qt)->setText(buttonText(b.qt));
        const int d = std::clamp(info.defaultButton, 1, static_cast<int>(set.size()));
        box.setDefaultButton(set[d - 1].qt);
        // Escape answers Cancel, else No, as Qt's own boxes take it; a box with neither waits for
        // an answer.
        const int escape = [&] {
            for (int risposta : {vbCancel, vbNo})
                for (const B &b : set)
                    if (b.answer == risposta) return b.answer;
            return set.size() == 1 ? set[0].answer : 0;
        }();
        if (escape)
            for (const B &b : set)
                if (b.answer == escape) box.setEscapeButton(b.qt);
        roomForTitle(box);
        new NoHeldKeys(box);
        markBoxOver(owner, &box);
        box.exec();
        handBack(owner);
        const auto clicked = box.standardButton(box.clickedButton());
        for (const B &b : set)
            if (b.qt == clicked) return b.answer;
        return escape ? escape : vbCancel;
    }

    std::optional<QString> inputBox(const InputBoxInfo &info) override
    {
        const QPointer<QWidget> owner = boxOwner();
        QInputDialog box(owner);
        box.setWindowTitle(info.title);
        box.setLabelText(info.prompt);
        box.setTextValue(info.defaultText);
        box.setOkButtonText(buttonText(QMessageBox::Ok));
        box.setCancelButtonText(buttonText(QMessageBox::Cancel));
        new NoHeldKeys(box);
        markBoxOver(owner, &box);
        const int result = box.exec();
        handBack(owner);
        if (result != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }

    int showModal(QDialog &dialog) override
    {
        const QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : boxOwner();
        const int result = dialog.exec();
        handBack(owner);
        return result;
    }
};

QtDialogService g_qtService;
DialogService *g_service = nullptr;
QString g_title = QStringLiteral("NIVARO");
unsigned long g_questions = 0;
unsigned long g_errors = 0;
unsigned long g_boxes = 0;

} // namespace

DialogService &dialogs()
{
    return g_service ? *g_service : g_qtService;
}

DialogService *setDialogService(DialogService *service)
{
    DialogService *previous = g_service;
    g_service = service;
    return previous;
}

void setApplicationTitle(const QString &title)
{
    g_title = title;
}
QString applicationTitle()
{
    return g_title;
}

MessageBoxInfo describeMessageBox(const QString &prompt, int buttons, const QString &title)
{
    MessageBoxInfo info;
    info.prompt = prompt;
    info.title = title.isEmpty() ? g_title : title;
    info.buttons = buttons & 0x0F;
    info.icon = buttons & 0x70;
    info.defaultButton = ((buttons & 0x300) >> 8) + 1;
    return info;
}

bool activationFollowsBox(const QWidget *window)
{
    QPointer<QWidget> &owner = boxOwnerToActivate();
    if (!window || owner != window) return false;
    owner.clear();
    return true;
}

unsigned long questionsAnswered()
{
    return g_questions;
}

unsigned long boxesShown()
{
    return g_boxes;
}

unsigned long errorsShown()
{
    return g_errors;
}

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    const MessageBoxInfo info = describeMessageBox(prompt, buttons, title);
    ++g_boxes;
    if (info.icon == vbCritical) ++g_errors;
    const int answer = dialogs().messageBox(info);
    if (info.buttons != vbOKOnly) ++g_questions;
    return answer;
}

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    ++g_boxes;
    std::optional<QString> answer =
        dialogs().inputBox(InputBoxInfo{prompt, title.isEmpty() ? g_title : title, defaultText});
    ++g_questions;
    return answer;
}

int ShowModal(QDialog &dialog)
{
    return dialogs().showModal(dialog);
}

} // namespace forms
