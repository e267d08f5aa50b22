// Indexed PNG files: pictures with their 256-colour palette, written for people to look at
// and edit, and read back index for index.
#pragma once
#include <filesystem>

#include "blimztool/canvas.h"
#include "blimztool/game_formats.h"

namespace blimztool {

struct IndexedPicture {
  Canvas pixels{1, 1};
  Palette palette{};
};

void writePng(const std::filesystem::path& path, const Canvas& picture, const Palette& palette);
// An 8-bit palette PNG; throws std::runtime_error with the reason for anything else.
IndexedPicture readPng(const std::filesystem::path& path);

}  // namespace blimztool
