/*
 * Answers launch requests from memory and logs them in calls for the test to look at. start ties
 * each new id to its program in m_running, which isRunning and activate consult afterwards.
 * Questions put to isRunning and associatedProgram are not logged.
 */
#include "support/FakeLauncher.h"

#include <QFileInfo>

namespace testsupport
{

FakeLauncher::FakeLauncher()
{
    m_previous = shell::setLauncher(this);
}

FakeLauncher::~FakeLauncher()
{
    shell::setLauncher(m_previous);
}

qint64 FakeLauncher::start(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    // Logged before the failure switch is looked at, so a failed start shows in calls too; it uses
    // up no id.
    calls.push_back({QStringLiteral("start"), program, arguments, workingFolder, {}});
    if (startFails) return 0;
    const qint64 pid = nextPid++;
    m_running.insert(pid, program);
    return pid;
}

bool FakeLauncher::openUrl(const QUrl &url)
{
    calls.push_back({QStringLiteral("url"), url.toString(), {}, {}, {}});
    return shell::isSafeUrlScheme(url);
}

bool FakeLauncher::openDocument(const QString &path, std::function<void()> notOpened)
{
    // The callback is only stored: a test plays the late failure by calling notOpened on the
    // logged call.
    calls.push_back({QStringLiteral("document"), path, {}, {}, std::move(notOpened)});
    return !documentFails && QFileInfo::exists(path);
}

QString FakeLauncher::associatedProgram(const QString &document)
{
    return associations.value(QFileInfo(document).suffix().toLower());
}

bool FakeLauncher::isRunning(qint64 pid, const QString &program)
{
    // Both must match: an id that now belongs to another program does not count as running.
    return m_running.contains(pid) && m_running.value(pid) == program;
}

bool FakeLauncher::activate(qint64 pid, const QString &program)
{
    calls.push_back({QStringLiteral("activate"), program, {QString::number(pid)}, {}, {}});
    return isRunning(pid, program);
}

std::vector<FakeLauncher::Call> FakeLauncher::callsOf(const QString &kind) const
{
    std::vector<Call> out;
    for (const Call &c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

} // namespace testsupport
