/*
 * Answers dialog requests from queues the test fills beforehand. Message and input boxes take the
 * next answer in line, and a modal dialog takes the next handler queued under its name. Requests
 * are recorded before an answer is sought, so an unexpected one appears in the records too.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testsupport
{

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = forms::setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Instances that overlap must end in reverse order, or this would put back a service that is
    // already gone.
    forms::setDialogService(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted message-box answers were not used";
}

const forms::MessageBoxInfo &ScriptedDialogs::lastBox() const
{
    static const forms::MessageBoxInfo none;
    if (m_boxes.empty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return m_boxes.back();
}

int ScriptedDialogs::messageBox(const forms::MessageBoxInfo &info)
{
    m_boxes.push_back(info);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: title \"" << info.title.toStdString() << "\", text \""
                      << info.prompt.toStdString() << "\"";
        return forms::vbCancel;
    }
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::inputBox(const forms::InputBoxInfo &info)
{
    m_inputBoxes.push_back(info);
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: \"" << info.prompt.toStdString() << "\"";
        return std::nullopt;
    }
    auto a = m_inputs.front();
    m_inputs.pop_front();
    return a;
}

int ScriptedDialogs::showModal(QDialog &dialog)
{
    const QString cls = QString::fromLatin1(dialog.metaObject()->className());
    m_modalsShown.push_back(cls);
    // The object name is tried first; a key whose queue is used up falls through to the class
    // name.
    for (const QString &key : {dialog.objectName(), cls}) {
        auto it = m_modal.find(key);
        if (it != m_modal.end() && !it->second.empty()) {
            // Taken off the queue before it runs, so a handler that opens the same dialog again
            // gets the next one.
            ModalHandler h = std::move(it->second.front());
            it->second.pop_front();
            const int r = h(dialog);
            // Makes dialog.result() agree with the code returned to the caller.
            dialog.setResult(r);
            return r;
        }
    }
    ADD_FAILURE() << "unexpected modal dialog " << cls.toStdString() << " ("
                  << dialog.objectName().toStdString() << ")";
    return QDialog::Rejected;
}

} // namespace testsupport
