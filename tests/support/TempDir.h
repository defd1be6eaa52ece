#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testsupport
{

// A temporary folder removed at the end of the test; path() has no trailing separator.
class TempDir
{
  public:
    // Where the folder is made. `AltriUtenti`: under a folder every user may cross, for the cases
    // that hand the folder to another user (a private TMPDIR, mode 0700, would stop him before it).
    // The folder itself is made with the owner's rights alone, as any other.
    enum class Portata { SoloQui, AltriUtenti };

    explicit TempDir(Portata portata = Portata::SoloQui);
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes a file with the given bytes (folders created) and returns its path.
    QString write(const QString &name, const QByteArray &content) const;

    // The first of the temporary folder, /tmp and /var/tmp that every user may cross down to and
    // this process may write in; the temporary folder when none is.
    static QString baseAttraversabile();

  private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
