// The options screen, frame by frame: a probe at every retrace start reads the sliders and
// the cursor off the screen, sees whether they were drawn since the last retrace, and sets
// key states at given frames.
#include "screens/game_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "keyboard/keyboard_module.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "settings/player_settings.h"
#include "support/image_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

constexpr int kNoKey = 128;
constexpr int kEsc = 1, kUp = 72, kLeft = 75, kRight = 77, kDown = 80;

// The fixture picture: a filled and an empty slider column where the screen captures them,
// and a cursor whose row 8 holds one marker pixel. Nothing else uses these colours.
constexpr uint8_t kFilled = 9, kEmpty = 3, kCursorInk = 14, kMarker = 200, kSentinel = 77;
constexpr int kMarkerX = 300, kMarkerRow = 8;
constexpr int kSliderX = 239, kColumns = 52;

int sliderY(int row) { return 10 * row + 31; }

std::string menuPicture() {
  Sheet sheet;
  sheet.fillRect(239, 31, 1, 5, kFilled);
  sheet.fillRect(239, 41, 1, 5, kEmpty);
  // Rows 0 and 15 of the cursor stay 0, so that a cursor moved by one pixel leaves no trail.
  sheet.fillRect(293, 25, 27, 14, kCursorInk);
  sheet.set(kMarkerX, 24 + kMarkerRow, kMarker);
  return sheet.imageFile();
}

const std::string kSong =
    std::string("This is Zonkotrack!") + std::string(2, '\0') + std::string(2, '\0');

struct Frame {
  int cursorY = -1;
  bool cursorDrawn = false;  // since the previous retrace
  int position = -99;        // of the watched row: filled columns - 1, -1 for none
  bool sliderDrawn = false;
};

// At each retrace start: reads what the last frame drew, leaves sentinels that the next
// drawing overwrites, and applies the key changes due at this frame. Frame 0 is the first
// retrace after the first cursor was drawn.
class FrameProbe : public platform::HostLink {
 public:
  explicit FrameProbe(int watchedRow) : row_(watchedRow) {}

  void at(int frame, int key, int16_t value) { keys_.emplace(frame, std::make_pair(key, value)); }
  void retraceStarted() override {
    if (currentScreenMode() != ScreenMode::Graphics320x200) return;
    if (!started_) {
      // Each frame clears the no-key entry: once it reads 0 again, the frame loop runs and
      // its first frame is waiting for this retrace.
      started_ = armed_ && keyTable[kNoKey] == 0;
      armed_ = true;
      keyTable[kNoKey] = 1;
      if (started_) leaveSentinels(findCursor());
      return;
    }
    Frame f;
    f.cursorY = findCursor();
    f.cursorDrawn = pixel(kMarkerX, f.cursorY + kMarkerRow) == kMarker;
    f.sliderDrawn = pixel(kSliderX + kColumns - 1, sliderY(row_)) != kSentinel;
    f.position = sliderPosition();
    const int index = static_cast<int>(frames.size());
    frames.push_back(f);
    leaveSentinels(f.cursorY);
    for (auto [k, end] = keys_.equal_range(index); k != end; ++k)
      keyTable[k->second.first] = k->second.second;
  }

  std::vector<Frame> frames;

  // Puts back what the last sentinels covered, where nothing has drawn over them since.
  void removeSentinels() {
    for (auto [place, colour] : covered_)
      if (pixel(place.first, place.second) == kSentinel) pixel(place.first, place.second) = colour;
    covered_.clear();
  }

 private:
  void leaveSentinels(int cursorY) {
    for (auto [x, y] : {std::pair{kSliderX + kColumns - 1, sliderY(row_)},
                        std::pair{kMarkerX, cursorY + kMarkerRow}}) {
      if (pixel(x, y) != kSentinel) covered_[{x, y}] = pixel(x, y);
      pixel(x, y) = kSentinel;
    }
  }
  static uint8_t& pixel(int x, int y) {
    return vgaAdapter().videoMemory[static_cast<size_t>(y * 320 + x)];
  }
  static int findCursor() {
    for (int y = 0; y < 200; ++y)
      if (pixel(kMarkerX, y) == kMarker || pixel(kMarkerX, y) == kSentinel) return y - kMarkerRow;
    ADD_FAILURE() << "no cursor on the screen";
    return 0;
  }
  int sliderPosition() const {
    int filled = 0;
    while (filled < kColumns && pixel(kSliderX + filled, sliderY(row_)) == kFilled) ++filled;
    return filled - 1;
  }

