#include "platform/shell/Launcher.h"

#include "support/ScrivaniaFinta.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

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

// The desktop's registry and opener replaced by scripts on the path: a type the registry has no
// program for is refused before anything runs; otherwise the opener's own exit, whenever it comes,
// is the verdict, and the caller never waits for it.
TEST(Launcher, DocumentCountsAsOpenedOnlyWhenTheDesktopHasAProgramAndItsOpenerTakesIt)
{
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("Saldi.csv"), "a;b\r\n");
    struct Case {
        const char *name;
        QByteArray entry; // what the registry names for the type
        int registryCode;
        int openerCode;
        bool handedOver; // what the call answers
        bool notOpened;  // whether the opener's verdict says so afterwards
    };
    const Case cases[] = {
        {"a program and an opener that takes it", "calc.desktop", 0, 0, true, false},
        {"a program and an opener that fails", "calc.desktop", 0, 3, true, true},
        {"an opener failing in another way", "calc.desktop", 0, 4, true, true},
        {"no program for the type", "", 0, 0, false, false},
        {"no program, as a desktop service says it", "", 4, 0, false, false},
        {"a registry that cannot tell leaves it to the opener", "", 3, 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScrivaniaFinta desktop;
        desktop.programmaDelTipo(c.entry, c.registryCode);
        desktop.opener(c.openerCode);
        int notOpened = 0;
        EXPECT_EQ(shell::launcher().openDocument(document, [&notOpened] { ++notOpened; }), c.handedOver);
        ASSERT_TRUE(desktop.attendiVerdetti());
        EXPECT_EQ(notOpened, c.notOpened ? 1 : 0);
        EXPECT_EQ(desktop.aperti(),
                  c.handedOver ? QStringList{QUrl::fromLocalFile(document).toString()} : QStringList());
    }
    testsupport::ScrivaniaFinta desktop;
    EXPECT_FALSE(shell::launcher().openDocument(dir.file(QStringLiteral("missing.csv"))));
    EXPECT_TRUE(desktop.aperti().isEmpty());
}

// An opener that takes its time to fail (a busy desktop): the call has returned long before, with
// nothing decided; the failure is heard when the opener ends, however late.
TEST(Launcher, AnOpenerThatFailsLateIsHeardWhenItEnds)
{
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("XK000010.xls"), "\r\n");
    testsupport::ScrivaniaFinta desktop;
    desktop.opener(3, true);
    int notOpened = 0;
    ASSERT_TRUE(shell::launcher().openDocument(document, [&notOpened] { ++notOpened; }));
    EXPECT_EQ(shell::documentsAwaitingOpener(), 1);
    // Events run while it is held: nothing is said yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(notOpened, 0);
    desktop.rilascia();
    ASSERT_TRUE(desktop.attendiVerdetti());
    EXPECT_EQ(notOpened, 1);
}

namespace
{

// Whether a process runs (a zombie nobody has reaped yet does not).
bool vivo(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray riga = stat.readAll();
    const qsizetype dopoNome = riga.lastIndexOf(')');
    return dopoNome > 0 && riga.mid(dopoNome + 2, 1) != "Z";
}

// Whether a process killed still runs once the signal had time to reach it: a kill is delivered
// after the call that sends it returns, later still on a loaded machine.
bool restaVivo(qint64 pid)
{
    for (QDeadlineTimer limite(5000); vivo(pid) && !limite.hasExpired();)
        QThread::msleep(10);
    return vivo(pid);
}

} // namespace

// A registry that never answers is given up on once: the type's program is not asked of it again
// (the user would wait as long a second time), nothing it started is left behind, and the opener
// decides.
TEST(Launcher, ARegistryThatDoesNotAnswerIsAskedOnceAndLeavesNothingRunning)
{
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("Saldi.csv"), "a;b\r\n");
    testsupport::ScrivaniaFinta desktop;
    desktop.registroMuto();
    int notOpened = 0;
    EXPECT_TRUE(shell::launcher().openDocument(document, [&notOpened] { ++notOpened; }));
    EXPECT_EQ(desktop.domandeAlRegistro().size(), 1) << desktop.domandeAlRegistro().join(u'|').toStdString();
    const qint64 aiutante = desktop.aiutanteDelRegistro();
    ASSERT_GT(aiutante, 0);
    EXPECT_FALSE(restaVivo(aiutante));
    if (vivo(aiutante)) ::kill(static_cast<pid_t>(aiutante), SIGKILL);
    ASSERT_TRUE(desktop.attendiVerdetti());
    EXPECT_EQ(notOpened, 0);
    EXPECT_EQ(desktop.aperti(), QStringList{QUrl::fromLocalFile(document).toString()});
}
