#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testsupport
{

// A temporary folder removed at the end of the test; path() has no trailing separator.
class TempDir
{
  public:
    TempDir() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes a file with the given bytes (folders created) and returns its path.
    QString write(const QString &name, const QByteArray &content) const;

  private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
