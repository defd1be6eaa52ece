#pragma once
// How a long run shares the files with other programs: the wait for a held file, and the read
// locks of every file taken at once.
#include "platform/dao/Workspace.h"

namespace dao
{

// Milliseconds a statement of the workspace waits for a file another program holds.
int busyTimeout(const Workspace &ws);

// Takes, within the open transaction or read scope, the read lock of every open file at once, in
// the order the files were opened: the order in which every program's commit takes its write
// locks. The reads that follow then never wait for one file while holding another, which could
// leave this program and a committing one each waiting for the other until one is refused.
// Raises Locked when a file stays held past the busy timeout; with neither a transaction nor a
// read scope open it holds nothing afterwards.
void lockFilesForReading(const Workspace &ws);

} // namespace dao
