// Headless runs of the front end on the demo set: each screen shows the demo's data.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

// Runs the program headless on a fresh demo set with a script of timed keys, then compares the
// state dumps it leaves with the set's own files. DemoRun makes the set and recognises intro
// frames; DemoMenus adds the file that skips the intro and helpers for the menu screens. A script
// line is a machine time in milliseconds and an action, and its "end" line fixes the moment of the
// final dump. The constants place the intro picture inside its box, whose border lies one pixel
// outside it.
constexpr int kFrameX = 79, kFrameY = 49, kFrameWidth = 160, kFrameHeight = 100;

// The set lives in a subfolder of the temporary directory, so a test can put its dumps beside it
// without adding files to the set. Each test gets its own set and may change it.
class DemoRun : public testing::Test {
 protected:
  void SetUp() override { testing_support::makeDemoSet(demo()); }
  std::filesystem::path demo() const { return dir.path() / "demo"; }

  // The number of the intro frame shown in the frame box, 0 when it is none of them.
  int frameShown(const std::vector<uint8_t>& screen) const {
    // Tries intro001, intro002 and so on, and ends at the first match or the first number without
    // a file. If two frames were alike, the lower number would be returned.
    for (int frame = 1;; ++frame) {
      char name[32];
      std::snprintf(name, sizeof name, "intro/intro%03d.zfr", frame);
      if (!std::filesystem::exists(demo() / name)) return 0;
      const std::string file = readFile(demo() / name);
      // Turns false at the first differing pixel, which also stops both loops. The pixels start at
      // byte 11 of the file, after a 7-byte header and 4 bytes of size.
      bool same = true;
      for (int y = 0; y < kFrameHeight && same; ++y)
        for (int x = 0; x < kFrameWidth && same; ++x)
          same = screen[static_cast<size_t>((kFrameY + y) * 320 + kFrameX + x)] ==
                 static_cast<uint8_t>(file[static_cast<size_t>(11 + y * kFrameWidth + x)]);
      if (same) return frame;
    }
  }

 protected:
  TempDir dir;
};

