// The spreadsheet bridge's own side: what it checks before starting anything, how it reads the
// script's result, and how it ends a script that does not finish; then, where LibreOffice is
// installed, a few jobs on a real workbook.
#include "platform/sheet/SheetBridge.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

using sheet::SheetStatus;

namespace
{

QByteArray hashOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A process that has ended (gone, or only waiting to be reaped).
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray s = stat.readAll();
    const qsizetype fine = s.lastIndexOf(')');
    return fine < 0 || s.mid(fine + 2, 1) == "Z";
}

// The processes whose command line holds the text (a job's private folder).
std::vector<qint64> processesNaming(const QByteArray &text)
{
    std::vector<qint64> found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok || ended(pid)) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text)) found.push_back(pid);
    }
    return found;
}

bool endedWithin(const std::function<bool()> &done)
{
    // The kill is sent before the bridge returns; the processes need a moment to be gone.
    QDeadlineTimer attesa(60000);
    while (!done() && !attesa.hasExpired())
        QThread::msleep(10);
    return done();
}

// Runs a job that never ends under a time limit that grows until the job had got where the test
// wants it (a process started, a file written) when the limit fell: on a loaded machine a short
// limit can fall before the job gets that far. `attempt` runs the job under the limit it is given,
// checks what must hold after any time-out, and says whether the job had got there.
void untilTheLimitFindsItHeldUp(const std::function<bool(int)> &attempt)
{
    for (int limitMs = 4000; limitMs <= 512000; limitMs *= 2) {
        if (attempt(limitMs) || ::testing::Test::HasFailure()) return;
    }
    ADD_FAILURE() << "the job never got as far as where it waits";
}

// A stand-in for python3 and the script: /bin/sh runs a script that reads the job's file names
// from the job file.
class SheetBridgeFakeProcess : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        workbook = dir.write(QStringLiteral("Saldi.xlsx"), "pk");
        marker = dir.file(QStringLiteral("ran"));
    }
    // A loaded machine may take long even to start a shell; a script that ends never waits that long.
    sheet::LibreOfficeBridge bridge(const QByteArray &body, int timeoutMs = 300000)
    {
        const QByteArray head =
            "job=\"$1\"\n"
            "field() { sed -n \"s/.*\\\"$1\\\": \\\"\\([^\\\"]*\\)\\\".*/\\1/p\" \"$job\"; }\n"
            "result=$(field result)\npidfile=$(field pidFile)\ntouch '" +
            marker.toUtf8() + "'\n";
        sheet::LibreOfficeSetup s;
        s.soffice = QStringLiteral("/bin/true");
        s.python = QStringLiteral("/bin/sh");
        s.script = dir.write(QStringLiteral("ponte.sh"), head + body);
        s.tempDir = dir.path();
        s.timeoutMs = timeoutMs;
        return sheet::LibreOfficeBridge(s);
    }
    sheet::SheetJob job() const
    {
        sheet::SheetJob j;
        j.workbook = workbook;
        j.reads = {{1, 1}, {2, 1}, {3, 1}};
        return j;
    }
    testsupport::TempDir dir;
    QString workbook, marker;
};

TEST_F(SheetBridgeFakeProcess, MissingProgramsLocksAndAbsentWorkbooksStopBeforeAnythingRuns)
{
    struct Caso {
        const char *name;
        QString soffice, python, workbook;
        bool lock;
        SheetStatus status;
    };
    const QString sh = QStringLiteral("/bin/sh"), truePath = QStringLiteral("/bin/true");
    const Caso casi[] = {
        {"no office", dir.file(QStringLiteral("soffice")), sh, workbook, false,
         SheetStatus::SpreadsheetMissing},
        {"no python", truePath, dir.file(QStringLiteral("python3")), workbook, false,
         SheetStatus::SpreadsheetMissing},
        {"open elsewhere", truePath, sh, workbook, true, SheetStatus::InUse},
        {"no workbook", truePath, sh, dir.file(QStringLiteral("Altro.xlsx")), false, SheetStatus::CannotOpen},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.name);
        sheet::LibreOfficeBridge b = bridge("exit 0\n");
        sheet::LibreOfficeSetup s = b.setup();
        s.soffice = c.soffice;
        s.python = c.python;
        sheet::SheetJob j = job();
        j.workbook = c.workbook;
        if (c.lock) dir.write(QStringLiteral(".~lock.Saldi.xlsx#"), "x");
        const sheet::SheetJobResult r = sheet::LibreOfficeBridge(s).run(j);
        QFile::remove(dir.file(QStringLiteral(".~lock.Saldi.xlsx#")));
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(QFileInfo::exists(marker));
    }
}

