#include "platform/shell/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace shell
{

namespace
{

QString canonicalProgram(const QString &program)
{
    QString path = program;
    if (!QFileInfo(path).isAbsolute() && !path.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(path);
        if (!found.isEmpty()) path = found;
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// The program that runs a script: the one its "#!" line names (looked up on the path when the
// line goes through env), else the shell, which runs scripts without such a line.
QString interpreterOf(const QString &script)
{
    QFile file(script);
    const QByteArray first = file.open(QIODevice::ReadOnly) ? file.readLine(512) : QByteArray();
    if (!first.startsWith("#!")) return canonicalProgram(QStringLiteral("/bin/sh"));
    const QStringList words =
        QString::fromLocal8Bit(first.mid(2)).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QString();
    if (QFileInfo(words[0]).fileName() == QLatin1String("env")) {
        for (qsizetype i = 1; i < words.size(); ++i)
            if (!words[i].startsWith(QLatin1Char('-')) && !words[i].contains(QLatin1Char('=')))
                return canonicalProgram(words[i]);
        return QString();
    }
    return canonicalProgram(words[0]);
}

// The first word of a desktop entry's Exec line, without its field codes.
QString programOfDesktopEntry(const QString &entryFile)
{
    QSettings entry(entryFile, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    const QString exec = entry.value(QStringLiteral("Exec")).toString().trimmed();
    if (exec.isEmpty()) return QString();
    QString first = exec.section(QLatin1Char(' '), 0, 0);
    if (first.startsWith(QLatin1Char('"'))) first = exec.mid(1).section(QLatin1Char('"'), 0, 0);
    const QString found = QStandardPaths::findExecutable(first);
    return found.isEmpty() ? first : found;
}

// How long the desktop's opener is given to say that nothing opens a file.
constexpr int kOpenerVerdictMs = 3000;

class DesktopLauncher final : public Launcher
{
  public:
    qint64 start(const QString &program, const QStringList &arguments, const QString &workingFolder) override
    {
        qint64 pid = 0;
        if (!QProcess::startDetached(program, arguments, workingFolder, &pid)) return 0;
        return pid;
    }

    bool openUrl(const QUrl &url) override
    {
        if (!isSafeUrlScheme(url)) return false;
        return QDesktopServices::openUrl(url);
    }

    bool openDocument(const QString &path) override
    {
        if (path.isEmpty() || !QFileInfo::exists(path)) return false;
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) return QDesktopServices::openUrl(url);
        // Handed over unwatched, a file no program takes would count as opened: the desktop's
        // opener says within moments when it finds none. One still running by then has started
        // a program (some stay until it closes), and is left to run.
        auto *process = new QProcess;
        process->setProgram(opener);
        process->setArguments({url.toString()});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start();
        if (!process->waitForStarted()) {
            delete process;
            return QDesktopServices::openUrl(url);
        }
        if (!process->waitForFinished(kOpenerVerdictMs)) {
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            return true;
        }
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }

    QString associatedProgram(const QString &document) override
    {
        const QString mime = QMimeDatabase().mimeTypeForFile(document).name();
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
        if (!query.waitForFinished(3000) || query.exitCode() != 0) return QString();
        const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        if (entry.isEmpty()) return QString();
        const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
        return file.isEmpty() ? QString() : programOfDesktopEntry(file);
    }

    bool isRunning(qint64 pid, const QString &program) override { return processRunsProgram(pid, program); }

    // Raising another program's window has no portable form on Linux desktops; the module keeps
    // its own window, so confirming it still runs is what the callers rely on.
    bool activate(qint64 pid, const QString &program) override { return processRunsProgram(pid, program); }
};

DesktopLauncher g_desktop;
Launcher *g_current = nullptr;

} // namespace

Launcher &launcher()
{
    return g_current ? *g_current : g_desktop;
}

Launcher *setLauncher(Launcher *replacement)
{
    Launcher *previous = g_current;
    g_current = replacement;
    return previous;
}

bool isSafeUrlScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

bool processRunsProgram(qint64 pid, const QString &program)
{
    if (pid <= 0 || program.trimmed().isEmpty()) return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile stat(proc + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // The state letter follows the command name in parentheses; a zombie has ended.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0 || line.mid(close + 2, 1) == "Z") return false;

    const QString expected = canonicalProgram(program);
    const QString exe = QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath();
    if (!exe.isEmpty() && exe == expected) return true;
    // Scripts run under an interpreter: the script is the interpreter's first argument that is
    // not an option. Any other program merely naming the file (a viewer, a follower of it, another
    // script given it as an argument) is not the module.
    if (exe.isEmpty() || exe != interpreterOf(expected)) return false;
    QFile cmdline(proc + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    for (qsizetype i = 1; i < std::min<qsizetype>(args.size(), 3); ++i) {
        const QString arg = QString::fromLocal8Bit(args[i]);
        if (arg.startsWith(QLatin1Char('-'))) continue;
        return !arg.isEmpty() && canonicalProgram(arg) == expected;
    }
    return false;
}

} // namespace shell
