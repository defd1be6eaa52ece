#pragma once
// Runs a step when the next message box is shown, before the answer scripted for it: another
// operator acts while this one reads the question (the box's own answer comes from the service
// installed before, e.g. ScriptedDialogs).
#include "platform/forms/Dialogs.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>

namespace testsupport
{

class AlProssimoBox : public forms::DialogService
{
  public:
    explicit AlProssimoBox(std::function<void()> passo) : m_passo(std::move(passo))
    {
        m_risposte = forms::setDialogService(this);
    }
    ~AlProssimoBox() override { forms::setDialogService(m_risposte); }
    AlProssimoBox(const AlProssimoBox &) = delete;
    AlProssimoBox &operator=(const AlProssimoBox &) = delete;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        if (m_passo) std::exchange(m_passo, {})();
        return m_risposte->messageBox(info);
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &info) override
    {
        return m_risposte->inputBox(info);
    }
    int showModal(QDialog &dialogo) override { return m_risposte->showModal(dialogo); }

  private:
    std::function<void()> m_passo;
    forms::DialogService *m_risposte = nullptr;
};

} // namespace testsupport
