// Byte helpers and game-directory file access for the tools.
#include "blimztool/bytes.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/little_endian.h"

namespace blimztool {

// Builds and reads byte buffers, and maps backslash-separated names to files under a game
// directory. Writing and reading treat names differently: writeGameFile takes the name as spelt
// through hostPath, while readGameFile goes through findGameFile, which looks at what is on disk
// and accepts another letter case. Failed writes throw; failed reads give an empty optional, so
// callers can tell a missing file from an empty one.
void appendLe16(Bytes& out, uint16_t value) {
  out.resize(out.size() + 2);
  putLittleEndian(&out[out.size() - 2], value, 2);
}

// The last valid offset is size() - 2; a buffer under two bytes has none.
uint16_t readLe16(const Bytes& in, size_t at) {
  if (at + 2 > in.size()) throw std::out_of_range("readLe16 past the end");
  return static_cast<uint16_t>(littleEndianAt(&in[at], 2));
}

void appendText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// "sound\hbeat.ztk" becomes gameDir / "sound" / "hbeat.ztk". Nothing is looked up, so the path
// need not exist.
std::filesystem::path hostPath(const std::filesystem::path& gameDir, const std::string& dosName) {
  std::filesystem::path path = gameDir;
  std::string part;
  for (char c : dosName) {
    if (c == '\\') {
      path /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  return path / part;
}

void writeGameFile(const std::filesystem::path& gameDir, const std::string& dosName,
                   const Bytes& bytes) {
  const std::filesystem::path path = hostPath(gameDir, dosName);
  // Folders already there are left as they are.
  std::filesystem::create_directories(path.parent_path());
  writeHostFile(path, bytes);
}

void writeHostFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open sets the stream's fail state as well, and write then does nothing, so this one
  // test covers both.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::optional<Bytes> readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

bool sameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 may have; hence the
    // casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// DOS names do not care about letter case; the host file system may.
std::optional<std::filesystem::path> matchEntry(const std::filesystem::path& dir,
                                                const std::string& name) {
  // The exact spelling wins over a match by letters alone. With the error code, a folder that
  // cannot be opened gives an empty listing instead of an exception, and so no match.
  std::error_code error;
  if (std::filesystem::exists(dir / name, error)) return dir / name;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (sameLetters(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

}  // namespace

// Resolves one folder at a time, since each level may be spelt differently on disk:
// "SOUND\Hbeat.ztk" finds sound first, then hbeat.ztk inside it. The first part without a match
// ends the search.
std::optional<std::filesystem::path> findGameFile(const std::filesystem::path& gameDir,
                                                  const std::string& dosName) {
  std::filesystem::path path = gameDir;
  size_t start = 0;
  while (true) {
    const size_t end = dosName.find('\\', start);
    const std::string part = dosName.substr(start, end == std::string::npos ? end : end - start);
    const auto found = matchEntry(path, part);
    if (!found) return std::nullopt;
    path = *found;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return path;
}

std::optional<Bytes> readGameFile(const std::filesystem::path& gameDir,
                                  const std::string& dosName) {
  const auto path = findGameFile(gameDir, dosName);
  // findGameFile also accepts folders, which have no bytes to read.
  if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
  return readHostFile(*path);
}

}  // namespace blimztool
