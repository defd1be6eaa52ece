#pragma once
#include "platform/forms/Dialogs.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace testsupport
{

// Installs itself as the dialog service for its lifetime. Message boxes take queued answers and
// are recorded; a box with no answer left fails the test and answers Cancel (never blocks).
// Modal dialogs run a handler registered for their class (or object) name, which can fill the
// dialog's widgets and return the result code; with no handler the test fails and Rejected is
// returned.
class ScriptedDialogs : public forms::DialogService
{
  public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(int answer) { m_answers.push_back(answer); }
    void answerInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }
    using ModalHandler = std::function<int(QDialog &)>;
    // Key: the dialog's class name (metaObject()->className()) or objectName().
    void onModal(const QString &key, ModalHandler handler) { m_modal[key].push_back(std::move(handler)); }

    const std::vector<forms::MessageBoxInfo> &boxes() const { return m_boxes; }
    const std::vector<forms::InputBoxInfo> &inputBoxes() const { return m_inputBoxes; }
    const std::vector<QString> &modalsShown() const { return m_modalsShown; }
    const forms::MessageBoxInfo &lastBox() const;
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    int messageBox(const forms::MessageBoxInfo &info) override;
    std::optional<QString> inputBox(const forms::InputBoxInfo &info) override;
    int showModal(QDialog &dialog) override;

  private:
    forms::DialogService *m_previous = nullptr;
    std::deque<int> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::map<QString, std::deque<ModalHandler>> m_modal;
    std::vector<forms::MessageBoxInfo> m_boxes;
    std::vector<forms::InputBoxInfo> m_inputBoxes;
    std::vector<QString> m_modalsShown;
};

// Boxes answered as scripted; the first box once `prima` boxes were shown runs `azione` while it
// waits (another operator acting, or the user restoring a file, while a question is up).
class AzioneSulBox : public ScriptedDialogs
{
  public:
    std::function<void()> azione;
    std::size_t prima = 0;
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        if (azione && boxes().size() >= prima) std::exchange(azione, nullptr)();
        return ScriptedDialogs::messageBox(info);
    }
};

} // namespace testsupport
