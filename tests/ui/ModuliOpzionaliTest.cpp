/*
 * Checks how an optional module is started, brought forward or opened as a web address.
 * AvviaModulo works from the ini file: HANDLE in the module's section names the running instance,
 * DITTA there is compared with DITTA in BASE, and APPLICATIVI may name another program or an
 * address. The tests set these keys, call it, then read back the keys and the calls the fake
 * launcher recorded. Successive calls within one test share that state, so their order matters.
 */
#include "ui/ModuliOpzionali.h"
#include "common/Globali.h"

#include "platform/ini/IniFile.h"
#include "platform/shell/System.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class ModuliTest : public ::testing::Test
{
  protected:
    testsupport::TempDir dir;
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    QString calc;

    void SetUp() override
    {
        gPathIni = dir.file(QStringLiteral("Nivaro.ini"));
        shell::setProgramFolder(dir.path());
        // Read after setProgramFolder(), since it depends on it. The name is appended directly, so
        // the folder must come back with its trailing separator.
        calc = shell::programFolder() + QStringLiteral("Calcolat.exe");
    }
    void TearDown() override { shell::setProgramFolder(QString()); }
    // Gives nullopt for an absent key and an empty string for one that is present but blank; the
    // tests on DITTA depend on that difference.
    std::optional<QString> raw(const char *section, const char *key)
    {
        return ini::rawValue(gPathIni, QString::fromLatin1(section), QString::fromLatin1(key));
    }
    void set(const char *section, const char *key, const QString &value)
    {
        ini::writeString(gPathIni, QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    size_t starts() const { return launcher.callsOf(QStringLiteral("start")).size(); }
};

TEST_F(ModuliTest, FirstRequestStartsTheModuleAndRemovesDitta)
{
    set("Calcolat", "DITTA", QStringLiteral("05"));
    AvviaModulo(QStringLiteral("Calcolat"));
    ASSERT_EQ(starts(), 1u);
    EXPECT_EQ(launcher.calls[0].program, calc);
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
    EXPECT_EQ(raw("Calcolat", "HANDLE"), QStringLiteral("1000"));
    EXPECT_FALSE(raw("Calcolat", "DITTA")) << "no module was recorded, so no code was read";
}

TEST_F(ModuliTest, RunningModuleIsBroughtForwardInsteadOfStarted)
{
    AvviaModulo(QStringLiteral("Calcolat"));
    AvviaModulo(QStringLiteral("Calcolat"));
    EXPECT_EQ(starts(), 1u);
    ASSERT_EQ(launcher.callsOf(QStringLiteral("activate")).size(), 1u);
    EXPECT_EQ(launcher.callsOf(QStringLiteral("activate"))[0].arguments, QStringList{QStringLiteral("1000")});
    EXPECT_EQ(raw("Calcolat", "DITTA"), QString()) << "the blank code of section BASE is written";
}

TEST_F(ModuliTest, StaleIdRestartsTheModule)
{
    struct Case {
        const char *name;
        std::function<void()> makeStale;
    };
    const Case cases[] = {
        {"module closed", [this] { launcher.end(1000); }},
        {"id reused by another program",
         [this] { launcher.setRunning(1000, QStringLiteral("/usr/bin/other")); }},
        {"id edited by hand", [this] { set("Calcolat", "HANDLE", QStringLiteral(" abc")); }},
    };
    for (const Case &c : cases) {
        // Starts each case from the same point: ids run from 1000 again, so the first call records
        // 1000 and a restart must record 1001.
        launcher.calls.clear();
        launcher.nextPid = 1000;
        set("Calcolat", "HANDLE", QString());
        AvviaModulo(QStringLiteral("Calcolat"));
        // Between the two calls the recorded 1000 stops pointing at the module: its process is
        // gone, another program has that id, or the text is no number. Taking it as still running
        // would activate instead of starting.
        c.makeStale();
        AvviaModulo(QStringLiteral("Calcolat"));
        EXPECT_EQ(starts(), 2u) << c.name;
        EXPECT_EQ(raw("Calcolat", "HANDLE"), QStringLiteral("1001")) << c.name;
        launcher.end(1001);
    }
}

TEST_F(ModuliTest, OtherCompanyStartsASecondInstanceThenActivates)
{
    set("BASE", "DITTA", QStringLiteral("02"));
    AvviaModulo(QStringLiteral("Calcolat"));
    set("Calcolat", "DITTA", QStringLiteral("01"));
    // DITTA is now 01 and differs from the 02 in BASE, so a second instance starts as 1001 and
    // DITTA becomes 02. The third call finds 02 on both sides.
    AvviaModulo(QStringLiteral("Calcolat"));
    EXPECT_EQ(starts(), 2u);
    EXPECT_EQ(raw("Calcolat", "DITTA"), QStringLiteral("02"));
    EXPECT_EQ(raw("Calcolat", "HANDLE"), QStringLiteral("1001"));
    AvviaModulo(QStringLiteral("Calcolat"));
    EXPECT_EQ(starts(), 2u) << "same company now: activated";
}

TEST_F(ModuliTest, ConfiguredProgramsAndAddresses)
{
    set("APPLICATIVI", "Sveglia", QStringLiteral("/opt/sveglia/sveglia"));
    AvviaModulo(QStringLiteral("Sveglia"));
    ASSERT_EQ(starts(), 1u);
    EXPECT_EQ(launcher.calls.back().program, QStringLiteral("/opt/sveglia/sveglia"));
    EXPECT_TRUE(launcher.calls.back().arguments.isEmpty());

    struct Case {
        const char *configured, *opened;
    };
    const Case cases[] = {
        {"http://www.example.org/calc", "http://www.example.org/calc"},
        {"www.example.org", "http://www.example.org"},
        {"mailto:info@example.org", "mailto:info@example.org"},
    };
    for (const Case &c : cases) {
        set("APPLICATIVI", "Calcolat", QString::fromLatin1(c.configured));
        set("Calcolat", "HANDLE", QString());
        AvviaModulo(QStringLiteral("Calcolat"));
        EXPECT_EQ(launcher.calls.back().kind, QStringLiteral("url")) << c.configured;
        EXPECT_EQ(launcher.calls.back().program, QString::fromLatin1(c.opened));
        EXPECT_EQ(raw("Calcolat", "HANDLE"), QStringLiteral("42")) << c.configured;
    }
}

TEST_F(ModuliTest, MissingProgramIsReportedAndNothingRecorded)
{
    launcher.startFails = true;
    set("Calcolat", "HANDLE", QStringLiteral(" 77"));
    set("BASE", "DITTA", QStringLiteral("03"));
    dialogs.answer(forms::vbOK);
    AvviaModulo(QStringLiteral("Calcolat"));
    EXPECT_EQ(dialogs.lastBox().prompt, calc + QStringLiteral("  NON TROVATO"));
    // HANDLE keeps its old number, as there is no new id to record, but DITTA has taken 03 from
    // BASE although the start failed.
    EXPECT_EQ(raw("Calcolat", "HANDLE"), QStringLiteral("77"));
    EXPECT_EQ(raw("Calcolat", "DITTA"), QStringLiteral("03"));

    set("APPLICATIVI", "Rikoda", QStringLiteral("/opt/Rikoda.exe"));
    AvviaModulo(QStringLiteral("Rikoda")); // no message for the reminder program
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

} // namespace
