// blimztool topng and frompng: pictures, frames and palettes survive the trip through an
// indexed PNG byte for byte; other PNGs are refused with the reason.
#include <gtest/gtest.h>

#include "host/outputs/screenshot.h"
#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

TEST(Png, PicturesFramesAndPalettesComeBackUnchanged) {
  TempDir work;
  // mkdemo needs a folder that does not exist yet, so the set goes into a new name below the
  // temporary folder.
  const auto demo = work.path() / "demo";
  testing_support::makeDemoSet(demo);
  struct Case {
    const char* picture;
    const char* palette;  // a file of the demo set, or "default"
  };
  const Case cases[] = {{"graphics/blimztit.bin", "graphics/blimztit.pal"},
                        {"graphics/menu.bin", "default"},
                        {"intro/intro007.zfr", "intro/intro.pl2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // The word default goes to the tool as it is, since it names no file. That case therefore has
    // nothing to compare the returned palette with, and the palette check below is left out for
    // it.
    const std::string palette =
        std::string(c.palette) == "default" ? "default" : (demo / c.palette).string();
    const auto png = work.path() / "picture.png", back = work.path() / "back.bin",
               backPalette = work.path() / "back.pal";
    auto run =
        testing_support::runTool({"topng", (demo / c.picture).string(), palette, png.string()});
    // frompng reads what topng wrote, so a failed step ends the test instead of adding follow-on
    // failures.
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    run = testing_support::runTool({"frompng", png.string(), back.string(), backPalette.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files.
    EXPECT_TRUE(readFile(back) == readFile(demo / c.picture));
    if (palette != "default") {
      EXPECT_TRUE(readFile(backPalette) == readFile(palette));
    }
  }
}

TEST(Png, FrompngRefusesAPngWithoutPalette) {
  TempDir work;
  // Two by two pixels of three bytes each make the 12 bytes: direct colours, no palette indices.
  host::Picture rgb{2, 2, std::vector<uint8_t>(12, 200)};
  ASSERT_TRUE(host::writePng((work.path() / "rgb.png").string(), rgb));
  const auto run = testing_support::runTool(
      {"frompng", (work.path() / "rgb.png").string(), (work.path() / "x.bin").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("indexed (palette) PNG"), std::string::npos) << run.output;
  // A refusal must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(work.path() / "x.bin"));
}

}  // namespace
