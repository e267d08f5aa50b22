// One blimz per game directory: a lock on the directory itself, so that it needs no file in
// it, holds however the directory's path is written, dies with the process and is not handed
// on to a game started in its place.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace host {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock; the reason when another blimz holds it or it cannot be taken. Once it
  // is held, the replacements of user.cfg that an earlier run left half made (killed while
  // it wrote one) are removed: nobody else can be writing one now.
  std::optional<std::string> take(const std::filesystem::path& gameDir);

 private:
  int fd_ = -1;
};

}  // namespace host
