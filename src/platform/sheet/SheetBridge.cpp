#include "platform/sheet/SheetBridge.h"

#include "platform/shell/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>
#include <unistd.h>

namespace sheet
{

namespace
{

SheetJobResult failed(SheetStatus status, const QString &detail = {})
{
    SheetJobResult r;
    r.status = status;
    r.detail = detail;
    return r;
}

QJsonObject jobObject(const SheetJob &job)
{
    QJsonArray writes;
    for (const CellWrite &w : job.writes) {
        QJsonObject o{{QStringLiteral("row"), w.row}, {QStringLiteral("col"), w.col}};
        if (const double *n = std::get_if<double>(&w.value))
            o.insert(QStringLiteral("number"), *n);
        else
            o.insert(QStringLiteral("text"), std::get<QString>(w.value));
        writes.append(o);
    }
    QJsonArray reads;
    for (const CellRef &c : job.reads)
        reads.append(QJsonObject{{QStringLiteral("row"), c.row}, {QStringLiteral("col"), c.col}});
    return {{QStringLiteral("workbook"), QFileInfo(job.workbook).absoluteFilePath()},
            {QStringLiteral("sheet"), job.sheet},
            {QStringLiteral("writes"), writes},
            {QStringLiteral("recalculate"), job.recalculate},
            {QStringLiteral("readSheet"), job.readSheet},
            {QStringLiteral("reads"), reads},
            {QStringLiteral("storeTo"),
             job.storeTo.isEmpty() ? QString() : QFileInfo(job.storeTo).absoluteFilePath()}};
}

SheetStatus statusOf(const QString &name)
{
    if (name == QLatin1String("done")) return SheetStatus::Done;
    if (name == QLatin1String("nouno")) return SheetStatus::SpreadsheetMissing;
    if (name == QLatin1String("cannotopen")) return SheetStatus::CannotOpen;
    if (name == QLatin1String("sheetnotfound")) return SheetStatus::SheetNotFound;
    if (name == QLatin1String("inuse")) return SheetStatus::InUse;
    return SheetStatus::Failed;
}

SheetStatus statusOfExit(int code)
{
    switch (code) {
    case 2:
        return SheetStatus::SpreadsheetMissing;
    case 3:
        return SheetStatus::CannotOpen;
    case 4:
        return SheetStatus::SheetNotFound;
    case 5:
        return SheetStatus::InUse;
    default:
        return SheetStatus::Failed;
    }
}

// Ends the LibreOffice the script started, known by the id it wrote down. The script starts it
// in a session of its own, so the id names its process group too: the launcher and the office it
// forked end together, and nothing outside that group is touched.
void endOffice(const QString &pidFile)
{
    QFile f(pidFile);
    if (!f.open(QIODevice::ReadOnly)) return;
    bool ok = false;
    const qint64 id = QString::fromLatin1(f.readAll()).trimmed().toLongLong(&ok);
    if (!ok || id <= 1 || id > std::numeric_limits<pid_t>::max()) return;
    const pid_t pid = pid_t(id);
    if (pid == ::getpgrp()) return;
    errno = 0;
    const pid_t group = ::getpgid(pid);
    // A launcher already gone leaves its group behind (an id is not given out again while a
    // group bears it), so the group is still the office's.
    if (group == pid || (group < 0 && errno == ESRCH)) ::killpg(pid, SIGKILL);
    if (group >= 0) ::kill(pid, SIGKILL);
}

SheetJobResult readResult(const QString &file, int exitCode)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return failed(statusOfExit(exitCode), QStringLiteral("exit %1").arg(exitCode));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    SheetJobResult r;
    r.status = statusOf(o.value(QStringLiteral("status")).toString());
    r.detail = o.value(QStringLiteral("detail")).toString();
    for (const QJsonValue &s : o.value(QStringLiteral("sheets")).toArray())
        r.sheets << s.toString();
    for (const QJsonValue &v : o.value(QStringLiteral("values")).toArray()) {
        const QJsonObject c = v.toObject();
        CellValue cv;
        const QString kind = c.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("number")) {
            cv.kind = CellValue::Kind::Number;
            cv.number = c.value(QStringLiteral("number")).toDouble();
        } else if (kind == QLatin1String("text")) {
            cv.kind = CellValue::Kind::Text;
            cv.text = c.value(QStringLiteral("text")).toString();
        }
        r.values.push_back(cv);
    }
    return r;
}

} // namespace

