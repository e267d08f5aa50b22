// The start-up sample in a headless run of the whole program, heard in --capture-audio.
#include <gtest/gtest.h>

#include "support/run_blimz.h"
#include "support/startup_files.h"
#include "support/tone.h"

using namespace testing_support;

namespace {

// Runs the whole program with a generated tone in place of its start-up sample and measures the
// recorded WAV file. Each case adds arguments to a common command line, then checks the dumped
// program state and the sound together. With a card the tone must have the right length and pitch;
// without one, or with -NOSOUND, the recording must be silent.
constexpr int kSamples = 4000;
constexpr double kStartupRateHz = 1e6 / (256 - 110);

// The extra arguments of one run, and whether the tone is to be heard with them.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  bool sounds;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class StartupSampleRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(StartupSampleRun, PlaysRevAtItsRateWhenACardIsThere) {
  TempDir game, out;
  writeStartupFiles(game);
  game.write("sound/rev.snd", toneOf(kSamples));
  const auto wav = out.path() / "audio.wav";
  // The limit of 3 s leaves ample room for the 0.584 s tone. --fm=off keeps music out of the
  // recording, so whatever is heard in it is the sample.
  std::vector<std::string> args = {"--max-seconds", "3", "--fm=off", "--capture-audio",
                                   wav.string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const BlimzRun run = runBlimz(game.path(), args);
  // With sound the start-up pauses 5 s after the sample; without, it goes on to the menu.
  ASSERT_FALSE(run.dump.is_null()) << run.stderrText;
  // The 5 s pause outlasts the 3 s limit, so a run with sound is stopped by the limit and exits
  // with 124. A silent run takes another path, and its exit status is not checked.
  if (GetParam().sounds) {
    EXPECT_EQ(run.exitStatus, 124) << run.stderrText;
  }
  EXPECT_EQ(run.dump["digitalSoundDisabled"], GetParam().sounds ? 0 : 1);
  const std::vector<int16_t> left = wavLeft(readFile(wav));
  ASSERT_FALSE(left.empty());
  const Heard h = listen(left, 0, static_cast<int64_t>(left.size()));
  // A silent recording has no length or pitch to measure, so these cases end here.
  if (!GetParam().sounds) {
    EXPECT_EQ(h.firstFrame, -1);
    return;
  }
  const double seconds = double(h.lastFrame - h.firstFrame + 1) / platform::kMixRateHz;
  EXPECT_NEAR(seconds, kSamples / kStartupRateHz, 0.01 * kSamples / kStartupRateHz);
  const double pitchHz = kStartupRateHz / kTonePeriodSamples;
  EXPECT_NEAR(h.frequencyHz, pitchHz, 0.01 * pitchHz);
  // The default card's settings: base port 0x220, and page port 0x83, which belongs to DMA channel
  // 1.
  EXPECT_EQ(run.dump["soundBlasterConfig"]["basePort"], 0x220);
  EXPECT_EQ(run.dump["soundBlasterConfig"]["dmaPagePort"], 0x83);
}

INSTANTIATE_TEST_SUITE_P(Cards, StartupSampleRun,
                         ::testing::Values(RunCase{"defaultCard", {}, true},
                                           RunCase{"noCard", {"--sb=off"}, false},
                                           RunCase{"noSound", {"-NOSOUND"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
