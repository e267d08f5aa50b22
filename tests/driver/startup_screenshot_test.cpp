// The start-up banner as the player sees it: a screenshot taken during the pause shows each
// shading group, black on red, with the share of black that its character promises.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "support/run_blimz.h"
#include "support/startup_files.h"

namespace {

using testing_support::runBlimz;
using testing_support::TempDir;
using testing_support::writeStartupFiles;

constexpr int kCellWidth = 9, kCellHeight = 16, kGroupCells = 6;

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

RgbImage readRgbPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return RgbImage{};
  out.width = static_cast<int>(image.width), out.height = static_cast<int>(image.height);
  return out;
}

struct Group {
  const char* name;
  int firstColumn;  // 1-based text column of the group's first cell
  double blackShare;
};

// A shade's share of its 8x16 glyph, over the 9-column cell: the shades leave the ninth column
// in the background, the full block (a line-drawing character) fills it.
constexpr double kOfCell = 8.0 / 9;
const Group kGroups[] = {{"left full blocks", 1, 1.0},
                         {"left dark shades", 7, 0.75 * kOfCell},
                         {"left medium shades", 13, 0.5 * kOfCell},
                         {"left light shades", 19, 0.25 * kOfCell},
                         {"right light shades", 55, 0.25 * kOfCell},
                         {"right medium shades", 61, 0.5 * kOfCell},
                         {"right dark shades", 67, 0.75 * kOfCell},
                         {"right full blocks", 73, 1.0}};

TEST(StartupScreenshot, BannerShadingGroupsShowTheirShareOfBlack) {
  TempDir game;
  writeStartupFiles(game);
  const std::string shot = (game.path() / "startup.png").string();
  const auto run = runBlimz(game.path(), {}, "1000 screenshot " + shot + "\n1100 end\n",
                            {{"BLASTER", "A220 I7 D1 T4"}});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const RgbImage image = readRgbPng(shot);
  ASSERT_EQ(image.width, 80 * kCellWidth);
  ASSERT_EQ(image.height, 25 * kCellHeight);
  for (const Group& group : kGroups) {
    int black = 0, red = 0, other = 0;
    const int left = (group.firstColumn - 1) * kCellWidth;
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = left; x < left + kGroupCells * kCellWidth; ++x) {
        const uint8_t* p = image.at(x, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
          ++black;
        } else if (p[0] == 170 && p[1] == 0 && p[2] == 0) {
          ++red;  // text colour 4, (42, 0, 0) on the DAC
        } else {
          ++other;
        }
      }
    }
    const double share = black / double(kGroupCells * kCellWidth * kCellHeight);
    EXPECT_EQ(other, 0) << group.name << ": only black and red";
    EXPECT_NEAR(share, group.blackShare, 0.02) << group.name << " (" << red << " red)";
  }
}

}  // namespace
