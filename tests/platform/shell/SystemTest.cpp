/*
 * Checks how the shell functions find the configuration folder, name the program and user,
 * normalise paths and keep settings. Two kinds of process-wide state are touched: the
 * XDG_CONFIG_HOME variable, which ConfigFolder swaps and restores by scope, and the program and
 * user overrides, which their test sets to empty strings at its end.
 */
#include "platform/shell/System.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

// Points the configuration folder at a temporary folder for one test.
class ConfigFolder
{
  public:
    // Whether the variable was set is kept apart from its value, because qgetenv gives an empty
    // array both for an unset variable and for an empty one.
    ConfigFolder() : m_old(qgetenv("XDG_CONFIG_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    ~ConfigFolder()
    {
        if (m_wasSet)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return m_dir.path(); }

  private:
    QByteArray m_old;
    bool m_wasSet;
    testsupport::TempDir m_dir;
};

} // namespace

TEST(ShellSystem, ConfigFolderFollowsXdgElseHome)
{
    {
        ConfigFolder cfg;
        EXPECT_EQ(shell::configFolder(), cfg.path() + "/");
    }
    ConfigFolder restore; // puts the variable back at the end
    // Drops the value the guard has just set, so the lookup must fall back to the home folder.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(shell::configFolder(), QDir::homePath() + "/.config/");
    // A relative value is treated like an unset one, since XDG base folders must be absolute.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(shell::configFolder(), QDir::homePath() + "/.config/");
}

TEST(ShellSystem, ProgramIdentityAndOverrides)
{
    EXPECT_TRUE(shell::programFolder().endsWith('/'));
    EXPECT_TRUE(QDir(shell::programFolder()).exists());
    EXPECT_FALSE(shell::programName().isEmpty());
    EXPECT_FALSE(shell::userName().isEmpty());

    shell::setProgramFolder("/opt/nivaro");
    shell::setProgramName("Nivaro");
    shell::setUserName("rossimario");
    EXPECT_EQ(shell::programFolder(), "/opt/nivaro/");
    EXPECT_EQ(shell::programName(), "Nivaro");
    EXPECT_EQ(shell::userName(), "rossimario");
    shell::setProgramFolder("");
    shell::setProgramName("");
    shell::setUserName("");
    EXPECT_NE(shell::programFolder(), "/opt/nivaro/");
}

TEST(ShellSystem, PathsWithWindowsSeparatorsReadLocally)
{
    EXPECT_EQ(shell::localPath("C:\\DATI\\OP1\\"), "C:/DATI/OP1/");
    EXPECT_EQ(shell::localPath("/srv/nivaro/x.mdb"), "/srv/nivaro/x.mdb");
    EXPECT_EQ(shell::withSeparator("/srv"), "/srv/");
    EXPECT_EQ(shell::withSeparator("/srv/"), "/srv/");
    // An empty path stays empty: a separator added here would turn it into the root folder.
    EXPECT_EQ(shell::withSeparator(""), "");
}

TEST(ShellSystem, SettingsStoreLivesInTheConfigFolder)
{
    ConfigFolder cfg;
    EXPECT_EQ(shell::getSetting("NivaroPP", "Setting", "ExePath", "none"), "none");
    ASSERT_TRUE(shell::saveSetting("NivaroPP", "Setting", "ExePath", "/opt/nivaro/"));
    ASSERT_TRUE(shell::saveSetting("NivaroPP", "Setting", "ExeVersion", "2.5.7"));
    // Saving the same key again replaces its value, and ExeVersion, saved in between, survives.
    ASSERT_TRUE(shell::saveSetting("NivaroPP", "Setting", "ExePath", "/usr/local/nivaro/"));
    EXPECT_EQ(shell::getSetting("NivaroPP", "Setting", "ExePath"), "/usr/local/nivaro/");
    // Section and key are found whatever their case.
    EXPECT_EQ(shell::getSetting("NivaroPP", "setting", "exeversion"), "2.5.7");
    EXPECT_TRUE(shell::settingsFile("NivaroPP").startsWith(cfg.path() + "/"));
    // Not beside the main settings file the program looks for in the same folder.
    EXPECT_NE(shell::settingsFile("NivaroPP"), cfg.path() + "/NivaroPP.ini");
}