TEST_F(DemoRun, IntroPlaysTheDemoFramesInOrderInItsPalette) {
  TempDir work;
  const auto early = work.path() / "early.json";
  // Two views of one run: the script writes the early dump at 3000 ms, and the final one comes
  // from the end at 3300 ms.
  const auto run =
      testing_support::runBlimz(demo(), {}, "3000 dump " + early.string() + "\n3300 end\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto first = nlohmann::json::parse(readFile(early));
  // Checked in both dumps, so the palette must be in place at the first and still unchanged at the
  // last.
  for (const auto* dump : {&first, &run.dump}) {
    EXPECT_EQ((*dump)["screen"]["mode"], "Graphics320x200");
    const std::string palette = readFile(demo() / "intro/intro.pl2");
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ((*dump)["palette"][i][c],
                  static_cast<uint8_t>(palette[static_cast<size_t>(3 * i + c)]))
            << i;
  }
  const auto screen = testing_support::videoMemory(run.dump);
  EXPECT_EQ(screen[48 * 320 + 78], 23);  // the frame box
  EXPECT_EQ(screen[149 * 320 + 239], 23);
  int captionPixels = 0;
  // Counts the caption's colour in the top 16 rows, which lie well above the box that starts at
  // row 48.
  for (int i = 0; i < 16 * 320; ++i) captionPixels += screen[static_cast<size_t>(i)] == 23;
  EXPECT_GT(captionPixels, 100);
  // 300 ms later the animation has moved on by a few frames.
  const int before = frameShown(testing_support::videoMemory(first)), after = frameShown(screen);
  // Zero means that no frame matched, and the distance below would then mean nothing.
  ASSERT_GT(before, 0);
  ASSERT_GT(after, 0);
  EXPECT_NE(before, after);
  // The distance is taken round a loop of 32, so a restart counts as forward: from 30 to 2 gives
  // 4. A step back from 5 to 3 gives 30 and fails. Adding 32 keeps the remainder from being
  // negative.
  EXPECT_LT((after - before + 32) % 32, 16);
}

// Splits at CR LF without keeping it. A final line end adds no empty line, so "A\r\nB\r\n" gives
// two lines, and a last line without one is still returned.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

TEST_F(DemoRun, StartUpReadsTheDemoSettingsAndTexts) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program starts.
  std::ofstream(demo() / "verify.tmp") << "skip";
  // The start-up screen shows during its five-second pause; by 6.5 s the main menu runs.
  const auto during = dir.path() / "during.json";
  const auto run =
      testing_support::runBlimz(demo(), {}, "3000 dump " + during.string() + "\n6500 end\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto shown = nlohmann::json::parse(readFile(during));
  // Only the start of the row is compared, up to the length of the expected text.
  EXPECT_EQ(testing_support::screenRow(shown, 3).substr(0, 41),
            "Checking for SoundBlaster (sound)...Done!");
  EXPECT_EQ(testing_support::screenRow(shown, 4).substr(0, 39),
            "Initialising SoundCard (music)... Done!");
  EXPECT_EQ(testing_support::screenRow(shown, 6).substr(0, 26), "Blimz Tobbles Initialised!");
  const auto errs = linesOf(readFile(demo() / "data/errs.txt"));
  // Must hold before the loop below, which indexes all 80 lines. The dumped texts count from 1 and
  // the lines from 0.
  ASSERT_EQ(errs.size(), 80u);
  for (int i = 1; i <= 80; ++i)
    EXPECT_EQ(run.dump["errorTexts"][i], errs[static_cast<size_t>(i - 1)]) << i;
  EXPECT_EQ(run.dump["menuItems"][0], "PLAY GAME");
  // user.cfg as the demo writes it, read back the way the reader takes it: lines 11 and 12
  // land in option10 and option11 the other way round.
  const auto cfg = linesOf(readFile(demo() / "user.cfg"));
  const auto& settings = run.dump["playerSettings"];
  EXPECT_EQ(settings["playerName"], cfg[0]);
  for (int option = 1; option <= 13; ++option) {
    const int line = option == 10 ? 11 : option == 11 ? 12 : option + 1;
    EXPECT_EQ(settings["option" + std::to_string(option)],
              std::stoi(cfg[static_cast<size_t>(line - 1)]))
        << option;
  }
}

// The menus, reached without the intro and, with no BLASTER, without the start-up pause.
class DemoMenus : public DemoRun {
 protected:
  // The base has to run first: the stream cannot create the file in a folder that does not exist
  // yet, and would fail without a word.
  void SetUp() override {
    DemoRun::SetUp();
    std::ofstream(demo() / "verify.tmp") << "skip";
  }
  testing_support::BlimzRun run(const std::string& script) {
    return testing_support::runBlimz(demo(), {}, script, {{"BLASTER", ""}});
  }
  // Whether the dumped screen shows the picture file's pixels in the rectangle.
  bool showsPicture(const nlohmann::json& dump, const std::string& picture, int x1, int y1, int x2,
                    int y2) {
    // Both corners belong to the rectangle. Screen and file have rows of 320 bytes, the file's
    // after a 7-byte header, so (x, y) is compared with the same place in the picture.
    const auto screen = testing_support::videoMemory(dump);
    const std::string file = readFile(demo() / picture);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (screen[static_cast<size_t>(y * 320 + x)] !=
            static_cast<uint8_t>(file[static_cast<size_t>(7 + y * 320 + x)]))
          return false;
    return true;
  }
};

TEST_F(DemoMenus, MainMenuShowsTheTitlePictureInItsPalette) {
  const auto menu = run("2500 end\n");
  ASSERT_EQ(menu.exitStatus, 0) << menu.stderrText;
  ASSERT_EQ(menu.dump["screen"]["mode"], "Graphics320x200");
  const std::string palette = readFile(demo() / "graphics/blimztit.pal");
  // Only the first of each entry's three components is compared.
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(menu.dump["palette"][i][0], static_cast<uint8_t>(palette[static_cast<size_t>(3 * i)]))
        << i;
  // Rows 64 to 177 lie between the label band above and the moving scroller strip, which starts at
  // row 180, so nothing drawn there later disturbs the comparison.
  EXPECT_TRUE(showsPicture(menu.dump, "graphics/blimztit.bin", 1, 64, 319, 177));
  // The label "PLAY GAME" stands in the band, swept into the flipped colours.
  const auto screen = testing_support::videoMemory(menu.dump);
  // Counts pixels that are neither colour 2 nor colour 0 within 120 by 17 pixels. The threshold
  // only shows that a label is there, not which one.
  int ink = 0;
  for (int y = 44; y <= 60; ++y)
    for (int x = 100; x < 220; ++x)
      ink += screen[static_cast<size_t>(y * 320 + x)] != 2 &&
             screen[static_cast<size_t>(y * 320 + x)] != 0;
  EXPECT_GT(ink, 200);
}

TEST_F(DemoMenus, OptionsScreenShowsItsPictureSlidersAndCursor) {
  const auto options = run("1500 tap Down\n3500 tap Space\n5000 end\n");
  ASSERT_EQ(options.exitStatus, 0) << options.stderrText;
  EXPECT_EQ(options.dump["palette"][0], nlohmann::json::array({0, 0, 12}));
  // The label columns and the cursor's rectangle are compared; columns 237 to 292 between them are
  // not.
  EXPECT_TRUE(showsPicture(options.dump, "graphics/menu.bin", 0, 0, 236, 199));
  EXPECT_TRUE(showsPicture(options.dump, "graphics/menu.bin", 293, 24, 319, 39));
}

TEST_F(DemoMenus, NameEntryThenPlayGameStartsTheStandIn) {
  // Three Downs lead from PLAY GAME to the name entry. After Enter no arrow key is needed: the
  // next Space already starts the game.
  const auto game =
      run("1500 tap Down\n3500 tap Down\n5500 tap Down\n7500 tap Space\n"
          "8500 type ACE\n9500 tap Enter\n11500 tap Space\n14000 end\n");
  EXPECT_EQ(game.exitStatus, 0) << game.stderrText;
  EXPECT_EQ(game.dump["ending"]["how"], "launch") << game.dump["ending"];
  // The typed name must have reached the disk. at() throws on an empty file instead of reading
  // past the end.
  EXPECT_EQ(linesOf(readFile(demo() / "user.cfg")).at(0), "ACE");
}

TEST_F(DemoMenus, QuitSaysGoodbye) {
  const auto quit = run("1500 tap Esc\n3500 tap Space\n5000 end\n");
  EXPECT_EQ(quit.exitStatus, 0) << quit.stderrText;
  // "exit" tells this ending from the "launch" of a started game.
  EXPECT_EQ(quit.dump["ending"]["how"], "exit");
  EXPECT_EQ(testing_support::screenRow(quit.dump, 1).substr(0, 18), "Until next time...");
}

}  // namespace
