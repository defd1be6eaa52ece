#pragma once
// Message boxes that, as a modal box does, let pending events run while they show: what the
// screen does meanwhile (a box left, a check run again) happens as it would for the user. Each
// box is answered OK; its text is kept.
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QStringList>

namespace testsupport
{

class BoxModali : public forms::DialogService
{
  public:
    BoxModali() : m_prima(forms::setDialogService(this)) {}
    ~BoxModali() override { forms::setDialogService(m_prima); }
    BoxModali(const BoxModali &) = delete;
    BoxModali &operator=(const BoxModali &) = delete;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        messaggi << info.prompt;
        QApplication::processEvents();
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &) override { return std::nullopt; }
    int showModal(QDialog &) override { return QDialog::Rejected; }

    QStringList messaggi;

  private:
    forms::DialogService *m_prima = nullptr;
};

} // namespace testsupport
