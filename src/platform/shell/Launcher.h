#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace shell
{

// Every start of another program, every document handed to the desktop and every check on a
// process the program started goes through one launcher, so that tests can replace it and see
// exactly what would have run. Programs always start from an argument list, never through a shell.
class Launcher
{
  public:
    virtual ~Launcher() = default;

    // Starts the program without waiting; the process id, or 0 when it could not start.
    virtual qint64 start(const QString &program, const QStringList &arguments,
                         const QString &workingFolder = QString()) = 0;
    // Hands a web or mail address to the desktop. Only http, https and mailto are accepted;
    // anything else is refused and false returned.
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens a local file or folder with the program the desktop has for its type. False at once
    // when nothing will open it: it is not there, the desktop names no program for its type, or
    // its opener cannot start. Otherwise the caller goes on while the opener works (it may take
    // its time, and on some desktops it stays until the program closes): true, and should the
    // opener end saying it failed, `notOpened` is called then, from the event loop.
    virtual bool openDocument(const QString &path, std::function<void()> notOpened = {}) = 0;
    // The program the desktop associates with the document; empty when there is none.
    virtual QString associatedProgram(const QString &document) = 0;
    // True only when a process with this id exists and runs the expected program.
    virtual bool isRunning(qint64 pid, const QString &program) = 0;
    // Brings the windows of a running process forward; false when the process is not the
    // expected program any more.
    virtual bool activate(qint64 pid, const QString &program) = 0;
};

// The launcher in use; the real one works with the desktop.
Launcher &launcher();
// Replaces the launcher (tests); nullptr restores the real one. Returns the previous one.
Launcher *setLauncher(Launcher *replacement);

// Documents the real launcher handed to the desktop's opener that has not given its verdict yet.
int documentsAwaitingOpener();

// The schemes the desktop opener may receive.
bool isSafeUrlScheme(const QUrl &url);

// Whether /proc shows a process with this id running this program (its executable or, for
// scripts, its first argument); exposed for the real launcher and its tests.
bool processRunsProgram(qint64 pid, const QString &program);

} // namespace shell
