/*
 * Defines the process's write() and plays a full disk by counting down a budget of bytes. While
 * gAttivo is set, writes to files under the chosen folder draw on gStato.spazio under the mutex;
 * the rest, and the standard streams (descriptors 0 to 2), go straight to the real function. The
 * state is one global, so only one DiscoPieno can be in force at a time.
 */
#include "support/DiscoPieno.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{

struct Stato {
    std::mutex guardia;
    std::string cartella; // ends with "/"
    std::size_t spazio = 0;
    int rifiutate = 0;
};

Stato gStato;
std::atomic<bool> gAttivo{false};

using Write = ssize_t (*)(int, const void *, size_t);

Write scritturaVera()
{
    // RTLD_NEXT finds the definition that comes after this program's own; calling write by name
    // would come back to the replacement below.
    static const Write vera = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    return vera;
}

bool sottoCartella(int fd, const std::string &cartella)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char percorso[PATH_MAX];
    // readlink adds no closing zero, so the text is built from the length it returns.
    const ssize_t n = readlink(link, percorso, sizeof percorso - 1);
    if (n <= 0) return false;
    return std::string(percorso, std::size_t(n)).starts_with(cartella);
}

} // namespace

extern "C" ssize_t write(int fd, const void *buf, size_t count)
{
    if (gAttivo.load(std::memory_order_acquire) && fd > 2) {
        std::lock_guard lock(gStato.guardia);
        if (sottoCartella(fd, gStato.cartella)) {
            // With 10 bytes of room, a write of 8 passes and leaves 2; a write of 5 then counts as
            // refused, stores 2 and returns 2; the next one counts as refused again and fails with
            // ENOSPC.
            if (count > gStato.spazio) {
                ++gStato.rifiutate;
                // What a disk that had room for part of the bytes answers: those, then the error.
                if (gStato.spazio == 0) {
                    errno = ENOSPC;
                    return -1;
                }
                count = gStato.spazio;
            }
            const ssize_t scritti = scritturaVera()(fd, buf, count);
            if (scritti > 0) gStato.spazio -= std::size_t(scritti);
            return scritti;
        }
    }
    return scritturaVera()(fd, buf, count);
}

namespace testsupport
{

DiscoPieno::DiscoPieno(const QString &cartella, std::size_t spazio)
{
    std::lock_guard lock(gStato.guardia);
    // The links in /proc show resolved paths, so the folder is resolved too, and it must already
    // exist because canonicalFilePath is empty otherwise. The closing "/" keeps "/a/b" from
    // matching "/a/bc".
    gStato.cartella = QDir(QFileInfo(cartella).canonicalFilePath()).path().toStdString() + "/";
    gStato.spazio = spazio;
    gStato.rifiutate = 0;
    gAttivo.store(true, std::memory_order_release);
}

DiscoPieno::~DiscoPieno()
{
    gAttivo.store(false, std::memory_order_release);
}

int DiscoPieno::rifiutate() const
{
    std::lock_guard lock(gStato.guardia);
    return gStato.rifiutate;
}

} // namespace testsupport
