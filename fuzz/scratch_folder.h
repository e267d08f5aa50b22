// Where a fuzz target keeps the files it writes for each input: a fresh folder in memory
// (/dev/shm) when the host has one, else in the temporary folder. On a disk, writing and
// truncating a file per input cost more than the reader's own work.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline constexpr const char* kMemoryFolder = "/dev/shm";

// A new folder named after `stem`, removed by the caller at exit.
inline std::filesystem::path makeScratchFolder(const std::string& stem) {
  std::error_code ec;
  const bool inMemory =
      std::filesystem::is_directory(kMemoryFolder, ec) && ::access(kMemoryFolder, W_OK) == 0;
  const std::filesystem::path base =
      inMemory ? std::filesystem::path(kMemoryFolder) : std::filesystem::temp_directory_path();
  std::string pattern = (base / (stem + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

}  // namespace fuzzing