  int row_;
  bool armed_ = false, started_ = false;
  std::multimap<int, std::pair<int, int16_t>> keys_;
  std::map<std::pair<int, int>, uint8_t> covered_;
};

class GameOptionsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    dir.write("graphics/menu.bin", menuPicture());
    dir.write("sound/opt-x.ztk", kSong);
  }
  // Runs the screen with the probe watching `row`; Esc is pressed at frame `escAt`.
  FrameProbe& run(int row, int escAt, const std::function<void(FrameProbe&)>& keys = {}) {
    probe = std::make_unique<FrameProbe>(row);
    if (keys) keys(*probe);
    probe->at(escAt, kEsc, 1);
    platform::machine().setHostLink(probe.get());
    runOptionsScreen();
    platform::machine().setHostLink(nullptr);
    probe->removeSentinels();
    return *probe;
  }
  static int pixelAt(int x, int y) {
    return vgaAdapter().videoMemory[static_cast<size_t>(y * 320 + x)];
  }
  // The slider of a row as drawn: 'F' filled, 'E' empty, '.' anything else.
  static std::string sliderColumns(int row) {
    std::string s;
    for (int i = 0; i < kColumns; ++i) {
      const int c = pixelAt(kSliderX + i, sliderY(row));
      s += c == kFilled ? 'F' : c == kEmpty ? 'E' : c == kSentinel ? 'S' : '.';
    }
    return s;
  }
  static std::string expectedColumns(int position) {
    std::string s;
    for (int i = 0; i < kColumns; ++i) s += i <= position ? 'F' : 'E';
    return s;
  }

  std::unique_ptr<FrameProbe> probe;
};

struct Scale {
  int row;
  int16_t PlayerSettings::*option;
  int16_t value;
  int position;
  int16_t exitValue;
};

// Every row with an option, with values inside and outside its range.
const Scale kScales[] = {
    {0, &PlayerSettings::option1, 3, 30, 3},     {0, &PlayerSettings::option1, 5, 50, 5},
    {1, &PlayerSettings::option2, 1, 50, 1},     {2, &PlayerSettings::option3, 0, 0, 0},
    {3, &PlayerSettings::option4, 7, 35, 7},     {3, &PlayerSettings::option4, 10, 50, 10},
    {6, &PlayerSettings::option5, 1, 50, 1},     {7, &PlayerSettings::option6, 1, 50, 1},
    {8, &PlayerSettings::option7, 1, 50, 1},     {9, &PlayerSettings::option8, 100, 6, 96},
    {9, &PlayerSettings::option8, 800, 50, 800}, {9, &PlayerSettings::option8, 15, 0, 0},
    {10, &PlayerSettings::option9, 33, 33, 33},  {11, &PlayerSettings::option10, 1, 50, 1},
    {12, &PlayerSettings::option11, 1, 50, 1},   {13, &PlayerSettings::option12, 2, 50, 2},
    {13, &PlayerSettings::option12, 1, 25, 1},   {16, &PlayerSettings::option13, 1, 50, 1},
    {16, &PlayerSettings::option13, 0, 0, 0},    {1, &PlayerSettings::option2, -1, -50, -1},
    {10, &PlayerSettings::option9, 80, 80, 80},  {0, &PlayerSettings::option1, -24, -240, -24},
};

TEST_F(GameOptionsTest, EachRowShowsItsValueOnItsScaleAndTurnsItBackAtExit) {
  for (const Scale& s : kScales) {
    SCOPED_TRACE("row " + std::to_string(s.row) + " value " + std::to_string(s.value));
    makeMachine({});
    playerSettings = PlayerSettings{};
    playerSettings.option1 = 1;  // no free start cash in the way
    playerSettings.*s.option = s.value;
    run(s.row, 0);
    if (s.position >= 0) {
      EXPECT_EQ(sliderColumns(s.row), expectedColumns(s.position));
    } else {
      // A negative position draws empty columns from x = 240 + position on; the rest of
      // the track keeps the picture.
      EXPECT_EQ(pixelAt(240 + s.position, sliderY(s.row)), kEmpty);
      if (240 + s.position > 0) {
        EXPECT_NE(pixelAt(239 + s.position, sliderY(s.row)), kEmpty);
      }
    }
    EXPECT_EQ(playerSettings.*s.option, s.exitValue);
  }
}

