// The main menu through headless runs: the scroller, the label's wipe, draw and sweep, the
// keys, the choice of an entry and the scroller's failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/front_end_game.h"
#include "support/run_blimz.h"

using namespace testing_support;
using nlohmann::json;

namespace {

constexpr int kStripTop = 180;
constexpr int kMarkerColumn = 299;
constexpr int kLabelTop = 44;
constexpr int kLabelIdle = -320;

uint8_t pixel(const std::vector<uint8_t>& screen, int x, int y) {
  return screen.at(static_cast<size_t>(y * 320 + x));
}

// The characters a row of the scroller strip shows, read from the colours of the test font,
// with the flip of the marker (bit 1) undone. A run of at least 8 empty columns is a blank;
// the first and last tokens may be cut and are left out.
std::string scrollerText(const std::vector<uint8_t>& screen, int firstX, int lastX, bool flipped) {
  std::vector<std::string> tokens;
  int x = firstX;
  while (x <= lastX) {
    const uint8_t colour = pixel(screen, x, kStripTop + 8) ^ (flipped ? 2 : 0);
    int end = x;
    while (end + 1 <= lastX &&
           (pixel(screen, end + 1, kStripTop + 8) ^ (flipped ? 2 : 0)) == colour)
      ++end;
    const int run = end - x + 1;
    if (colour == 0) {
      tokens.push_back(std::string(static_cast<size_t>(run / 8), ' '));
    } else {
      char c = '?';
      for (char k = '!'; k <= 'Z'; ++k)
        if (glyphInkColour(k) == colour) c = k;
      tokens.push_back(std::string(1, c));
    }
    x = end + 1;
  }
  std::string text;
  for (size_t i = 1; i + 1 < tokens.size(); ++i) text += tokens[i];
  return text;
}

std::string repeated(const std::string& unit, size_t length) {
  std::string text;
  while (text.size() < length) text += unit;
  return text;
}

struct ScrollCase {
  const char* name;
  std::string file;
  std::string unit;  // the characters shown over and over
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class Scroller : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scroller, ShowsItsTextLeftOfTheMarkerFlippedAndRepeats) {
  TempDir game;
  writeFrontEndGame(game, GetParam().file);
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"}, "6000 end\n");
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const auto screen = videoMemory(run.dump);
  const std::string shown = scrollerText(screen, 16, kMarkerColumn, true);
  ASSERT_GE(shown.size(), 20u) << shown;
  EXPECT_NE(repeated(GetParam().unit, shown.size() * 2 + GetParam().unit.size()).find(shown),
            std::string::npos)
      << "shown: '" << shown << "'";
  // Right of the marker nothing is flipped yet, left of it everything is.
  for (int x = 16; x <= 318; ++x) {
    const uint8_t colour = pixel(screen, x, kStripTop + 8);
    const bool flippedColour = colour == 2 || colour == (glyphInkColour('A') ^ 2) ||
                               colour == (glyphInkColour('B') ^ 2) ||
                               colour == (glyphInkColour('Z') ^ 2);
    EXPECT_EQ(flippedColour, x <= kMarkerColumn) << "x " << x << " colour " << int(colour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Scroller,
    ::testing::Values(ScrollCase{"LettersBlankAndLineBreak", "AB Z\r\n", "AB Z"},
                      ScrollCase{"LastTwoBytesNeverShown", "ABZ\r\n", "ABZ"},
                      ScrollCase{"OneByte", "Z", "Z"}, ScrollCase{"TwoBytes", "AB", "A"},
                      ScrollCase{"ThreeBytes", "ABZ", "A"},
                      ScrollCase{"LowerCaseInTheLastTwoNeverReached", "ZAB\rq", "ZAB"},
                      ScrollCase{"LengthIsTheLow16Bits",
                                 std::string(65536 + 4, 'A').replace(0, 2, "BZ"), "BZ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scroller, EmptyFileShowsBlanks) {
  TempDir game;
  writeFrontEndGame(game, "");
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"}, "6000 end\n");
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const auto screen = videoMemory(run.dump);
  // Blank boxes, flipped left of the marker; column 319 is never drawn into.
  for (int y = kStripTop; y <= kStripTop + 16; ++y) {
    for (int x = 16; x <= kMarkerColumn; ++x) ASSERT_EQ(pixel(screen, x, y), 2) << x << "," << y;
    EXPECT_EQ(pixel(screen, 319, y), kTitleStripColour);
  }
}

struct FailureCase {
  const char* name;
  std::string file;
  int errorCode;        // 0: no failure
  int64_t runningAtMs;  // a dump here still shows the menu running (0: none)
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ScrollerFailure : public ::testing::TestWithParam<FailureCase> {};

// 200 narrow glyphs of 4 pixels take 800 frames, more than 11 seconds, before the bad one.
std::string after200(const std::string& tail) { return std::string(200, '!') + tail; }

TEST_P(ScrollerFailure, EndsThroughTheTrapWhenReached) {
  TempDir game, work;
  writeFrontEndGame(game, GetParam().file);
  const auto early = (work.path() / "early.json").string();
  std::string script;
  if (GetParam().runningAtMs > 0)
    script += std::to_string(GetParam().runningAtMs) + " dump " + early + "\n";
  const BlimzRun run = runBlimz(game.path(), {"--sb=off", "--max-seconds", "240"}, script);
  if (GetParam().errorCode == 0) {
    EXPECT_EQ(run.dump["ending"]["how"], "time-limit") << run.stderrText;
    EXPECT_LT(run.dump["mainMenu"]["scrollIndex"].get<int>(), 2000);  // wrapped once
  } else {
    EXPECT_EQ(run.dump["ending"]["how"], "trap") << run.stderrText;
    EXPECT_EQ(run.dump["ending"].value("errorCode", -1), GetParam().errorCode);
    EXPECT_EQ(run.exitStatus, 0);
  }
  if (GetParam().errorCode != 0 && GetParam().runningAtMs == 0) {
    EXPECT_LT(run.dump["machineTimeUs"].get<int64_t>(), 2000000);  // at set-up
  }
  if (GetParam().runningAtMs > 0) {
    const json dump = readDump(early);
    EXPECT_EQ(dump["ending"]["how"], "running");
    EXPECT_EQ(dump["screen"]["mode"], "Graphics320x200");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScrollerFailure,
    ::testing::Values(FailureCase{"LowerCaseLetter", after200("q!\r\n"), 9, 5000},
                      FailureCase{"LineBreakInside", after200("\r\n!!\r\n"), 9, 5000},
                      FailureCase{"Tab", after200("\t!\r\n"), 9, 5000},
                      FailureCase{"OpenBracketHasAnEmptyGlyph", after200("[!\r\n"), 5, 5000},
                      FailureCase{"Underscore", after200("_!\r\n"), 9, 5000},
                      FailureCase{"HighCharacter", after200("\xC4!\r\n"), 9, 5000},
                      FailureCase{"Over3002BytesWhenPosition3001IsReached", std::string(3003, '!'),
                                  5, 60000},
                      FailureCase{"Exactly3002BytesWraps", std::string(3002, '!'), 0, 0},
                      FailureCase{"NegativeCountAtSetUp", std::string(32768, '!'), 5, 0},
                      FailureCase{"LargestNegativeCountAtSetUp", std::string(65535, '!'), 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A run of the menu with a dump in the retrace wait of every refresh from firstMs on.
struct FrameRun {
  BlimzRun run;
  std::vector<json> frames;
  int labelState(size_t i) const { return frames.at(i)["mainMenu"]["labelState"].get<int>(); }
  int selectedItem(size_t i) const { return frames.at(i)["mainMenu"]["selectedItem"].get<int>(); }
  std::vector<uint8_t> screen(size_t i) const { return videoMemory(frames.at(i)); }
  // The first frame from `from` on whose label state is `state`.
  size_t firstWithLabelState(int state, size_t from = 0) const {
    for (size_t i = from; i < frames.size(); ++i)
      if (frames[i]["mainMenu"]["labelState"] == state) return i;
    return frames.size();
  }
};

FrameRun runWithFrameDumps(const std::string& script, int64_t firstMs, int count,
                           const std::vector<std::string>& extraArgs = {"--sb=off"}) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  std::string fullScript = script;
  const int64_t firstK = refreshAtOrAfter(firstMs * 1000);
  for (int i = 0; i < count; ++i)
    fullScript += std::to_string(midFrameMs(firstK + i)) + " dump " +
                  (work.path() / ("f" + std::to_string(i) + ".json")).string() + "\n";
  fullScript += std::to_string(midFrameMs(firstK + count) + 1) + " end\n";
  FrameRun result;
  result.run = runBlimz(game.path(), extraArgs, fullScript);
  for (int i = 0; i < count; ++i)
    result.frames.push_back(readDump((work.path() / ("f" + std::to_string(i) + ".json")).string()));
  return result;
}

int sweepFrames(int x) { return (320 - 2 * x + 2) / 3; }

TEST(MenuLabel, WipesIn64FramesDrawsInThe65thAndSweepsItsColumns) {
  const FrameRun r = runWithFrameDumps("1500 tap Down\n", 1450, 180);
  ASSERT_EQ(r.run.dump["ending"]["how"], "script-end") << r.run.stderrText;
  const size_t a = r.firstWithLabelState(320);
  ASSERT_LT(a, r.frames.size());
  ASSERT_GT(a, 0u);
  EXPECT_EQ(r.labelState(a - 1), kLabelIdle);
  EXPECT_EQ(r.selectedItem(a - 1), 0);
  for (int j = 1; j <= 64; ++j) {
    EXPECT_EQ(r.labelState(a + j), 320 - 5 * j) << "wipe frame " << j;
    EXPECT_EQ(r.selectedItem(a + j), 1);
  }
  const int x = centredXOf("GAME OPTIONS");
  EXPECT_EQ(r.labelState(a + 65), -x);
  const int n = sweepFrames(x);
  for (int i = 1; i < n; ++i)
    EXPECT_EQ(r.labelState(a + 65 + i), -x - 3 * i) << "sweep frame " << i;
  EXPECT_EQ(r.labelState(a + 65 + n), kLabelIdle);
  EXPECT_EQ(r.labelState(a + 65 + n + 1), kLabelIdle);

  // The second box covers columns 315..320 of rows 44..62; nothing left of it or below.
  const auto second = r.screen(a + 2);
  for (int y = kLabelTop; y <= 62; ++y)
    for (int c = 315; c <= 319; ++c) EXPECT_EQ(pixel(second, c, y), 0) << c << "," << y;
  EXPECT_NE(pixel(second, 314, 50), 0);
  EXPECT_EQ(pixel(second, 316, 63), kTitleLabelColour);
  // After the wipe only columns 0..4 keep the picture.
  const auto wiped = r.screen(a + 64);
  for (int y = kLabelTop; y <= 62; ++y) {
    for (int c = 0; c <= 4; ++c) EXPECT_EQ(pixel(wiped, c, y), kTitleLabelColour);
    for (int c = 5; c <= 319; ++c) ASSERT_EQ(pixel(wiped, c, y), 0) << c << "," << y;
  }
  // The label, then the same label with its columns x .. x + 3n - 1 flipped in rows 44..60.
  const auto drawn = r.screen(a + 65);
  EXPECT_EQ(pixel(drawn, x, 50), glyphInkColour('G'));
  const auto swept = r.screen(a + 65 + n);
  for (int y = kLabelTop; y <= 62; ++y)
    for (int c = x - 1; c <= x + 3 * n; ++c) {
      const bool flips = y <= kLabelTop + 16 && c >= x && c < x + 3 * n;
      ASSERT_EQ(pixel(swept, c, y), pixel(drawn, c, y) ^ (flips ? 2 : 0)) << c << "," << y;
    }
}

TEST(Scroller, MovesOnePixelLeftEachFrameAndFlipsColumn299) {
  const FrameRun r = runWithFrameDumps("", 3000, 12);
  ASSERT_EQ(r.run.dump["ending"]["how"], "script-end") << r.run.stderrText;
  int flipsSeen = 0;
  for (size_t i = 0; i + 1 < r.frames.size(); ++i) {
    const auto before = r.screen(i), after = r.screen(i + 1);
    // Unless a new character enters at x 300 first, column 300 arrives at 299 flipped.
    const bool noNewCharacter = r.frames[i]["mainMenu"]["pixelsLeft"].get<int>() > 0;
    flipsSeen += noNewCharacter;
    for (int y = kStripTop; y <= kStripTop + 16; ++y) {
      for (int x = 15; x <= 298; ++x)
        ASSERT_EQ(pixel(after, x, y), pixel(before, x + 1, y)) << i << ": " << x << "," << y;
      if (noNewCharacter) {
        EXPECT_EQ(pixel(after, kMarkerColumn, y), pixel(before, kMarkerColumn + 1, y) ^ 2)
            << i << ": " << y;
      }
      // Column 319 is copied from itself, so it never changes.
      EXPECT_EQ(pixel(after, 319, y), pixel(before, 319, y));
    }
  }
  EXPECT_GT(flipsSeen, 5);
}

TEST(MenuKeys, UpOnTheFirstEntryDoesNothing) {
  const FrameRun r = runWithFrameDumps("1500 tap Up 300\n", 1450, 40);
  for (size_t i = 0; i < r.frames.size(); ++i) {
    EXPECT_EQ(r.selectedItem(i), 0);
    EXPECT_EQ(r.labelState(i), kLabelIdle);
  }
}

TEST(MenuKeys, DownOnTheLastEntryAndEscThereDoNothing) {
  const FrameRun r =
      runWithFrameDumps("1500 tap Esc\n4000 tap Down 300\n4500 tap Esc 300\n", 3950, 70);
  for (size_t i = 0; i < r.frames.size(); ++i) {
    EXPECT_EQ(r.selectedItem(i), 5);
    EXPECT_EQ(r.labelState(i), kLabelIdle);
  }
}

TEST(MenuKeys, UpAndDownTogetherMoveUp) {
  const FrameRun r = runWithFrameDumps(
      "1500 tap Down\n4000 press Down\n4000 press Up\n4100 release Up\n4100 release Down\n", 3950,
      20);
  const size_t a = r.firstWithLabelState(320);
  ASSERT_LT(a, r.frames.size());
  EXPECT_EQ(r.selectedItem(a - 1), 1);
  EXPECT_EQ(r.selectedItem(a), 0);
  EXPECT_EQ(r.selectedItem(r.frames.size() - 1), 0);
}

TEST(MenuKeys, EscDuringAWipeJumpsToQuitAndRestartsTheWipe) {
  const FrameRun r = runWithFrameDumps("1500 tap Down\n1800 tap Esc\n", 1450, 120);
  const size_t a = r.firstWithLabelState(320);
  const size_t b = r.firstWithLabelState(320, a + 1);
  ASSERT_LT(b, r.frames.size());
  EXPECT_EQ(r.selectedItem(b - 1), 1);
  EXPECT_GT(r.labelState(b - 1), 0);
  EXPECT_LT(r.labelState(b - 1), 320);
  EXPECT_EQ(r.selectedItem(b), 5);
  EXPECT_EQ(r.labelState(b + 64), 0);
  EXPECT_EQ(r.labelState(b + 65), -centredXOf("QUIT..."));
}

TEST(MenuKeys, EscDuringTheSweepJumpsToQuit) {
  // The sweep of "GAME OPTIONS" starts 65 frames (about 930 ms) after the Down.
  const FrameRun r = runWithFrameDumps("1500 tap Down\n2500 tap Esc\n", 2400, 30);
  const size_t b = r.firstWithLabelState(320);
  ASSERT_LT(b, r.frames.size());
  ASSERT_GT(b, 0u);
  EXPECT_LT(r.labelState(b - 1), 0);
  EXPECT_GT(r.labelState(b - 1), kLabelIdle);
  EXPECT_EQ(r.selectedItem(b), 5);
}

TEST(MenuKeys, SpaceIsIgnoredUntilTheSweepEndsAndThenChooses) {
  // Down and Space in one frame: the Down moves, the Space held on chooses once at rest.
  const FrameRun r = runWithFrameDumps(
      "1500 tap Down\n4000 tap Down\n4000 press Space\n7000 release Space\n", 3950, 150);
  const size_t a = r.firstWithLabelState(320);
  ASSERT_LT(a, r.frames.size());
  EXPECT_EQ(r.selectedItem(a), 2);
  const int n = sweepFrames(centredXOf("RECORDING OPTIONS"));
  const size_t chosen = a + 65 + static_cast<size_t>(n);
  for (size_t i = a; i < chosen; ++i) {
    EXPECT_NE(r.labelState(i), kLabelIdle) << i - a;
    EXPECT_EQ(pixel(r.screen(i), 2, 50), kTitleLabelColour) << i - a;
  }
  // Set-up of the recording-options picture takes a few frames of its own.
  const auto picture = r.screen(chosen + 10);
  EXPECT_EQ(pixel(picture, 2, 50), kRecordingPictureColour);
  EXPECT_EQ(pixel(picture, 160, 100), kRecordingPictureColour);
  EXPECT_EQ(r.labelState(chosen + 10), kLabelIdle);
}

}  // namespace
