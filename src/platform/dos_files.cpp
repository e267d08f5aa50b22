// DOS file calls on the host file system.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <vector>

#include "common/error_code.h"

namespace platform {
namespace {

// DOS counts file lengths and positions in 32 signed bits: 2 GiB and more it cannot hold.
constexpr int64_t kFileBytesLimit = int64_t{1} << 31;
// How many symbolic links a replacement follows before it gives up.
constexpr int kMaxLinkSteps = 40;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> splitName(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// A name component that would leave its folder is no DOS name at all.
bool validComponent(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos &&
         part.find('\0') == std::string::npos;
}

// The file a name finally stands for, following symbolic links, so that a replacement goes
// over the link's target and the link stays.
std::filesystem::path linkTarget(std::filesystem::path path) {
  std::error_code ec;
  for (int step = 0; step < kMaxLinkSteps && std::filesystem::is_symlink(path, ec); ++step) {
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

// What stands at a path, following links; nothing when it cannot be told (a loop, a
// dangling link, no permission to look).
std::optional<struct stat> statusOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// Opens an existing regular file without ever blocking: a FIFO, a socket or a device in its
// place is refused before and after the open (the name may change in between), as is a
// file DOS cannot hold.
std::FILE* openRegular(const std::filesystem::path& path, bool writable) {
  const auto before = statusOf(path);
  if (!before || !S_ISREG(before->st_mode)) raiseError(kPathFileAccessError);
  const int fd =
      ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) raiseError(kPathFileAccessError);
  struct stat st {};
  std::FILE* f = nullptr;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= kFileBytesLimit ||
      !(f = ::fdopen(fd, writable ? "r+b" : "rb"))) {
    ::close(fd);
    raiseError(kPathFileAccessError);
  }
  return f;
}

// Creates a file that does not exist yet; never through a link, whose target may be anywhere.
std::FILE* createNew(const std::filesystem::path& path) {
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) raiseError(kPathFileAccessError);
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) {
    ::close(fd);
    raiseError(kPathFileAccessError);
  }
  return f;
}

// Closes a file; with `keep`, its bytes reach the disk first. False when any of that failed.
bool flushAndClose(std::FILE* file, bool keep) {
  bool ok = std::fflush(file) == 0 && !std::ferror(file);
  if (keep) ok = ::fsync(::fileno(file)) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

// The folder's entry for a renamed file reaches the disk as well.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

DosFiles::DosFiles(std::filesystem::path gameDir) : gameDir_(std::move(gameDir)) {}

DosFiles::~DosFiles() { closeAll(); }

DosFiles::Resolved DosFiles::resolve(const std::string& name) const {
  const auto parts = splitName(name);
  std::filesystem::path dir = gameDir_;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (!validComponent(parts[i])) raiseError(last ? kFileNotFound : kPathNotFound);
    const std::optional<std::filesystem::path> match = entryOf(dir, parts[i]);
    if (last) return match ? Resolved{*match, true} : Resolved{dir / parts[i], false};
    if (!match) raiseError(kPathNotFound);
    // A folder that cannot be told (a loop, a dangling link) is no plain absence.
    const auto st = statusOf(*match);
    if (!st) raiseError(kPathFileAccessError);
    if (!S_ISDIR(st->st_mode)) raiseError(kPathNotFound);
    dir = *match;
  }
  raiseError(kFileNotFound);
}

// The entry of a folder whose name matches without regard to case; a folder that cannot be
// read is refused.
std::optional<std::filesystem::path> DosFiles::entryOf(const std::filesystem::path& dir,
                                                       const std::string& part) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (sameIgnoringCase(it->path().filename().string(), part)) return it->path();
  }
  if (ec) raiseError(kPathFileAccessError);
  return std::nullopt;
}

bool DosFiles::readOnly(const std::filesystem::path& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int16_t DosFiles::add(OpenFile file) {
  int16_t handle = 1;
  while (open_.count(handle)) ++handle;
  open_[handle] = std::move(file);
  return handle;
}

DosFiles::OpenFile& DosFiles::openFileOf(int16_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) raiseError(kBadFileNumber);
  lastName_ = it->second.name;
  return it->second;
}

std::FILE* DosFiles::fileOf(int16_t handle) { return openFileOf(handle).file; }

