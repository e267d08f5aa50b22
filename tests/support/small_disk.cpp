// The tmpfs behind SmallDisk.
#include "support/small_disk.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <vector>

namespace testing_support {

// Mounts a tmpfs of a given size over a folder and detaches it in the destructor; fill uses up its
// space and folderNames lists a folder. Check mounted() before calling fill: without the mount the
// folder belongs to the ordinary disk, and fill would write there.
SmallDisk::SmallDisk(const std::filesystem::path& at, int64_t bytes) : at_(at) {
  std::filesystem::create_directories(at_);
  const std::string options = "size=" + std::to_string(bytes);
  mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

void SmallDisk::fill(const std::string& name, int64_t leftBytes) {
  struct statvfs fs {};
  if (::statvfs(at_.c_str(), &fs) != 0) return;
  const int64_t block = static_cast<int64_t>(fs.f_bsize);
  // Zero or less when no more than leftBytes are free; the file is then created empty.
  int64_t toWrite = static_cast<int64_t>(fs.f_bavail) * block - leftBytes;
  std::FILE* f = std::fopen((at_ / name).c_str(), "wb");
  if (!f) return;
  std::vector<char> chunk(static_cast<size_t>(block), 'f');
  while (toWrite > 0) {
    const size_t n = static_cast<size_t>(std::min(toWrite, block));
    // Flushing each chunk makes a full disk show up here, where the loop can stop.
    if (std::fwrite(chunk.data(), 1, n, f) != n || std::fflush(f) != 0) break;
    toWrite -= static_cast<int64_t>(n);
  }
  std::fclose(f);
}

std::set<std::string> folderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty set.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace testing_support
