#pragma once
#include "platform/shell/Launcher.h"

#include <QMap>
#include <functional>
#include <vector>

namespace testsupport
{

// Installs itself as the launcher for its lifetime and records every request instead of running
// anything. Started programs get ids from nextPid upwards and count as running until ended.
class FakeLauncher : public shell::Launcher
{
  public:
    struct Call {
        QString kind;    // "start", "url", "document", "activate"
        QString program; // program path, address or document
        QStringList arguments;
        QString workingFolder;
        // A document's: what its caller does when the opener says, later, that nothing opened it.
        std::function<void()> notOpened;
    };

    FakeLauncher();
    ~FakeLauncher() override;

    qint64 start(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
    bool openUrl(const QUrl &url) override;
    bool openDocument(const QString &path, std::function<void()> notOpened) override;
    QString associatedProgram(const QString &document) override;
    bool isRunning(qint64 pid, const QString &program) override;
    bool activate(qint64 pid, const QString &program) override;

    // Test controls.
    void end(qint64 pid) { m_running.remove(pid); }
    void setRunning(qint64 pid, const QString &program) { m_running.insert(pid, program); }
    std::vector<Call> calls;
    qint64 nextPid = 1000;
    bool startFails = false;             // start returns 0
    bool documentFails = false;          // openDocument returns false (nothing for the type)
    QMap<QString, QString> associations; // file suffix (lower case, no dot) -> program

    std::vector<Call> callsOf(const QString &kind) const;

  private:
    shell::Launcher *m_previous = nullptr;
    QMap<qint64, QString> m_running;
};

} // namespace testsupport
