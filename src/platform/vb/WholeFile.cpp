/*
 * Writes a file through a QSaveFile in the order open, write, commit, and remembers the first
 * failure in m_error. Once that text is set, write() and commit() refuse to go on.
 * writeWholeFile() runs the whole sequence for bytes already in memory.
 */
#include "platform/vb/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vb
{

WholeFile::WholeFile(const QString &path) : m_file(path) {}

bool WholeFile::fail()
{
    // A reason set by the caller, such as the text from errno, is kept. Cancelling makes a later
    // commit discard the temporary file.
    if (m_error.isEmpty()) m_error = m_file.errorString();
    m_file.cancelWriting();
    return false;
}

bool WholeFile::open(bool directFallback)
{
    m_file.setDirectWriteFallback(directFallback);
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool WholeFile::write(const QByteArray &bytes)
{
    if (!m_error.isEmpty()) return false;
    if (m_file.write(bytes) != bytes.size()) return fail();
    return true;
}

bool WholeFile::commit()
{
    if (!m_error.isEmpty() || !m_file.isOpen()) {
        if (m_error.isEmpty()) m_error = m_file.errorString();
        return false;
    }
    // A device writer (QPdfWriter) does not look at what write() answered.
    if (m_file.error() != QFileDevice::NoError) return fail();
    if (!m_file.flush()) return fail();
    // Some file systems only find out at the sync that the blocks are not there.
    const int fd = m_file.handle();
    // EINVAL means that this kind of descriptor cannot be synced, so it does not count as a
    // failure.
    if (fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return fail();
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFile file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}

} // namespace vb
