#include "platform/shell/Launcher.h"

#include "support/TempDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

TEST(Launcher, DesktopOpenerTakesOnlyWebAndMailAddresses)
{
    struct Case {
        const char *address;
        bool accepted;
    };
    const Case cases[] = {
        {"http://example.org/a", true}, {"HTTPS://example.org", true},  {"mailto:a@b.it", true},
        {"file:///etc/passwd", false},  {"javascript:alert(1)", false}, {"ftp://example.org/x", false},
        {"/usr/bin/xterm", false},      {"smb://server/share", false},  {"", false},
    };
    for (const Case &c : cases) {
        const QUrl url(QString::fromLatin1(c.address));
        EXPECT_EQ(shell::isSafeUrlScheme(url), c.accepted) << c.address;
        // Refused addresses never reach the desktop, so the real launcher can be asked safely.
        if (!c.accepted) {
            EXPECT_FALSE(shell::launcher().openUrl(url)) << c.address;
        }
    }
}

TEST(Launcher, StartsFromArgumentListAndReportsFailure)
{
    EXPECT_EQ(shell::launcher().start(QStringLiteral("/nonexistent/program"), {QStringLiteral("a")}), 0);
    const qint64 pid =
        shell::launcher().start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    EXPECT_GT(pid, 0);
}

TEST(Launcher, StoredIdCountsOnlyForTheExpectedLiveProgram)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("3600")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 pid = sleeper.processId();

    EXPECT_TRUE(shell::processRunsProgram(pid, QStringLiteral("/bin/sleep")));
    EXPECT_TRUE(shell::processRunsProgram(pid, QStringLiteral("sleep")));
    EXPECT_FALSE(shell::processRunsProgram(pid, QStringLiteral("/bin/cat")));
    EXPECT_FALSE(shell::processRunsProgram(0, QStringLiteral("/bin/sleep")));
    EXPECT_FALSE(shell::processRunsProgram(pid, QString()));

    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_FALSE(shell::processRunsProgram(pid, QStringLiteral("/bin/sleep")));
}

TEST(Launcher, ScriptRunningUnderAnInterpreterCountsAsItsProgram)
{
    testsupport::TempDir dir;
    // A command after the sleep keeps the shell from replacing itself with its last command.
    const QString script = dir.write(QStringLiteral("modulo.sh"), "sleep 3600\ntrue\n");
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {script});
    ASSERT_TRUE(process.waitForStarted());
    // Right after the start the kernel may still be loading the interpreter, and its arguments
    // read empty for a moment: wait until they show.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(process.processId()));
    for (QDeadlineTimer attesa(60000); !attesa.hasExpired();) {
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("modulo.sh")) break;
        cmdline.close();
        QThread::msleep(10);
    }
    EXPECT_TRUE(shell::processRunsProgram(process.processId(), script));
    EXPECT_FALSE(shell::processRunsProgram(process.processId(), dir.file(QStringLiteral("other.sh"))));
    process.kill();
    process.waitForFinished();
}

// Waits until the process's arguments show the text: right after a start the kernel may still be
// loading the program, and its arguments read empty for a moment; env shows them too before it
// hands over to the interpreter.
void waitForArguments(qint64 pid, const QByteArray &text)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    for (QDeadlineTimer attesa(60000); !attesa.hasExpired();) {
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray args = cmdline.readAll();
            if (args.contains(text) && !args.startsWith("/usr/bin/env")) return;
        }
        cmdline.close();
        QThread::msleep(10);
    }
}

TEST(Launcher, ReusedIdOfAProgramThatOnlyNamesTheModuleIsNotTheModule)
{
    testsupport::TempDir dir;
    const QString script = dir.write(QStringLiteral("modulo.sh"), "#!/bin/sh\nsleep 3600\ntrue\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);

    // Another program, or another script of the same interpreter, that has the module's file
    // among its first arguments.
    const QString altro = dir.write(QStringLiteral("altro.sh"), "sleep 3600\ntrue\n");
    struct Other {
        QString program;
        QStringList arguments;
    };
    const Other others[] = {
        {QStringLiteral("tail"), {QStringLiteral("-f"), script}},
        {QStringLiteral("tail"), {script, QStringLiteral("-f")}},
        {QStringLiteral("/bin/sh"), {altro, script}},
    };
    for (const Other &o : others) {
        QProcess reader;
        reader.start(o.program, o.arguments);
        ASSERT_TRUE(reader.waitForStarted());
        waitForArguments(reader.processId(), "modulo.sh");
        EXPECT_FALSE(shell::processRunsProgram(reader.processId(), script))
            << (o.program + QLatin1Char(' ') + o.arguments.join(' ')).toStdString();
        reader.kill();
        reader.waitForFinished();
    }

    // The module itself, started directly and run by the interpreter its first line names.
    const QByteArray primeRighe[] = {"#!/bin/sh\n", "#!/usr/bin/env sh\n", "#! /bin/sh -e\n"};
    for (const QByteArray &prima : primeRighe) {
        const QString proprio = dir.write(QStringLiteral("proprio.sh"), prima + "sleep 3600\ntrue\n");
        QFile::setPermissions(proprio, QFile::permissions(proprio) | QFileDevice::ExeOwner);
        QProcess modulo;
        modulo.start(proprio, {});
        ASSERT_TRUE(modulo.waitForStarted()) << prima.constData();
        waitForArguments(modulo.processId(), "proprio.sh");
        EXPECT_TRUE(shell::processRunsProgram(modulo.processId(), proprio)) << prima.constData();
        EXPECT_FALSE(shell::processRunsProgram(modulo.processId(), script)) << prima.constData();
        modulo.kill();
        modulo.waitForFinished();
    }
}

} // namespace

// The desktop's opener replaced by a script on the path: what it answers is what the caller hears,
// so a file no program takes is never reported as opened.
TEST(Launcher, DocumentCountsAsOpenedOnlyWhenTheDesktopOpenerTakesIt)
{
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("Saldi.csv"), "a;b\r\n");
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char *opener;
        bool opened;
    };
    const Case cases[] = {
        {"echo \"$1\" > \"$(dirname \"$0\")/arg\"\nexit 0\n", true},
        {"echo 'xdg-open: no method available' >&2\nexit 3\n", false},
        {"exit 4\n", false},
    };
    for (const Case &c : cases) {
        const QString bin = dir.path() + QStringLiteral("/bin");
        const QString script =
            dir.write(QStringLiteral("bin/xdg-open"), QByteArray("#!/bin/sh\n") + c.opener);
        QFile::setPermissions(script,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", bin.toLocal8Bit() + ':' + path);
        EXPECT_EQ(shell::launcher().openDocument(document), c.opened) << c.opener;
        qputenv("PATH", path);
    }
    QFile arg(dir.file(QStringLiteral("bin/arg")));
    ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
    EXPECT_EQ(arg.readAll().trimmed(), QUrl::fromLocalFile(document).toString().toLocal8Bit());
    EXPECT_FALSE(shell::launcher().openDocument(dir.file(QStringLiteral("missing.csv"))));
}
