// Indexed pictures written as RGB PNG files, for people to look at.
#pragma once
#include <filesystem>

#include "blimztool/canvas.h"
#include "blimztool/game_formats.h"

namespace blimztool {

void writePng(const std::filesystem::path& path, const Canvas& picture, const Palette& palette);

}  // namespace blimztool
