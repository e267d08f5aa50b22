// The game directory's lock: flock on the directory, opened close-on-exec.
#include "host/run/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "common/shown_text.h"

namespace host {
namespace {

// What DosFiles names a replacement of user.cfg while it is written: "." + the name in any
// letter case + "." + six letters or digits (mkstemp's).
constexpr std::string_view kReplacementPrefix = ".user.cfg.";
constexpr size_t kReplacementSuffix = 6;

bool isReplacementName(const std::string& name) {
  if (name.size() != kReplacementPrefix.size() + kReplacementSuffix) return false;
  for (size_t i = 0; i < kReplacementPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != kReplacementPrefix[i]) return false;
  for (size_t i = kReplacementPrefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Regular files of that name, made before `before`; links and anything else stay.
void removeLeftoverReplacements(const std::filesystem::path& gameDir, std::time_t before) {
  std::error_code ec;
  std::filesystem::directory_iterator it(gameDir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (!isReplacementName(path.filename().string())) continue;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < before)
      ::unlink(path.c_str());
  }
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> InstanceLock::take(const std::filesystem::path& gameDir) {
  fd_ = ::open(gameDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0)
    return "cannot open the game directory " + shownText(gameDir.string()) + ": " +
           std::strerror(errno);
  const std::time_t takenAt = std::time(nullptr);
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    removeLeftoverReplacements(gameDir, takenAt);
    return std::nullopt;
  }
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
