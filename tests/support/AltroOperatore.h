#pragma once
// Another operator (or another copy of the program) on the same files, as a process of its own:
// forked before this one opens anything (it inherits no open file), it opens its files at the first
// step it is sent, runs the steps one at a time, and tells how each ended. A step waits for a file
// this process holds no longer than the other operator's workspace allows (its busy timeout).
#include "platform/dao/Workspace.h"

#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace testsupport
{

class AltroOperatore
{
  public:
    // Opens the other operator's files on `ws` (in his process), or as the program does.
    using Apri = std::function<void(dao::Workspace &ws)>;
    // One step; a dao::Error or vb::Error it raises is its failure.
    using Passo = std::function<void(dao::Workspace &ws)>;

    AltroOperatore(Apri apri, std::vector<Passo> passi, int attesaMs = 5000);
    ~AltroOperatore();
    AltroOperatore(const AltroOperatore &) = delete;
    AltroOperatore &operator=(const AltroOperatore &) = delete;

    // Runs step `n` there and waits for it: empty when it succeeded, else the error's text.
    QString esegui(int n);
    // The same while this process's user sits between two actions: its event loop has gone idle,
    // which lets go of the files this process only read.
    QString eseguiInPausa(int n);

  private:
    pid_t m_pid = -1;
    int m_comandi = -1;
    int m_esiti = -1;
};

// A step that runs `sql` on the other operator's file of `ruolo`, in a transaction of its own.
AltroOperatore::Passo ScriveSql(dao::Role ruolo, const char *sql);

class Installazione;

// The other operator on `fx`'s installation, forked with the installation's files closed so that
// he inherits none; this process opens them again after.
std::unique_ptr<AltroOperatore> AltroOperatoreSu(Installazione &fx, std::vector<AltroOperatore::Passo> passi,
                                                 int attesaMs = 5000);

// The installation's files as another operator opens them: the book shared, a work file of his own,
// copied now from the installation's (before this process holds it open).
AltroOperatore::Apri FileDiUnAltroOperatore(const Installazione &fx);

} // namespace testsupport