TEST_F(GameOptionsTest, EntryShowsThePictureInTheDefaultPaletteWithEntry0DarkBlue) {
  run(0, 0);
  EXPECT_EQ(currentScreenMode(), ScreenMode::Graphics320x200);
  const auto dac = vgaAdapter().dac;
  EXPECT_EQ(dac[0], (std::array<uint8_t, 3>{0, 0, 12}));
  restoreDefaultPalette();
  const auto defaults = vgaAdapter().dac;
  for (int i = 1; i < 256; ++i) EXPECT_EQ(dac[i], defaults[i]) << i;
  // Rows without an option keep the picture where a slider would be.
  for (int row : {4, 5, 14, 15}) EXPECT_EQ(sliderColumns(row), std::string(kColumns, '.')) << row;
}

// The cursor rows the probe saw, one per frame, with runs of equal rows collapsed.
std::vector<int> restingRows(const std::vector<Frame>& frames) {
  std::vector<int> rows;
  for (const Frame& f : frames)
    if ((f.cursorY - 24) % 10 == 0 && (rows.empty() || rows.back() != (f.cursorY - 24) / 10))
      rows.push_back((f.cursorY - 24) / 10);
  return rows;
}

TEST_F(GameOptionsTest, ShortPressMovesExactlyOneRowAtOnePixelAFrame) {
  const auto& probe = run(0, 30, [](FrameProbe& p) {
    p.at(2, kDown, 1);
    p.at(3, kDown, 0);
  });
  std::vector<int> ys;
  for (const Frame& f : probe.frames) ys.push_back(f.cursorY);
  std::vector<int> expected(probe.frames.size(), 34);
  for (int i = 0; i <= 3; ++i) expected[static_cast<size_t>(i)] = 24;
  for (int i = 4; i < 14; ++i) expected[static_cast<size_t>(i)] = 24 + (i - 3);
  EXPECT_EQ(ys, expected);
  for (const Frame& f : probe.frames) EXPECT_TRUE(f.cursorDrawn);
}

TEST_F(GameOptionsTest, HeldKeysKeepMovingAndStopAtTheEnds) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> held;  // key, from frame (held to the end)
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"up at row 0", {{kUp, 1}}, {0}},
      {"down to row 16 and on",
       {{kDown, 1}},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"up and down together move up", {{kDown, 1}, {kUp, 40}}, {0, 1, 2, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeMachine({});
    playerSettings = PlayerSettings{};
    const auto& probe = run(0, 220, [&](FrameProbe& p) {
      for (auto [key, from] : c.held) p.at(from, key, 1);
    });
    EXPECT_EQ(restingRows(probe.frames), c.rows);
    EXPECT_EQ(probe.frames.back().cursorY, 24 + 10 * c.rows.back());
  }
}

// The positions of the watched slider in the frames where it was drawn, and the frames where
// only the cursor was.
struct Drawing {
  std::vector<int> sliderFrames;  // one entry per drawn frame: the position shown
  std::vector<size_t> cursorOnlyFrames;
};

Drawing drawingOf(const std::vector<Frame>& frames) {
  Drawing d;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].sliderDrawn) d.sliderFrames.push_back(frames[i].position);
    EXPECT_FALSE(frames[i].sliderDrawn && frames[i].cursorDrawn) << "frame " << i;
  }
  return d;
}

std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int p = from; from <= to ? p <= to : p >= to; p += from <= to ? 1 : -1) v.push_back(p);
  return v;
}

std::vector<int> withZero(std::vector<int> v) {
  v.push_back(0);
  return v;
}

