// The intro: the counting run and its report on the text screen, the playback in the frame
// box, and the failures that end each of them, watched in machine time as they happen.
#include "screen/intro.h"

#include <gtest/gtest.h>

#include <functional>

#include "driver/program_driver.h"
#include "fm/fm_chip.h"
#include "fm/sequencer.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "support/fm_files.h"
#include "support/fm_trace.h"
#include "support/image_files.h"
#include "support/intro_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

constexpr int64_t kReportMomentUs = 500000;  // inside the one-second wait
constexpr int64_t kGiveUpUs = 20000000;

std::string textRow(int r) {
  std::string s;
  for (int c = 0; c < platform::kTextColumns; ++c)
    s += static_cast<char>(platform::machine().vga().cell(r - 1, c).character);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

uint8_t pixelAt(int x, int y) { return vgaAdapter().videoMemory[static_cast<size_t>(y * 320 + x)]; }

void typeKey() { platform::machine().keyboard().press({28, false, 13}); }

// Looks at the screen between the program's platform calls: the row-3 counts while the text
// screen shows, the report rows at one moment, and each new frame in the box.
class IntroWatch {
 public:
  std::vector<std::string> counts;
  std::vector<std::string> reportRows;  // rows 1, 2, 3 and 7 at kReportMomentUs
  std::vector<int> frames;              // colour at (79, 49) each time it changed
  int64_t playbackStartUs = -1;
  int64_t reportTick = -1, playbackStartTick = -1;  // clock steps when each first showed
  int16_t rowAtPlaybackStart = -1;  // the sequencer's row when the 320x200 screen came
  bool boxDrawn = false;
  // Called with the number of frames seen so far, each time a new one shows.
  std::function<void(size_t)> onFrame = [](size_t) {};

  void install() {
    platform::machine().clock().addPeriodic(0, [this] { return look(); });
  }

 private:
  int64_t look() {
    const int64_t now = platform::machine().clock().nowUs();
    if (currentScreenMode() == ScreenMode::Text80x25 && playbackStartUs < 0) {
      const std::string row3 = textRow(3);
      if (!row3.empty() && (counts.empty() || counts.back() != row3)) counts.push_back(row3);
      if (reportTick < 0 && !textRow(7).empty()) reportTick = platform::machine().ticksSinceStart();
      if (reportRows.empty() && now >= kReportMomentUs)
        reportRows = {textRow(1), textRow(2), textRow(3), textRow(7)};
      // Every count while the frames are counted; then the one-second wait.
      return textRow(7).empty() ? now + 5 : now + 1000;
    }
    if (currentScreenMode() == ScreenMode::Graphics320x200) {
      if (playbackStartUs < 0) {
        playbackStartUs = now, rowAtPlaybackStart = sequencer.currentRow;
        playbackStartTick = platform::machine().ticksSinceStart();
      }
      boxDrawn = boxDrawn || pixelAt(78, 48) == 23;
      const int colour = pixelAt(79, 49);
      if (colour != 0 && (frames.empty() || frames.back() != colour)) {
        frames.push_back(colour);
        onFrame(frames.size());
      }
    }
    return now + 1000;
  }
};

struct Outcome {
  bool returned = false;
  platform::RunEnded ended;
};

class IntroTest : public MachineTest {
 protected:
  Outcome runWatched() {
    // The driver switches the music on before the intro, whatever the chip test found.
    musicEnabled = 1;
    watch.install();
    // A wait that never ends would hang the test: it ends the run instead.
    platform::machine().clock().schedule(kGiveUpUs, [] {
      throw platform::RunEnded{platform::Ending::TimeLimit, 124, 0, ""};
    });
    try {
      runIntroReportingFailure();
      return {true, {}};
    } catch (const platform::RunEnded& ended) {
      return {false, ended};
    }
  }
  // A key once `frames` frames have shown.
  void typeKeyAfterFrames(size_t frames) {
    watch.onFrame = [frames](size_t seen) {
      if (seen == frames) typeKey();
    };
  }
  // The untrapped report waits for a key: one comes long after any playback failure.
  static void typeKeyAt(int64_t us) { platform::machine().clock().schedule(us, typeKey); }

  IntroWatch watch;
};

std::vector<int> frameColours(std::initializer_list<int> numbers) {
  std::vector<int> colours;
  for (int n : numbers) colours.push_back(frameColour(n));
  return colours;
}

TEST_F(IntroTest, TwelveFramesAreCountedReportedAndPlayedInOrder) {
  writeIntroData(dir, 12);
  const int32_t freeBytes = platform::machine().memory().freeBytes();
  typeKeyAfterFrames(13);
  const Outcome outcome = runWatched();
  ASSERT_TRUE(outcome.returned);

  std::vector<std::string> counts;
  for (int n = 1; n <= 13; ++n) counts.push_back(" Loading Intro : " + std::to_string(n));
  counts.push_back(" Loading Intro : 12");
  EXPECT_EQ(watch.counts, counts);
  EXPECT_EQ(watch.reportRows, (std::vector<std::string>{
                                  "", " " + std::to_string(freeBytes) + " Bytes memory available",
                                  " Loading Intro : 12", " 192240 Bytes cache required..."}));
  ASSERT_GE(watch.frames.size(), 13u);
  EXPECT_EQ(std::vector<int>(watch.frames.begin(), watch.frames.begin() + 13),
            frameColours({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
  // The key ends the loop at the latest one frame after it was typed, and is consumed.
  EXPECT_LE(watch.frames.size(), 14u);
  EXPECT_EQ(readTypedKey(), "");
}

TEST_F(IntroTest, PlaybackScreenHasTheBoxTheCaptionsAndTheIntroPalette) {
  writeIntroData(dir, 2);
  typeKeyAfterFrames(2);
  ASSERT_TRUE(runWatched().returned);
  EXPECT_EQ(currentScreenMode(), ScreenMode::Graphics320x200);
  // The palette file's entry i is (i, 63 - i, i / 2) & 63.
  EXPECT_EQ(vgaAdapter().dac[23], (std::array<uint8_t, 3>{23, 40, 11}));
  // The last frame shown, 1 or 2 depending on when the key came, fills its block.
  const uint8_t shown = pixelAt(79, 49);
  EXPECT_TRUE(shown == frameColour(1) || shown == frameColour(2)) << int{shown};
  for (int y = 16; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool side = ((x == 78 || x == 239) && y >= 48 && y <= 149) ||
                        ((y == 48 || y == 149) && x >= 78 && x <= 239);
      const bool frame = x >= 79 && x < 79 + 16 && y >= 49 && y < 49 + 10;
      ASSERT_EQ(pixelAt(x, y), side ? 23 : frame ? shown : 0) << x << "," << y;
    }
  // Caption row 1: six blanks, then "Blimz"; row 2: five blanks, then "Read"; ROM font, colour 23.
  const auto expectCell = [](int row, int column, uint8_t ch) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool ink = platform::kRomFont8x8[ch][y] & (0x80 >> x);
        ASSERT_EQ(pixelAt((column - 1) * 8 + x, (row - 1) * 8 + y), ink ? 23 : 0)
            << row << "," << column;
      }
  };
  for (int column = 1; column <= 6; ++column) expectCell(1, column, ' ');
  expectCell(1, 7, 'B');
  expectCell(1, 11, 'z');
  for (int column = 1; column <= 5; ++column) expectCell(2, column, ' ');
  expectCell(2, 6, 'R');
  expectCell(2, 11, 'B');  // BYEBYEBT.TXT
}

TEST_F(IntroTest, OneFrameIsLoadedFromItsFileEachTimeItIsShown) {
  writeIntroData(dir, 1);
  // Once frame 1 shows, its file changes: the next showing must read it again.
  watch.onFrame = [this](size_t seen) {
    if (seen == 1) dir.write(frameFileName(1), frameFileBytes(50));
    if (seen == 2) typeKey();
  };
  ASSERT_TRUE(runWatched().returned);
  EXPECT_EQ(watch.counts.back(), " Loading Intro : 1");
  EXPECT_EQ(watch.frames, frameColours({1, 50}));
}

TEST_F(IntroTest, AKeyWaitingAtPlaybackStartEndsItAfterTheFirstFrame) {
  writeIntroData(dir, 5);
  typeKeyAt(kReportMomentUs);
  ASSERT_TRUE(runWatched().returned);
  EXPECT_EQ(pixelAt(79, 49), frameColour(1));
  EXPECT_EQ(readTypedKey(), "");
  // One frame: one clock step after playback began, and little more.
  EXPECT_LT(platform::machine().clock().nowUs() - watch.playbackStartUs,
            2 * platform::Machine::tickTimeUs(1));
}

TEST_F(IntroTest, NoFrameAtAllShowsTheEmptyPlaybackScreenThenStopsWithDivisionByZero) {
  dir.write("intro/intro.pl2", paletteBytes());
  writeIntroSong(dir);
  typeKeyAt(3000000);
  const Outcome outcome = runWatched();
  ASSERT_FALSE(outcome.returned);
  EXPECT_EQ(outcome.ended.how, platform::Ending::Untrapped);
  EXPECT_EQ(outcome.ended.errorCode, 11);
  EXPECT_EQ(watch.reportRows.at(2), " Loading Intro : 0");
  EXPECT_EQ(watch.reportRows.at(3), " 0 Bytes cache required...");
  EXPECT_TRUE(watch.boxDrawn);
  EXPECT_GE(watch.playbackStartUs, 900000);
  EXPECT_EQ(textRow(1), "Division by zero");
  EXPECT_EQ(textRow(2), "Hit any key to return to system");
  EXPECT_EQ(sequencer.currentRow, 0);  // the music never started
}

struct CountCase {
  const char* name;
  std::function<void(TempDir&)> change;  // applied to a set of frames 1..4
  int expectedCount;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountingRun : public IntroTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountingRun, EndsAtTheFirstFailedLoadWhateverItsCode) {
  writeIntroData(dir, 4);
  GetParam().change(dir);
  typeKeyAfterFrames(1);
  ASSERT_TRUE(runWatched().returned);
  EXPECT_EQ(watch.reportRows.at(2), " Loading Intro : " + std::to_string(GetParam().expectedCount));
  EXPECT_EQ(watch.frames.at(0), frameColour(1));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CountingRun,
    ::testing::Values(
        CountCase{"allFour", [](TempDir&) {}, 4},
        CountCase{"gapAtThree",
                  [](TempDir& d) { std::filesystem::remove(d.path() / frameFileName(3)); }, 2},
        CountCase{"threeTruncated",
                  [](TempDir& d) { d.write(frameFileName(3), frameFileBytes(3).substr(0, 60)); },
                  2},
        CountCase{"threeHeaderShort",
                  [](TempDir& d) { d.write(frameFileName(3), std::string("\xFD\0\xA0\0", 4)); }, 2},
        // 16021 data bytes: one more than the frame buffer holds.
        CountCase{"threeLongerThanTheFrameBuffer",
                  [](TempDir& d) {
                    d.write(frameFileName(3), imageFileBytes(solidBlockBytes(16, 10, 1) +
                                                             std::string(16021 - 164, '\0')));
                  },
                  2},
        // 16020 data bytes: a 160 x 100 block and 16 bytes more, exactly the frame buffer.
        CountCase{"threeFillingTheFrameBuffer",
                  [](TempDir& d) {
                    d.write(frameFileName(3),
                            imageFileBytes(solidBlockBytes(160, 100, 7) + std::string(16, '\0')));
                  },
                  4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, AFrameFillingTheBoxIsDrawnInsideIt) {
  writeIntroSong(dir);
  dir.write("intro/intro.pl2", paletteBytes());
  dir.write(frameFileName(1), imageFileBytes(solidBlockBytes(160, 100, 7) + std::string(16, '\0')));
  typeKeyAfterFrames(1);
  ASSERT_TRUE(runWatched().returned);
  for (int y = 48; y <= 149; ++y)
    for (int x = 78; x <= 239; ++x) {
      const bool inside = x >= 79 && x <= 238 && y >= 49 && y <= 148;
      ASSERT_EQ(pixelAt(x, y), inside ? 7 : 23) << x << "," << y;
    }
}

TEST_F(IntroTest, MissingIntroFolderEndsTheCountAt76AndPlaybackStopsOnThePalette) {
  writeIntroSong(dir);
  typeKeyAt(3000000);
  const Outcome outcome = runWatched();
  ASSERT_FALSE(outcome.returned);
  EXPECT_EQ(watch.reportRows.at(2), " Loading Intro : 0");
  EXPECT_EQ(outcome.ended.how, platform::Ending::Untrapped);
  EXPECT_EQ(outcome.ended.errorCode, 76);
  EXPECT_EQ(textRow(1), "Path not found");
}

struct PlaybackFailure {
  const char* name;
  std::function<void(TempDir&)> before;           // before the run
  std::function<void(TempDir&)> afterFirstFrame;  // once frame 1 has shown
  int16_t expectedCode;
};

void PrintTo(const PlaybackFailure& c, std::ostream* os) { *os << c.name; }

class PlaybackFails : public IntroTest, public ::testing::WithParamInterface<PlaybackFailure> {};

TEST_P(PlaybackFails, UntrappedWithItsMessage) {
  writeIntroData(dir, 3);
  GetParam().before(dir);
  watch.onFrame = [this](size_t seen) {
    if (seen == 1) GetParam().afterFirstFrame(dir);
  };
  typeKeyAt(5000000);
  const Outcome outcome = runWatched();
  ASSERT_FALSE(outcome.returned);
  EXPECT_EQ(outcome.ended.how, platform::Ending::Untrapped);
  EXPECT_EQ(outcome.ended.errorCode, GetParam().expectedCode);
  EXPECT_EQ(textRow(1), errorMessage(GetParam().expectedCode));
  EXPECT_EQ(watch.reportRows.at(2), " Loading Intro : 3");
}

const auto kNothing = [](TempDir&) {};

INSTANTIATE_TEST_SUITE_P(
    Failures, PlaybackFails,
    ::testing::Values(
        PlaybackFailure{"paletteMissing",
                        [](TempDir& d) { std::filesystem::remove(d.path() / "intro/intro.pl2"); },
                        kNothing, 5},
        PlaybackFailure{"paletteShort",
                        [](TempDir& d) { d.write("intro/intro.pl2", paletteBytes(767)); }, kNothing,
                        5},
        // 79 + 250 - 1 lies beyond column 319.
        PlaybackFailure{"blockOffTheScreen",
                        [](TempDir& d) { d.write(frameFileName(1), frameFileBytes(1, 250, 10)); },
                        kNothing, 5},
        // A block header of 240 x 70 pixels, more than the frame buffer holds behind it.
        PlaybackFailure{"blockLargerThanTheFrameBuffer",
                        [](TempDir& d) {
                          d.write(frameFileName(1),
                                  imageFileBytes(solidBlockBytes(240, 70, 3).substr(0, 4000)));
                        },
                        kNothing, 9},
        PlaybackFailure{"frameRemovedAfterTheCount", kNothing,
                        [](TempDir& d) { std::filesystem::remove(d.path() / frameFileName(2)); },
                        53},
        PlaybackFailure{
            "frameShrunkAfterTheCount", kNothing,
            [](TempDir& d) { d.write(frameFileName(2), frameFileBytes(2).substr(0, 20)); }, 54},
        PlaybackFailure{
            "frameGrownBeyondTheBufferAfterTheCount", kNothing,
            [](TempDir& d) { d.write(frameFileName(2), imageFileBytes(std::string(16022, '\1'))); },
            54}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, AMissingPaletteFileIsLeftBehindEmpty) {
  writeIntroData(dir, 1);
  std::filesystem::remove(dir.path() / "intro/intro.pl2");
  typeKeyAt(3000000);
  EXPECT_FALSE(runWatched().returned);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "intro/intro.pl2"));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "intro/intro.pl2"), 0u);
}

TEST_F(IntroTest, SongFailureGoesToTheCallerBeforeAnythingIsCounted) {
  writeFrames(dir, 2);
  dir.write("sound/intro.ztk", "This is not a song");
  clearScreen();
  EXPECT_EQ(errorCodeOf([] { runIntro(); }), 53);
  EXPECT_EQ(textRow(2), "");
}

// The one-second wait lasts a little under or over one second of machine time, as the clock
// step falls; never much more.
constexpr int64_t kShortestReportWaitUs = 900000;
constexpr int64_t kLongestReportWaitUs = 1100000;

class AcrossMidnight : public IntroTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(AcrossMidnight, BothWaitsEndAfterTheirTime) {
  platform::MachineConfig config;
  config.startTimeOfDayUs = GetParam();
  makeMachine(config);
  writeIntroData(dir, 3);
  typeKeyAfterFrames(12);
  ASSERT_TRUE(runWatched().returned);
  EXPECT_GT(watch.playbackStartUs, kShortestReportWaitUs);
  EXPECT_LT(watch.playbackStartUs, kLongestReportWaitUs);
  EXPECT_EQ(std::vector<int>(watch.frames.begin(), watch.frames.begin() + 12),
            frameColours({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
  EXPECT_LT(timeOfDay(), 10.0f);
}

// 23:59:59: midnight comes during the frame waits; 23:59:59.5: during the one-second wait.
INSTANTIATE_TEST_SUITE_P(StartTimes, AcrossMidnight,
                         ::testing::Values((23LL * 3600 + 59 * 60 + 59) * 1000000,
                                           (23LL * 3600 + 59 * 60 + 59) * 1000000 + 500000));

// The one-second wait begun just before midnight lasts as many clock steps as at noon; it
// ended three steps early when the time of day's wrap was mended by adding a day's seconds.
TEST_F(IntroTest, TheOneSecondWaitTakesAsManyClockStepsAcrossMidnightAsAtNoon) {
  const auto waitSteps = [this](int64_t startUs) {
    platform::MachineConfig config;
    config.startTimeOfDayUs = startUs;
    makeMachine(config);
    resetIntro();
    watch = IntroWatch{};
    writeIntroData(dir, 3);
    typeKeyAfterFrames(2);
    EXPECT_TRUE(runWatched().returned);
    return watch.playbackStartTick - watch.reportTick;
  };
  const int64_t atNoon = waitSteps(platform::kNoonUs);
  EXPECT_GE(secondsOfClockSteps(atNoon), 1.0f);
  const int64_t lastSecondUs = (23LL * 3600 + 59 * 60 + 59) * 1000000;
  for (const int64_t offsetUs : {0, 200000, 500000, 800000, 999999})
    EXPECT_EQ(waitSteps(lastSecondUs + offsetUs), atNoon) << offsetUs;
}

TEST_F(IntroTest, MusicPlaysDuringPlaybackOnlyWithEveryFrameTakingAClockStep) {
  writeIntroData(dir, 3);
  typeKeyAfterFrames(10);
  startTrace();
  ASSERT_TRUE(runWatched().returned);
  EXPECT_EQ(watch.rowAtPlaybackStart, 0);
  EXPECT_GT(sequencer.currentRow, 3);
  int keyOns = 0;
  for (const auto& [reg, value] : registerWrites(traceLines()))
    keyOns += reg == 0xB0 && (value & 0x20);
  EXPECT_GT(keyOns, 0);
  // Ten frames take at least ten clock steps.
  EXPECT_GE(platform::machine().clock().nowUs() - watch.playbackStartUs,
            platform::Machine::tickTimeUs(9));
}

}  // namespace
