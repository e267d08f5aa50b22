// Files with DOS semantics inside the game directory: backslash names matched without
// regard to letter case, the read-only attribute taken from the write permission bits.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path gameDir);
  ~DosFiles();

  // Each raises the DOS error: 53 file missing, 76 folder missing, 75 access refused. Only
  // regular files open: anything else in a file's place (a FIFO, a socket, a device, a link
  // that leads nowhere or round in a loop) is 75, and no open waits.
  int16_t openTextRead(const std::string& name);
  // Replaces the file whole or not at all: the text goes to a temporary file beside it, which
  // takes the file's place when it is closed. 70 or 75 when it cannot be written.
  int16_t openTextWrite(const std::string& name);
  int16_t openRaw(const std::string& name);  // read and write; a missing file is created
  int32_t length(int16_t handle);
  int32_t read(int16_t handle, uint8_t* into, int32_t count);  // fewer at the end of the file
  void write(int16_t handle, const uint8_t* from, int32_t count);
  // Raises 75 when a replacement cannot take the old file's place; the old file then stays.
  void close(int16_t handle);
  // Closes every file; false when a replacement failed (the old file stays).
  bool closeAll();
  void remove(const std::string& name);

  // The host path of an existing file, or nothing; raises 76 for a missing folder.
  std::optional<std::filesystem::path> findExisting(const std::string& name) const;
  const std::filesystem::path& gameDir() const { return gameDir_; }
  size_t openCount() const { return open_.size(); }
  bool readOnly(const std::filesystem::path& path) const;
  // The DOS name of the file most recently opened, read, written or closed.
  const std::string& lastFileName() const { return lastName_; }

 private:
  struct Resolved {
    std::filesystem::path path;
    bool exists;
  };
  Resolved resolve(const std::string& name) const;
  static std::optional<std::filesystem::path> entryOf(const std::filesystem::path& dir,
                                                      const std::string& part);
  struct OpenFile {
    std::FILE* file = nullptr;
    std::string name;                 // as the program gave it
    std::filesystem::path replaces;   // the file a replacement goes over; empty: in place
    std::filesystem::path temporary;  // where a replacement is written until it is closed
    bool failed = false;              // a write failed: the replacement is dropped
    bool written = false;             // bytes were written: they are synced at the close
  };
  int16_t add(OpenFile file);
  std::FILE* fileOf(int16_t handle);
  OpenFile& openFileOf(int16_t handle);
  static bool finish(OpenFile& file);

  std::filesystem::path gameDir_;
  std::map<int16_t, OpenFile> open_;
  std::string lastName_;
};

}  // namespace platform
