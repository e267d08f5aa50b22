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

  // Takes the lock; the reason when another blimz holds it or it cannot be taken.
  std::optional<std::string> take(const std::filesystem::path& gameDir);

 private:
  int fd_ = -1;
};

}  // namespace host
