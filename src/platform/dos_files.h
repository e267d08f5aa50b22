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

  // Each raises the DOS error: 53 file missing, 76 folder missing, 75 access refused.
  int16_t openTextRead(const std::string& name);
  int16_t openTextWrite(const std::string& name);  // replaces; 70 or 75 when it cannot be written
  int16_t openRaw(const std::string& name);        // read and write; a missing file is created
  int32_t length(int16_t handle);
  int32_t read(int16_t handle, uint8_t* into, int32_t count);  // fewer at the end of the file
  void write(int16_t handle, const uint8_t* from, int32_t count);
  void close(int16_t handle);
  void closeAll();
  void remove(const std::string& name);

  // The host path of an existing file, or nothing; raises 76 for a missing folder.
  std::optional<std::filesystem::path> findExisting(const std::string& name) const;
  const std::filesystem::path& gameDir() const { return gameDir_; }
  size_t openCount() const { return open_.size(); }
  bool readOnly(const std::filesystem::path& path) const;

 private:
  struct Resolved {
    std::filesystem::path path;
    bool exists;
  };
  Resolved resolve(const std::string& name) const;
  int16_t add(std::FILE* file);
  std::FILE* fileOf(int16_t handle);

  std::filesystem::path gameDir_;
  std::map<int16_t, std::FILE*> open_;
};

}  // namespace platform
