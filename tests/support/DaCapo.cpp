/*
 * Saves process-wide state when a case starts and puts it back when it ends, through a listener
 * added to googletest's own. The fixture is built after OnTestStart and destroyed before
 * OnTestEnd, so what its constructor and destructor change is covered too. The clock, program
 * folder, program name and user name are not saved: they go back to their empty value.
 */
#include "support/DaCapo.h"

#include "platform/forms/Dialogs.h"
#include "platform/sheet/SheetBridge.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "support/IstantaneaGlobali.h"
#include "ui/Periodi.h"

#include <QByteArray>
#include <QDir>
#include <gtest/gtest.h>

#include <optional>

namespace testsupport
{

namespace
{

class DaCapo final : public ::testing::EmptyTestEventListener
{
  public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_globali.emplace();
        // Setting a service returns the one in place, so a null is swapped in just to read it and
        // the old one goes straight back. The launcher and the bridge are read the same way.
        m_dialoghi = forms::setDialogService(nullptr);
        forms::setDialogService(m_dialoghi);
        m_lanciatore = shell::setLauncher(nullptr);
        shell::setLauncher(m_lanciatore);
        m_foglio = sheet::replaceBridge(nullptr);
        sheet::replaceBridge(m_foglio);
        // qgetenv gives an empty array both for a variable set to nothing and for one not set; the
        // flag tells OnTestEnd which of the two to restore.
        m_aveaXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_xdg = qgetenv("XDG_CONFIG_HOME");
        m_cartella = QDir::currentPath();
        m_titolo = forms::applicationTitle();
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        m_globali.reset();
        nivaro::ImpostaOrologio({});
        shell::setProgramFolder({});
        shell::setProgramName({});
        shell::setUserName({});
        forms::setDialogService(m_dialoghi);
        shell::setLauncher(m_lanciatore);
        sheet::replaceBridge(m_foglio);
        if (m_aveaXdg)
            qputenv("XDG_CONFIG_HOME", m_xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(m_cartella);
        forms::setApplicationTitle(m_titolo);
    }

  private:
    std::optional<IstantaneaGlobali> m_globali;
    forms::DialogService *m_dialoghi = nullptr;
    shell::Launcher *m_lanciatore = nullptr;
    sheet::SheetBridge *m_foglio = nullptr;
    bool m_aveaXdg = false;
    QByteArray m_xdg;
    QString m_cartella;
    QString m_titolo;
};

} // namespace

// The listener list takes ownership of the object and deletes it, so the new has no delete here.
void ogniTestDaCapo()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new DaCapo);
}

} // namespace testsupport
