// The check verb's pieces: each checks one kind of file of a game directory against its
// format and the geometry the screens rely on, and adds what it finds in plain words.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "blimztool/bytes.h"
#include "blimztool/game_formats.h"

namespace blimztool {

class Findings {
 public:
  explicit Findings(std::filesystem::path gameDir) : gameDir_(std::move(gameDir)) {}
  const std::filesystem::path& gameDir() const { return gameDir_; }

  // One problem of a file: where in it (a byte, a row, a line) and what was expected.
  void problem(const std::string& file, const std::string& text);
  // The file's bytes, or nothing after noting that it is missing (and what that does) or
  // that it cannot be read (error 75); every file read counts as checked.
  std::optional<Bytes> read(const std::string& file, const std::string& whenMissing);
  // The same for a file whose absence is no problem by itself (one that cannot be read is).
  std::optional<Bytes> readIfPresent(const std::string& file);

  const std::vector<std::string>& problems() const { return problems_; }
  int filesChecked() const { return filesChecked_; }

 private:
  std::filesystem::path gameDir_;
  std::vector<std::string> problems_;
  int filesChecked_ = 0;
};

// A full-screen picture file's pixels (as loaded into video memory, the rest colour 0),
// or nothing after noting why it cannot be loaded.
std::optional<Bytes> checkedPicture(Findings& findings, const std::string& file);
// A palette file's 256 colours, or nothing after noting why it is unusable.
std::optional<Palette> checkedPalette(Findings& findings, const std::string& file);
inline uint8_t pixelOf(const Bytes& screen, int x, int y) {
  return screen[static_cast<size_t>(y * kScreenWidth + x)];
}

void checkTitleAndFont(Findings& findings);
void checkOptionsScreens(Findings& findings);
void checkIntro(Findings& findings);
void checkInstrumentsAndSongs(Findings& findings);
void checkSamples(Findings& findings);
void checkTexts(Findings& findings);
void checkUserConfig(Findings& findings);
void checkPrograms(Findings& findings);

// A text from a file as it can be shown in a message: bytes outside 32..126 as \xNN,
// long texts cut after 40 bytes.
std::string printable(const std::string& text);

// "abc" with the character code, for messages about single characters.
std::string describeCharacter(uint8_t c);

}  // namespace blimztool