// Closes the file; a replacement takes the old file's place only when every byte of it
// reached the disk, and its temporary file is gone either way.
bool DosFiles::finish(OpenFile& open) {
  // Only what was written needs to reach the disk; a file only read is just closed.
  const bool keep = !open.temporary.empty() || open.written;
  const bool written = flushAndClose(open.file, keep) && !open.failed;
  open.file = nullptr;
  if (open.temporary.empty()) return written;
  std::error_code ec;
  if (written && ::rename(open.temporary.c_str(), open.replaces.c_str()) == 0) {
    syncFolder(open.replaces.parent_path());
    return true;
  }
  std::filesystem::remove(open.temporary, ec);
  return false;
}

int16_t DosFiles::openTextRead(const std::string& name) {
  lastName_ = name;
  const Resolved r = resolve(name);
  if (!r.exists) raiseError(kFileNotFound);
  if (const auto st = statusOf(r.path); st && S_ISDIR(st->st_mode)) raiseError(kFileNotFound);
  return add({openRegular(r.path, false), name, {}, {}});
}

int16_t DosFiles::openTextWrite(const std::string& name) {
  lastName_ = name;
  const Resolved r = resolve(name);
  // Only a regular file is replaced; a link that leads nowhere or round in a loop, a folder,
  // a FIFO or a device stays as it is.
  const auto old = statusOf(r.path);
  if (r.exists && (!old || !S_ISREG(old->st_mode) || readOnly(r.path)))
    raiseError(kPathFileAccessError);
  const std::filesystem::path target = linkTarget(r.path);
  std::error_code ec;
  // The replacement keeps the old file's permissions; a new file gets the usual ones.
  mode_t mode = 0;
  if (old) {
    mode = old->st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) raiseError(errno == EACCES ? kPermissionDenied : kPathFileAccessError);
  std::FILE* f = nullptr;
  if (::fchmod(fd, mode) != 0 || !(f = ::fdopen(fd, "wb"))) {
    ::close(fd);
    std::filesystem::remove(temporary, ec);
    raiseError(kPathFileAccessError);
  }
  return add({f, name, target, temporary});
}

int16_t DosFiles::openRaw(const std::string& name) {
  lastName_ = name;
  const Resolved r = resolve(name);
  if (!r.exists) return add({createNew(r.path), name, {}, {}});
  const auto st = statusOf(r.path);
  if (st && S_ISDIR(st->st_mode)) raiseError(kPathFileAccessError);
  return add({openRegular(r.path, !readOnly(r.path)), name, {}, {}});
}

int32_t DosFiles::length(int16_t handle) {
  std::FILE* f = fileOf(handle);
  const long here = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  const long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return static_cast<int32_t>(end);
}

int32_t DosFiles::read(int16_t handle, uint8_t* into, int32_t count) {
  if (count <= 0) return 0;
  return static_cast<int32_t>(std::fread(into, 1, static_cast<size_t>(count), fileOf(handle)));
}

void DosFiles::write(int16_t handle, const uint8_t* from, int32_t count) {
  if (count <= 0) return;
  OpenFile& open = openFileOf(handle);
  open.written = true;
  std::FILE* f = open.file;
  std::fseek(f, 0, SEEK_CUR);  // a switch from reading to writing needs a positioning call
  // A file may not grow to a length DOS cannot hold.
  if (std::ftell(f) + int64_t{count} >= kFileBytesLimit ||
      std::fwrite(from, 1, static_cast<size_t>(count), f) != static_cast<size_t>(count)) {
    open.failed = true;
    raiseError(kPathFileAccessError);
  }
}

void DosFiles::close(int16_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return;
  lastName_ = it->second.name;
  OpenFile open = it->second;
  open_.erase(it);
  if (!finish(open)) raiseError(kPathFileAccessError);
}

bool DosFiles::closeAll() {
  bool all = true;
  for (auto& entry : open_) all = finish(entry.second) && all;
  open_.clear();
  return all;
}

void DosFiles::remove(const std::string& name) {
  lastName_ = name;
  const Resolved r = resolve(name);
  if (!r.exists) raiseError(kFileNotFound);
  if (const auto st = statusOf(r.path); st && S_ISDIR(st->st_mode))
    raiseError(kPathFileAccessError);
  if (readOnly(r.path)) raiseError(kPathFileAccessError);
  std::error_code ec;
  if (!std::filesystem::remove(r.path, ec)) raiseError(kPathFileAccessError);
}

std::optional<std::filesystem::path> DosFiles::findExisting(const std::string& name) const {
  const Resolved r = resolve(name);
  if (!r.exists) return std::nullopt;
  return r.path;
}

}  // namespace platform
