// Byte buffers and the files of a game directory, named as the program names them
// (folders separated by a backslash).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace blimztool {

using Bytes = std::vector<uint8_t>;

void appendLe16(Bytes& out, uint16_t value);
uint16_t readLe16(const Bytes& in, size_t at);
void appendText(Bytes& out, const std::string& text);

// The host path of a DOS-style name ("graphics\buy.bin") inside a game directory.
std::filesystem::path hostPath(const std::filesystem::path& gameDir, const std::string& dosName);

// Writes the whole file, creating its folder; throws std::runtime_error on failure.
void writeGameFile(const std::filesystem::path& gameDir, const std::string& dosName,
                   const Bytes& bytes);
void writeHostFile(const std::filesystem::path& path, const Bytes& bytes);
// The existing file or folder of that name, letter case ignored as DOS does.
std::optional<std::filesystem::path> findGameFile(const std::filesystem::path& gameDir,
                                                  const std::string& dosName);
// The whole file, or nothing when it does not exist or cannot be read.
std::optional<Bytes> readGameFile(const std::filesystem::path& gameDir, const std::string& dosName);
std::optional<Bytes> readHostFile(const std::filesystem::path& path);

}  // namespace blimztool
