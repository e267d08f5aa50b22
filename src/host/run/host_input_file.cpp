// Reading a host input file: an O_NONBLOCK open checked to be a regular file, its length
// bounded before and while it is read, in blocks split into lines.
#include "host/run/host_input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace host {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}

using Kind = InputFileProblem::Kind;

InputFileProblem problem(std::string reason) { return {Kind::Unusable, std::move(reason)}; }
InputFileProblem badLine(std::string reason) { return {Kind::BadLine, std::move(reason)}; }

std::string tooLarge(int64_t bytes) {
  return "is over 1 MiB (" + std::to_string(bytes) + " bytes)";
}

// Blocks of the open file split into lines; the bound also holds for a file that grows.
std::optional<InputFileProblem> readLines(int fd, const LineReader& onLine) {
  std::vector<char> block(kBlockBytes);
  std::string line;
  int64_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return problem(std::string("cannot be read: ") + std::strerror(errno));
    if (got == 0) break;
    total += got;
    if (total > kHostInputFileBytes) return problem(tooLarge(total));
    for (ssize_t i = 0; i < got; ++i) {
      if (block[static_cast<size_t>(i)] != '\n') {
        line += block[static_cast<size_t>(i)];
        continue;
      }
      if (auto why = onLine(line)) return badLine(*why);
      line.clear();
    }
  }
  if (!line.empty())
    if (auto why = onLine(line)) return badLine(*why);
  return std::nullopt;
}

// /dev/null, the usual name for "no settings": read as an empty file, never opened.
bool isNullDevice(const struct stat& st) {
  struct stat null {};
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

}  // namespace

std::optional<InputFileProblem> readHostInputFile(const std::filesystem::path& path,
                                                  const LineReader& onLine) {
  // Looked at before the open, so that a device is never opened at all.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return InputFileProblem{Kind::Missing, "does not exist"};
    return problem(std::string("cannot be read: ") + std::strerror(errno));
  }
  if (isNullDevice(st)) return std::nullopt;
  if (!S_ISREG(st.st_mode))
    return problem(std::string("is ") + kindOf(st.st_mode) + ", not a regular file");
  if (st.st_size > kHostInputFileBytes) return problem(tooLarge(st.st_size));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return problem(std::string("cannot be read: ") + std::strerror(errno));
  std::optional<InputFileProblem> result;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    result = problem("is no regular file");
  else
    result = readLines(fd, onLine);
  ::close(fd);
  return result;
}

}  // namespace host
