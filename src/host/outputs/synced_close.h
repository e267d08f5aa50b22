// Closing a finished output so that it is on the disk, not only in the system's cache.
#pragma once
#include <cstdio>

namespace host {

// Flushes, syncs and closes; false when any of that failed. A file that cannot be synced
// (a pipe, /dev/null) is no failure: there is nothing of it to keep.
bool closeSynced(std::FILE* file);

}  // namespace host