TEST_F(SheetBridgeFakeProcess, TheResultFileAndTheExitCodeGiveTheOutcome)
{
    struct Caso {
        const char *name;
        QByteArray body;
        SheetStatus status;
        QString detail;
    };
    const Caso casi[] = {
        {"done",
         "printf "
         "'{\"status\":\"done\",\"sheets\":[\"Uno\",\"Due\"],\"values\":[{\"kind\":\"number\",\"number\":42},"
         "{\"kind\":\"text\",\"text\":\"6,25\"},{\"kind\":\"empty\"}]}' > \"$result\"\n",
         SheetStatus::Done,
         {}},
        {"sheet missing",
         "printf '{\"status\":\"sheetnotfound\",\"detail\":\"Conti\"}' > \"$result\"; exit 4\n",
         SheetStatus::SheetNotFound, QStringLiteral("Conti")},
        {"no uno module, no result", "exit 2\n", SheetStatus::SpreadsheetMissing, QStringLiteral("exit 2")},
        {"crash, no result", "exit 1\n", SheetStatus::Failed, QStringLiteral("exit 1")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.name);
        const sheet::SheetJobResult r = bridge(c.body).run(job());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_TRUE(QFileInfo::exists(marker));
    }
    const sheet::SheetJobResult r = bridge(casi[0].body).run(job());
    EXPECT_EQ(r.sheets, (QStringList{"Uno", "Due"}));
    ASSERT_EQ(r.values.size(), 3u);
    EXPECT_EQ(r.values[0].kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(r.values[0].number, 42);
    EXPECT_EQ(r.values[1].kind, sheet::CellValue::Kind::Text);
    EXPECT_EQ(r.values[1].text, "6,25");
    EXPECT_EQ(r.values[2].kind, sheet::CellValue::Kind::Empty);
    // Each job had a folder of its own, gone afterwards.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("nivaro-foglio-*")}, QDir::Dirs).isEmpty());
}

TEST_F(SheetBridgeFakeProcess, AScriptThatHangsIsEndedWithTheOfficeItStarted)
{
    // The "office" the script starts, known by the id it writes down, as the real script does.
    // Its lock file beside the workbook, naming its profile, goes with it. The copy of the id,
    // written last, says the script got that far.
    const QString copia = dir.file(QStringLiteral("office.pid"));
    untilTheLimitFindsItHeldUp([&](int limitMs) {
        QFile::remove(copia);
        const sheet::SheetJobResult r =
            bridge("sleep 3600 &\necho $! > \"$pidfile\"\nprintf ',IO,pc1,14.12.2026 11:00,file://%s;' "
                   "\"$(field profile)\" > '" +
                       sheet::lockFileOf(workbook).toUtf8() + "'\ncp \"$pidfile\" '" + copia.toUtf8() +
                       "'\nwait\n",
                   limitMs)
                .run(job());
        EXPECT_EQ(r.status, SheetStatus::TimedOut);
        EXPECT_FALSE(QFileInfo::exists(sheet::lockFileOf(workbook)));
        QFile pid(copia);
        if (!pid.open(QIODevice::ReadOnly)) return false;
        const qint64 office = pid.readAll().trimmed().toLongLong();
        EXPECT_GT(office, 1);
        EXPECT_TRUE(endedWithin([&] { return ended(office); }));
        return true;
    });
}

// Another operator opens the workbook while the job hangs: his lock file stays when the job is
// ended.
TEST_F(SheetBridgeFakeProcess, ATimedOutJobKeepsAnotherOperatorsLockFile)
{
    const QByteArray suo = ",ALTRO,pc2,14.12.2026 11:00,file:///home/altro/.config/libreoffice/4;";
    const QString fatto = dir.file(QStringLiteral("bloccato"));
    untilTheLimitFindsItHeldUp([&](int limitMs) {
        QFile::remove(sheet::lockFileOf(workbook));
        QFile::remove(fatto);
        const sheet::SheetJobResult r =
            bridge("sleep 3600 &\necho $! > \"$pidfile\"\nprintf '%s' '" + suo + "' > '" +
                       sheet::lockFileOf(workbook).toUtf8() + "'\ntouch '" + fatto.toUtf8() + "'\nwait\n",
                   limitMs)
                .run(job());
        EXPECT_EQ(r.status, SheetStatus::TimedOut);
        if (!QFileInfo::exists(fatto)) return false;
        QFile blocco(sheet::lockFileOf(workbook));
        EXPECT_TRUE(blocco.open(QIODevice::ReadOnly));
        EXPECT_EQ(blocco.readAll(), suo);
        return true;
    });
}

// ---- The real bridge ----

class SheetBridgeLibreOffice : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!QFileInfo(sheet::LibreOfficeSetup().soffice).isExecutable() ||
            !QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/uno.py")))
            GTEST_SKIP()
                << "LibreOffice Calc or python3-uno is not installed (libreoffice-calc-nogui, python3-uno)";
        setup.script = QCoreApplication::applicationDirPath() + QStringLiteral("/../sheet_bridge.py");
        ASSERT_TRUE(QFileInfo::exists(setup.script)) << setup.script.toStdString();
        setup.tempDir = dir.path();
        setup.timeoutMs = 300000; // a loaded machine starting its first office
        lxw_workbook *wb = workbook_new(dir.file(QStringLiteral("Calcolo.xlsx")).toUtf8().constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Portafoglio");
        workbook_add_worksheet(wb, "Risultati");
        worksheet_write_number(ws, 0, 0, 1, nullptr);
        worksheet_write_formula(ws, 0, 1, "=A1*2", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
        file = dir.file(QStringLiteral("Calcolo.xlsx"));
    }
    testsupport::TempDir dir;
    sheet::LibreOfficeSetup setup;
    QString file;
};

TEST_F(SheetBridgeLibreOffice, FillsRecalculatesReadsAndStoresCopiesLeavingTheWorkbookAsItWas)
{
    const QByteArray prima = hashOf(file);
    sheet::LibreOfficeBridge bridge(setup);
    // A sheet named in other case; the copy stored as xlsx, the workbook closed unsaved.
    sheet::SheetJob j;
    j.workbook = file;
    j.sheet = QStringLiteral("PORTAFOGLIO");
    j.writes = {{1, 1, 21.0}, {3, 1, QStringLiteral("ROSSI MARIO")}};
    j.recalculate = true;
    j.readSheet = QStringLiteral("portafoglio");
    j.reads = {{1, 2}, {3, 1}, {9, 9}};
    j.storeTo = dir.file(QStringLiteral("Copia.xlsx"));
    sheet::SheetJobResult r = bridge.run(j);
    ASSERT_EQ(r.status, SheetStatus::Done) << r.detail.toStdString();
    EXPECT_EQ(r.sheets, (QStringList{"Portafoglio", "Risultati"}));
    ASSERT_EQ(r.values.size(), 3u);
    EXPECT_EQ(r.values[0].kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(r.values[0].number, 42);
    EXPECT_EQ(r.values[1].text, "ROSSI MARIO");
    EXPECT_EQ(r.values[2].kind, sheet::CellValue::Kind::Empty);
    EXPECT_EQ(hashOf(file), prima);
    EXPECT_FALSE(QFileInfo::exists(sheet::lockFileOf(file)));

    // The xlsx copy reads back with the figures; stored again as xls, that reads back too.
    sheet::SheetJob copia;
    copia.workbook = j.storeTo;
    copia.reads = {{1, 1}, {1, 2}};
    copia.storeTo = dir.file(QStringLiteral("Copia.xls"));
    r = bridge.run(copia);
    ASSERT_EQ(r.status, SheetStatus::Done) << r.detail.toStdString();
    ASSERT_EQ(r.values.size(), 2u);
    EXPECT_EQ(r.values[0].number, 21);
    EXPECT_EQ(r.values[1].number, 42);
    copia.workbook = copia.storeTo;
    copia.storeTo.clear();
    r = bridge.run(copia);
    ASSERT_EQ(r.status, SheetStatus::Done) << r.detail.toStdString();
    EXPECT_EQ(r.values.at(0).number, 21);
    EXPECT_EQ(r.values.at(1).number, 42);

    // A sheet that is not there: nothing stored.
    j.sheet = QStringLiteral("Conti");
    j.storeTo = dir.file(QStringLiteral("Mai.xlsx"));
    r = bridge.run(j);
    EXPECT_EQ(r.status, SheetStatus::SheetNotFound);
    EXPECT_EQ(r.detail, "Conti");
    EXPECT_FALSE(QFileInfo::exists(j.storeTo));
    EXPECT_EQ(hashOf(file), prima);
}

// The real script with an office that, like LibreOffice's launcher, forks the program proper and
// never answers: at the time limit both go, the forked one included.
TEST(SheetBridgeScript, ATimedOutJobEndsTheOfficeAndWhatItForked)
{
    const QString script = QCoreApplication::applicationDirPath() + QStringLiteral("/../sheet_bridge.py");
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/python3/dist-packages/uno.py")) ||
        !QFileInfo::exists(script))
        GTEST_SKIP() << "python3-uno is not installed";
    testsupport::TempDir dir;
    const QString workerPid = dir.file(QStringLiteral("worker.pid"));
    sheet::LibreOfficeSetup s;
    // The forked one's id is written down once the script has written down the launcher's, which
    // it does right after starting it: the job's folder holds the profile and that file.
    s.soffice = dir.write(QStringLiteral("soffice"),
                          "#!/bin/sh\nsleep 3600 &\nworker=$!\nfor a; do case \"$a\" in "
                          "-env:UserInstallation=file://*) job=$(dirname \"${a#*file://}\");; esac; done\n"
                          "while [ ! -s \"$job/soffice.pid\" ]; do sleep 0.05; done\necho $worker > '" +
                              workerPid.toUtf8() + "'\nwait\n");
    QFile::setPermissions(s.soffice, QFile::permissions(s.soffice) | QFileDevice::ExeOwner);
    s.script = script;
    s.tempDir = dir.path();
    sheet::SheetJob j;
    j.workbook = dir.write(QStringLiteral("Saldi.xlsx"), "pk");
    untilTheLimitFindsItHeldUp([&](int limitMs) {
        QFile::remove(workerPid);
        s.timeoutMs = limitMs;
        EXPECT_EQ(sheet::LibreOfficeBridge(s).run(j).status, SheetStatus::TimedOut);
        EXPECT_TRUE(endedWithin([&] { return processesNaming(dir.path().toUtf8()).empty(); }))
            << processesNaming(dir.path().toUtf8()).size() << " still running";
        QFile pid(workerPid);
        if (!pid.open(QIODevice::ReadOnly)) return false;
        const qint64 worker = pid.readAll().trimmed().toLongLong();
        EXPECT_GT(worker, 1);
        EXPECT_TRUE(endedWithin([&] { return ended(worker); }));
        return true;
    });
}

// The script can never hand its result back (the file it writes it to is a pipe nobody reads), so
// however fast the office the job is still running, the workbook open in the office, when the limit
// falls.
TEST_F(SheetBridgeLibreOffice, ATimedOutJobLeavesNoOfficeRunning)
{
    setup.python =
        dir.write(QStringLiteral("python3"),
                  "#!/bin/sh\nresult=$(sed -n 's/^ *\"result\": \"\\([^\"]*\\)\".*/\\1/p' \"$2\")\n"
                  "mkfifo \"$result.part\" || exit 1\nexec /usr/bin/python3 \"$@\"\n");
    QFile::setPermissions(setup.python, QFile::permissions(setup.python) | QFileDevice::ExeOwner);
    sheet::SheetJob j;
    j.workbook = file;
    j.reads = {{1, 2}};
    untilTheLimitFindsItHeldUp([&](int limitMs) {
        setup.timeoutMs = limitMs;
        std::atomic<bool> finito = false;
        SheetStatus status = SheetStatus::Done;
        std::thread lavoro([&] {
            status = sheet::LibreOfficeBridge(setup).run(j).status;
            finito = true;
        });
        // The office's own lock file says it has the workbook open.
        bool aperto = false;
        while (!finito) {
            aperto = aperto || QFileInfo::exists(sheet::lockFileOf(file));
            QThread::msleep(10);
        }
        lavoro.join();
        EXPECT_EQ(status, SheetStatus::TimedOut);
        // Every process of the job names its private folder (the office's profile is there).
        EXPECT_TRUE(endedWithin([&] { return processesNaming(dir.path().toUtf8()).empty(); }))
            << processesNaming(dir.path().toUtf8()).size() << " still running";
        EXPECT_FALSE(QFileInfo::exists(sheet::lockFileOf(file)));
        return aperto;
    });
}

} // namespace