TEST_F(GameOptionsTest, ChangeSlidesOneColumnAFrameWithBothEnds) {
  struct Case {
    const char* name;
    int row;
    int16_t PlayerSettings::*option;
    int16_t value;
    std::vector<int> keys;
    std::vector<int> shown;
    int16_t exitValue;
  };
  const Case cases[] = {
      {"option1 right 20 to 30 in 11 frames",
       0,
       &PlayerSettings::option1,
       2,
       {kRight},
       range(20, 30),
       3},
      {"option4 right by 5", 3, &PlayerSettings::option4, 4, {kRight}, range(20, 25), 5},
      {"option9 left", 10, &PlayerSettings::option9, 7, {kLeft}, range(7, 6), 6},
      {"toggle right 0 to 50", 1, &PlayerSettings::option2, 0, {kRight}, range(0, 50), 1},
      {"toggle left 50 to 0", 1, &PlayerSettings::option2, 1, {kLeft}, range(50, 0), 0},
      {"left and right act as left",
       13,
       &PlayerSettings::option12,
       1,
       {kLeft, kRight},
       range(25, 0),
       0},
      {"right at 50 changes nothing", 0, &PlayerSettings::option1, 5, {kRight}, {}, 5},
      {"left at 0 changes nothing", 9, &PlayerSettings::option8, 0, {kLeft}, {}, 0},
      {"toggle right at 50 changes nothing", 16, &PlayerSettings::option13, 1, {kRight}, {}, 1},
      // Negative positions show no filled column: 50 frames of none, then column 0.
      {"below 0 steps up to 0",
       0,
       &PlayerSettings::option1,
       -5,
       {kLeft},
       withZero(std::vector<int>(50, -1)),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeMachine({});
    playerSettings = PlayerSettings{};
    playerSettings.option1 = 1;
    playerSettings.*c.option = c.value;
    // Down to the row first, then one frame of the keys.
    const int arrive = 10 * c.row;
    const auto& probe = run(c.row, arrive + 120, [&](FrameProbe& p) {
      if (c.row > 0) {
        p.at(1, kDown, 1);
        p.at(arrive, kDown, 0);
      }
      for (int key : c.keys) {
        p.at(arrive + 2, key, 1);
        p.at(arrive + 3, key, 0);
      }
    });
    std::vector<int> shown = drawingOf(probe.frames).sliderFrames;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(playerSettings.*c.option, c.exitValue);
  }
}

TEST_F(GameOptionsTest, HoldingRightStepsRow0ByTensWithOneFrameBetweenSteps) {
  const auto& probe = run(0, 100, [](FrameProbe& p) { p.at(2, kRight, 1); });
  std::vector<int> expected;
  for (int from = 0; from < 50; from += 10) {
    const auto step = range(from, from + 10);
    expected.insert(expected.end(), step.begin(), step.end());
  }
  EXPECT_EQ(drawingOf(probe.frames).sliderFrames, expected);
  // Between two steps the frame loop runs once: exactly one frame draws only the cursor.
  std::vector<int> kinds;  // 1 slider, 0 cursor
  for (const Frame& f : probe.frames) kinds.push_back(f.sliderDrawn ? 1 : 0);
  size_t first = 0;
  while (kinds[first] == 0) ++first;
  for (int step = 0; step < 5; ++step) {
    for (int k = 0; k < 11; ++k) EXPECT_EQ(kinds[first + static_cast<size_t>(step * 12 + k)], 1);
    EXPECT_EQ(kinds[first + static_cast<size_t>(step * 12 + 11)], 0);
  }
  EXPECT_EQ(playerSettings.option1, 5);
}

TEST_F(GameOptionsTest, LeftAndRightAreIgnoredWhileTheCursorMovesOrUpDownIsHeld) {
  // Right held from frame 2 while Down moves the cursor to row 1 (toggle row of option2):
  // nothing changes on the way; once at rest with Down released, Right acts.
  const auto& probe = run(1, 60, [](FrameProbe& p) {
    p.at(1, kDown, 1);
    p.at(3, kRight, 1);
    p.at(8, kDown, 0);
  });
  const Drawing d = drawingOf(probe.frames);
  // Row 0 is passed at once, so only row 1 reacts after the cursor comes to rest at frame 12.
  EXPECT_EQ(d.sliderFrames, range(0, 50));
  size_t firstSlider = 0;
  while (!probe.frames[firstSlider].sliderDrawn) ++firstSlider;
  EXPECT_EQ(probe.frames[firstSlider - 1].cursorY, 34);
  EXPECT_EQ(playerSettings.option2, 1);
  EXPECT_EQ(playerSettings.option1, 0);

  // Up held at row 0 keeps the cursor resting there, and still Right does nothing.
  makeMachine({});
  playerSettings = PlayerSettings{};
  const auto& held = run(0, 40, [](FrameProbe& p) {
    p.at(1, kUp, 1);
    p.at(1, kRight, 1);
  });
  for (const Frame& f : held.frames) {
    EXPECT_EQ(f.cursorY, 24);
    EXPECT_FALSE(f.sliderDrawn);
  }
  EXPECT_EQ(playerSettings.option1, 0);
}

TEST_F(GameOptionsTest, RowsWithoutAnOptionLetTheCursorRestAndIgnoreLeftRight) {
  for (int row : {4, 5, 14, 15}) {
    SCOPED_TRACE(row);
    makeMachine({});
    playerSettings = PlayerSettings{};
    playerSettings.option1 = 2;
    const int arrive = 10 * row;
    const auto& probe = run(row, arrive + 20, [&](FrameProbe& p) {
      p.at(1, kDown, 1);
      p.at(arrive, kDown, 0);
      p.at(arrive + 2, kRight, 1);
      p.at(arrive + 8, kRight, 0);
    });
    EXPECT_EQ(probe.frames.back().cursorY, 24 + 10 * row);
    for (const Frame& f : probe.frames) EXPECT_FALSE(f.sliderDrawn);
    EXPECT_EQ(playerSettings.option1, 2);
  }
}

TEST_F(GameOptionsTest, EscIsTakenAtTheEndOfAFrameAfterTheCursorIsDrawn) {
  // Down is read by the frame waiting for retrace 5; Esc comes with that retrace. The frame
  // still draws the cursor one pixel on, then the screen ends without another retrace.
  const auto& probe = run(0, 5, [](FrameProbe& p) { p.at(4, kDown, 1); });
  EXPECT_EQ(probe.frames.size(), 6u);
  EXPECT_EQ(probe.frames.back().cursorY, 24);
  EXPECT_EQ(pixelAt(kMarkerX, 25 + kMarkerRow), kMarker);
  // Esc must read exactly 1.
  makeMachine({});
  const auto& other = run(0, 40, [](FrameProbe& p) { p.at(2, kEsc, 2); });
  EXPECT_GE(other.frames.size(), 40u);
}

TEST_F(GameOptionsTest, StartCashIsSetOnlyWhenOption1IsZeroAtExit) {
  struct Case {
    int16_t option1;
    int32_t cashBefore;
    bool rightOnRow0;
    int32_t cashAfter;
  };
  const Case cases[] = {
      {0, 0, false, 5000000}, {3, 0, false, 0}, {3, 1234, false, 1234}, {0, 77, true, 77}};
  for (const Case& c : cases) {
    makeMachine({});
    playerSettings = PlayerSettings{};
    playerSettings.option1 = c.option1;
    playerSettings.startCash = c.cashBefore;
    run(0, 30, [&](FrameProbe& p) {
      if (c.rightOnRow0) {
        p.at(2, kRight, 1);
        p.at(3, kRight, 0);
      }
    });
    EXPECT_EQ(playerSettings.startCash, c.cashAfter) << c.option1 << " " << c.cashBefore;
  }
}

TEST_F(GameOptionsTest, PositionsThatCannotBeDrawnEndWith5) {
  struct Case {
    int16_t PlayerSettings::*option;
    int16_t value;
    int16_t code;
  };
  const Case cases[] = {
      {&PlayerSettings::option9, 80, 0},    // last filled column at x 319
      {&PlayerSettings::option9, 81, 5},    // one beyond the right edge
      {&PlayerSettings::option1, -24, 0},   // empty columns from x 0
      {&PlayerSettings::option9, -241, 5},  // would start left of the screen
      {&PlayerSettings::option1, 4000, 5},  // beyond 16 bits
      {&PlayerSettings::option1, -4000, 5},
  };
  for (const Case& c : cases) {
    makeMachine({});
    playerSettings = PlayerSettings{};
    playerSettings.*c.option = c.value;
    EXPECT_EQ(errorCodeOf([&] { run(0, 0); }), c.code) << c.value;
    platform::machine().setHostLink(nullptr);
  }
}

TEST_F(GameOptionsTest, MissingSongOrPictureFailsInItsLoader) {
  std::filesystem::remove(dir.path() / "graphics/menu.bin");
  EXPECT_EQ(errorCodeOf([&] { run(0, 0); }), 53);
  platform::machine().setHostLink(nullptr);
}

TEST_F(GameOptionsTest, BuffersAreGivenBackOnReturn) {
  const int32_t before = freeMemory();
  run(0, 3);
  EXPECT_EQ(freeMemory(), before);
}

}  // namespace