QString lockFileOf(const QString &file)
{
    return shell::officeLockFile(file);
}

bool lockOfProfile(const QString &lockFile, const QString &profile)
{
    QFile f(lockFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The office writes its user, host, time and the address of its profile folder.
    const QByteArray text = f.read(64 * 1024);
    const QString path = QFileInfo(profile).absoluteFilePath();
    return text.contains(QUrl::fromLocalFile(path).toEncoded()) || text.contains(path.toUtf8());
}

LibreOfficeBridge::LibreOfficeBridge(LibreOfficeSetup setup) : m_setup(std::move(setup))
{
    if (m_setup.script.isEmpty())
        m_setup.script = QCoreApplication::applicationDirPath() + QStringLiteral("/sheet_bridge.py");
}

SheetJobResult LibreOfficeBridge::run(const SheetJob &job)
{
    // Known places only: no search of the path for a program to run.
    const QFileInfo office(m_setup.soffice), python(m_setup.python), script(m_setup.script);
    if (!office.isFile() || !office.isExecutable() || !python.isFile() || !python.isExecutable() ||
        !script.isFile())
        return failed(SheetStatus::SpreadsheetMissing);
    // An office that has the workbook open would keep its own unsaved edits over ours.
    for (const QString &f : {job.workbook, job.storeTo})
        if (!f.isEmpty() && shell::openInOffice(f)) return failed(SheetStatus::InUse, f);
    if (!QFileInfo(job.workbook).isFile()) return failed(SheetStatus::CannotOpen, job.workbook);

    QTemporaryDir dir(m_setup.tempDir.isEmpty() ? QDir::tempPath() + QStringLiteral("/nivaro-foglio-XXXXXX")
                                                : m_setup.tempDir + QStringLiteral("/nivaro-foglio-XXXXXX"));
    if (!dir.isValid()) return failed(SheetStatus::Failed, dir.errorString());
    QJsonObject o = jobObject(job);
    o.insert(QStringLiteral("soffice"), office.absoluteFilePath());
    o.insert(QStringLiteral("profile"), dir.filePath(QStringLiteral("profilo")));
    o.insert(QStringLiteral("pidFile"), dir.filePath(QStringLiteral("soffice.pid")));
    o.insert(QStringLiteral("result"), dir.filePath(QStringLiteral("risultato.json")));
    const QString jobFile = dir.filePath(QStringLiteral("lavoro.json"));
    QSaveFile out(jobFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(o).toJson()) < 0 || !out.commit())
        return failed(SheetStatus::Failed, out.errorString());

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(python.absoluteFilePath(), {script.absoluteFilePath(), jobFile});
    if (!p.waitForStarted()) return failed(SheetStatus::Failed, p.errorString());
    if (!p.waitForFinished(m_setup.timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        endOffice(dir.filePath(QStringLiteral("soffice.pid")));
        // The office ended here leaves its lock files behind, and kept they would show the
        // workbook in use for good. A lock another operator's office took meanwhile is his: only
        // one that names this job's private profile goes.
        for (const QString &f : {job.workbook, job.storeTo})
            if (!f.isEmpty() && lockOfProfile(lockFileOf(f), dir.filePath(QStringLiteral("profilo"))))
                QFile::remove(lockFileOf(f));
        return failed(SheetStatus::TimedOut);
    }
    if (p.exitStatus() != QProcess::NormalExit) {
        endOffice(dir.filePath(QStringLiteral("soffice.pid")));
        return failed(SheetStatus::Failed, p.errorString());
    }
    return readResult(dir.filePath(QStringLiteral("risultato.json")), p.exitCode());
}

} // namespace sheet

namespace sheet
{
namespace
{
SheetBridge *gReplacement = nullptr;
}

SheetBridge *replaceBridge(SheetBridge *replacement)
{
    SheetBridge *previous = gReplacement;
    gReplacement = replacement;
    return previous;
}

SheetBridge *replacedBridge()
{
    return gReplacement;
}
} // namespace sheet
