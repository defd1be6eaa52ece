#pragma once
// The one way a file is replaced whole: written under a temporary name beside it and renamed over
// it only when every byte reached the disk. A full disk or a failing device leaves the old file as
// it was and gives the system's reason. (QSaveFile alone renames even when the last buffered bytes
// could not be written, leaving an empty or cut file behind a reported success.)
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace vb
{

class WholeFile
{
  public:
    explicit WholeFile(const QString &path);
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // `directFallback`: where the folder lets no new file be made beside it, the file is written
    // in place (then a failure can leave it cut: only for files that must be writable anyway).
    bool open(bool directFallback = false);
    bool write(const QByteArray &bytes);
    // For writers that stream into a device of their own (a PDF); commit() checks what they wrote.
    QIODevice &device() { return m_file; }
    // Flushes, syncs and renames; false, with the old file kept, when any step or any earlier
    // write failed. Nothing is left under the temporary name.
    bool commit();
    // The system's reason of the first failure.
    QString errorString() const { return m_error; }

  private:
    bool fail();
    QSaveFile m_file;
    QString m_error;
};

// The bytes as the file's whole content; false with the reason in `error` when it could not be
// written (the old file is kept).
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace vb
