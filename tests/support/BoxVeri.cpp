/*
 * Turns a box that nothing answers into a failure of the running test, then gives the answer of a
 * user who cancels, so the code under test goes on instead of blocking.
 */
#include "support/BoxVeri.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace testsupport
{

namespace
{

class SenzaRisposta final : public forms::DialogService
{
  public:
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        ADD_FAILURE() << "a message box no test answers: title \"" << info.title.toStdString()
                      << "\", text \"" << info.prompt.toStdString() << "\"";
        return forms::vbCancel;
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &info) override
    {
        ADD_FAILURE() << "an input box no test answers: \"" << info.prompt.toStdString() << "\"";
        return std::nullopt;
    }
    int showModal(QDialog &dialog) override
    {
        ADD_FAILURE() << "a modal dialog no test answers: " << dialog.metaObject()->className() << " ("
                      << dialog.objectName().toStdString() << ")";
        // The dialog keeps the same answer that is returned, for a caller that reads result() from
        // the dialog afterwards.
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
};

} // namespace

void rifiutaBoxSenzaRisposta()
{
    // Static because setDialogService gets only its address, which must stay valid after this
    // function returns.
    static SenzaRisposta servizio;
    forms::setDialogService(&servizio);
}

} // namespace testsupport
