#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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

class QtDialogService final : public DialogService
{
  public:
    int messageBox(const MessageBoxInfo &info) override
    {
        QMessageBox box(QApplication::activeWindow());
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
        const int escape = [&] {
            for (const B &b : set)
                if (b.answer == vbCancel) return b.answer;
            return set.size() == 1 ? set[0].answer : 0;
        }();
        if (escape)
            for (const B &b : set)
                if (b.answer == escape) box.setEscapeButton(b.qt);
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const B &b : set)
            if (b.qt == clicked) return b.answer;
        return escape ? escape : vbCancel;
    }

    std::optional<QString> inputBox(const InputBoxInfo &info) override
    {
        QInputDialog box(QApplication::activeWindow());
        box.setWindowTitle(info.title);
        box.setLabelText(info.prompt);
        box.setTextValue(info.defaultText);
        box.setOkButtonText(buttonText(QMessageBox::Ok));
        box.setCancelButtonText(buttonText(QMessageBox::Cancel));
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }

    int showModal(QDialog &dialog) override { return dialog.exec(); }
};

QtDialogService g_qtService;
DialogService *g_service = nullptr;
QString g_title = QStringLiteral("NIVARO");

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

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    return dialogs().messageBox(describeMessageBox(prompt, buttons, title));
}

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return dialogs().inputBox(InputBoxInfo{prompt, title.isEmpty() ? g_title : title, defaultText});
}

int ShowModal(QDialog &dialog)
{
    return dialogs().showModal(dialog);
}

} // namespace forms
