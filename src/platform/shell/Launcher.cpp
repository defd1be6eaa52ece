#include "platform/shell/Launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <optional>
#include <signal.h>
#include <unistd.h>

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

// How long a question to the desktop's type registry may take. One not answered by then leaves
// the choice to the opener and its own verdict: the wait never decides that a file was opened.
constexpr int kRegistryMs = 10000;

// The registry's answer: its exit code and what it printed.
struct RegistryReply {
    int code = 0;
    QString text;
};

// What came of a question: an answer; nothing, because the registry is not there or failed; or
// nothing because it did not answer in time, when a second question would only wait as long again.
struct RegistryOutcome {
    std::optional<RegistryReply> reply;
    bool silent = false;
};

RegistryOutcome askTypeRegistry(const QStringList &arguments)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return {};
    QProcess query;
    query.setStandardErrorFile(QProcess::nullDevice());
    // Its own process group: the registry is a script, and what it runs and waits for (a desktop
    // service, the display) goes with it when it is given up on.
    query.setChildProcessModifier([] { ::setpgid(0, 0); });
    query.start(tool, arguments);
    if (!query.waitForFinished(kRegistryMs)) {
        if (query.state() == QProcess::NotRunning) return {}; // it could not start
        ::kill(-static_cast<pid_t>(query.processId()), SIGKILL);
        query.kill();
        query.waitForFinished();
        return {std::nullopt, true};
    }
    if (query.exitStatus() != QProcess::NormalExit) return {};
    return {RegistryReply{query.exitCode(), QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed()}};
}

// The file's type as the desktop sees it; Qt's own database when the desktop cannot say. Empty
// when the registry did not answer.
QString desktopTypeOf(const QString &file)
{
    const RegistryOutcome outcome =
        askTypeRegistry({QStringLiteral("query"), QStringLiteral("filetype"), file});
    if (outcome.silent) return QString();
    const auto &reply = outcome.reply;
    // Some desktops add the character set: "text/plain; charset=us-ascii".
    if (reply && reply->code == 0 && !reply->text.isEmpty())
        return reply->text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
    return QMimeDatabase().mimeTypeForFile(file).name();
}

enum class TypeProgram { Named, None, CannotTell };

struct DesktopChoice {
    TypeProgram program = TypeProgram::CannotTell;
    QString entry; // the desktop entry, when named
};

// The program the desktop opens files of this type with, as a desktop entry's name.
DesktopChoice desktopChoiceFor(const QString &file)
{
    const QString type = desktopTypeOf(file);
    if (type.isEmpty()) return {};
    const auto reply = askTypeRegistry({QStringLiteral("query"), QStringLiteral("default"), type}).reply;
    if (!reply) return {};
    if (reply->code == 0 && !reply->text.isEmpty())
        return {TypeProgram::Named, reply->text.section(QLatin1Char('\n'), 0, 0).trimmed()};
    // Nothing found is said with success by the registry's own search, and as "failed" (4) by
    // desktops whose service it asks; any other failure leaves it untold.
    if (reply->text.isEmpty() && (reply->code == 0 || reply->code == 4)) return {TypeProgram::None, {}};
    return {};
}

int g_awaitingOpener = 0;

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

    bool openDocument(const QString &path, std::function<void()> notOpened) override
    {
        if (path.isEmpty() || !QFileInfo::exists(path)) return false;
        const QString file = QFileInfo(path).absoluteFilePath();
        const QUrl url = QUrl::fromLocalFile(file);
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) return QDesktopServices::openUrl(url);
        // A type the desktop has no program for is known before anything runs; when the desktop
        // cannot tell, the opener's own verdict decides.
        if (desktopChoiceFor(file).program == TypeProgram::None) return false;

        // The opener returns once it has handed the file over, or stays while the program runs:
        // its end, whenever it comes, is the verdict, and the caller does not wait for it.
        auto *process = new QProcess;
        process->setProgram(opener);
        process->setArguments({url.toString()});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, notOpened = std::move(notOpened)](int code, QProcess::ExitStatus status) {
                             --g_awaitingOpener;
                             process->deleteLater();
                             if ((status != QProcess::NormalExit || code != 0) && notOpened) notOpened();
                         });
        ++g_awaitingOpener;
        process->start();
        if (!process->waitForStarted()) {
            --g_awaitingOpener;
            process->disconnect();
            delete process;
            return false;
        }
        return true;
    }

    QString associatedProgram(const QString &document) override
    {
        const DesktopChoice choice = desktopChoiceFor(document);
        if (choice.program != TypeProgram::Named) return QString();
        const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, choice.entry);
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

int documentsAwaitingOpener()
{
    return g_awaitingOpener;
}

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
