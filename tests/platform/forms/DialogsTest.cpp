#include "platform/forms/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace forms;

TEST(Dialogs, MessageBoxSplitsButtonsIconAndDefault)
{
    testsupport::ScriptedDialogs script;
    script.answer(vbNo);
    setApplicationTitle(QStringLiteral("NIVARO"));
    EXPECT_EQ(MsgBox(QStringLiteral("FINE DI NIVARO?"), vbYesNo + vbQuestion + vbDefaultButton2), vbNo);
    const MessageBoxInfo &box = script.lastBox();
    EXPECT_EQ(box.prompt, QStringLiteral("FINE DI NIVARO?"));
    EXPECT_EQ(box.title, QStringLiteral("NIVARO"));
    EXPECT_EQ(box.buttons, vbYesNo);
    EXPECT_EQ(box.icon, vbQuestion);
    EXPECT_EQ(box.defaultButton, 2);
}

TEST(Dialogs, ModalHandlerDrivesTheDialog)
{
    testsupport::ScriptedDialogs script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Prova"));
    script.onModal(QStringLiteral("Prova"), [](QDialog &d) {
        d.setWindowTitle(QStringLiteral("visto"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("visto"));
}
