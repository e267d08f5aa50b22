// The parts of the demo data set, one writer per kind of data.
#pragma once
#include <filesystem>

#include "blimztool/canvas.h"
#include "blimztool/game_formats.h"

namespace blimztool {

// The colours the font sheet is drawn in (indices of the standard VGA palette) and the
// shadow below each glyph; the title palette keeps these entries and designs their
// bit-1 partners, which the main menu's marker column turns them into.
const std::vector<uint8_t>& fontRampColours();
constexpr uint8_t kFontShadowColour = 115;

void writeFontSheet(const std::filesystem::path& dir);
void writeTitleScreen(const std::filesystem::path& dir);
void writeOptionsScreen(const std::filesystem::path& dir);
void writeRecordingScreen(const std::filesystem::path& dir);
void writeIntroFrames(const std::filesystem::path& dir);
void writeInstruments(const std::filesystem::path& dir);
void writeSongs(const std::filesystem::path& dir);
void writeSamples(const std::filesystem::path& dir);
void writeTexts(const std::filesystem::path& dir);
void writePrograms(const std::filesystem::path& dir);

// A full-screen picture as the ImageFile the program loads into video memory.
Bytes pictureFile(const Canvas& picture);

}  // namespace blimztool
