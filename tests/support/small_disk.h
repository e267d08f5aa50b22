// A small file system of its own (a tmpfs mounted over a folder) for tests of a full disk.
// Mounting needs root; where it is not allowed, mounted() is false and the test skips.
#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace testing_support {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, int64_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Fills the disk with one file so that no more than `leftBytes` stay free.
  void fill(const std::string& name, int64_t leftBytes = 0);

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// The names in a folder (not below it).
std::set<std::string> folderNames(const std::filesystem::path& folder);

}  // namespace testing_support
