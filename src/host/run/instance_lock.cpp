// The game directory's lock: flock on the directory, opened close-on-exec.
#include "host/run/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/shown_text.h"

namespace host {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> InstanceLock::take(const std::filesystem::path& gameDir) {
  fd_ = ::open(gameDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0)
    return "cannot open the game directory " + shownText(gameDir.string()) + ": " +
           std::strerror(errno);
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return std::nullopt;
  const int why = errno;
  ::close(fd_);
  fd_ = -1;
  if (why == EWOULDBLOCK)
    return "another blimz is running on the game directory " + shownText(gameDir.string()) +
           "; only one may use it at a time";
  return "cannot lock the game directory " + shownText(gameDir.string()) + ": " +
         std::strerror(why);
}

}  // namespace host
