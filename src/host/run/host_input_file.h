// The host's own input files, configuration files and input scripts: regular files of at
// most 1 MiB, read line by line, never waited on.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {

constexpr int64_t kHostInputFileBytes = int64_t{1} << 20;

// What reading a host input file found wrong, or nothing.
struct InputFileProblem {
  // Missing: no file by that name (a dangling link counts as none); Unusable: the file
  // itself ("is a FIFO, not a regular file", "is over 1 MiB (N bytes)"); BadLine: what the
  // line reader said.
  enum class Kind { Missing, Unusable, BadLine };
  Kind kind = Kind::Unusable;
  std::string reason;
};

// Calls `onLine` with each line, without its line feed; a reason `onLine` returns stops the
// reading and is returned as it is. A file that is missing, not a regular file, over
// kHostInputFileBytes or unreadable gives its problem before any line is taken; /dev/null
// reads as an empty file.
using LineReader = std::function<std::optional<std::string>(const std::string& line)>;
std::optional<InputFileProblem> readHostInputFile(const std::filesystem::path& path,
                                                  const LineReader& onLine);

}  // namespace host
