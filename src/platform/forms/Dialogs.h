#pragma once
#include "platform/vb/MsgBox.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class QDialog;

namespace forms
{

// The runtime's numbering of buttons and answers, under forms:: as well.
using Buttons = vb::MsgBoxStyle;
using Answer = vb::MsgBoxResult;
using enum vb::MsgBoxStyle;
using enum vb::MsgBoxResult;

// One message box as the user would see it.
struct MessageBoxInfo {
    QString prompt;
    QString title;
    int buttons = 0;       // the button set (low 4 bits)
    int icon = 0;          // 0, vbCritical, vbQuestion, vbExclamation or vbInformation
    int defaultButton = 1; // 1, 2 or 3
};

struct InputBoxInfo {
    QString prompt;
    QString title;
    QString defaultText;
};

// Everything that would block on the user goes through one service, so tests can script it.
class DialogService
{
  public:
    virtual ~DialogService() = default;
    virtual int messageBox(const MessageBoxInfo &info) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const InputBoxInfo &info) = 0;
    // Shows a dialog modally and returns its result code (QDialog::exec's value).
    virtual int showModal(QDialog &dialog) = 0;
};

// The service in use; the real one shows Qt dialogs.
DialogService &dialogs();
// Replaces the service (tests); nullptr restores the real one. Returns the previous one.
DialogService *setDialogService(DialogService *service);

// The application name shown as the default title of message boxes.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// True once, on the activation of the window a message or input box closed over that follows the
// box: that activation only brings the window back. Another window taking the focus first ends it.
bool activationFollowsBox(const QWidget *window);

// How many questions the user answered so far (message boxes of more than one button, input
// boxes): a step tells by it whether one was answered since a moment it noted.
unsigned long questionsAnswered();
// How many message and input boxes were shown so far: a step tells by it whether one came since.
unsigned long boxesShown();
// How many of those were errors (the critical icon): a step that spoke tells by it whether what
// it said refused, rather than warned or asked.
unsigned long errorsShown();

int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = QString());
std::optional<QString> InputBox(const QString &prompt, const QString &title = QString(),
                                const QString &defaultText = QString());
int ShowModal(QDialog &dialog);

MessageBoxInfo describeMessageBox(const QString &prompt, int buttons, const QString &title);

} // namespace forms
