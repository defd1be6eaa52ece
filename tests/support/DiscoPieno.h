#pragma once
// A full disk under one folder, for the writers' tests. While one of these lives, writes to files
// under the folder fail with "no space left on device" once `spazio` bytes were written there in
// all; other files are written as always. It takes the place of the C library's write() in the
// test program (the program's own calls and Qt's reach it), so no folder needs mounting.
#include <QString>
#include <cstddef>

namespace testsupport
{

class DiscoPieno
{
  public:
    explicit DiscoPieno(const QString &cartella, std::size_t spazio = 0);
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;

    // Writes refused so far.
    int rifiutate() const;
};

} // namespace testsupport
