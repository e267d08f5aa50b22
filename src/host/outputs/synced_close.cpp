// The close of a finished capture: fflush, fsync, fclose.
#include "host/outputs/synced_close.h"

#include <unistd.h>

#include <cerrno>

namespace host {

bool closeSynced(std::FILE* file) {
  bool ok = std::fflush(file) == 0 && !std::ferror(file);
  if (::fsync(::fileno(file)) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
    ok = false;
  return std::fclose(file) == 0 && ok;
}

}  // namespace host
