// The demo songs, listed by `blimztool song` and played by `blimztool render` through the
// front end's own sequencer.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/opl_synth.h"
#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

// Checks the songs at two levels: the text of the song listing, and the samples of rendered WAV
// files. The two helpers pull figures out of the listing and give -1 when the label is not there,
// which fails the lower bounds of the tests. The fixture writes a demo set before each test; the
// render tests put their WAVs in a separate temporary folder and also look there to see that a
// refused render left no file.
int countOf(const std::string& listing, const std::string& label) {
  const size_t at = listing.find(label);
  if (at == std::string::npos) return -1;
  const std::string line =
      listing.substr(at + label.size(), listing.find('\n', at) - at - label.size());
  // Text from the first "(" on is dropped, and counting stops at the first word that is not a
  // number: " 0 1 2 (of 3)" gives 3. Without a "(" find gives npos and the whole line is read.
  std::istringstream numbers(line.substr(0, line.find('(')));
  int count = 0, value = 0;
  while (numbers >> value) ++count;
  return count;
}

// Gives the number of rows from the listing, or -1 when the line is missing.
int longestHeld(const std::string& listing) {
  std::smatch match;
  if (!std::regex_search(listing, match, std::regex("longest held note: (\\d+) rows"))) return -1;
  return std::stoi(match[1]);
}

// Each test has its own demo set, so one may damage a song without disturbing the others. A fatal
// failure while the set is made keeps the test body from running.
class DemoSongs : public testing::Test {
 protected:
  void SetUp() override { testing_support::makeDemoSet(demo()); }
  std::filesystem::path demo() const { return dir_.path() / "demo"; }

 private:
  TempDir dir_;
};

TEST_F(DemoSongs, EachHasSeveralPatternsALoopingOrderAndSixToEightChannels) {
  for (const char* song : {"intro.ztk", "pinapple.ztk", "hbeat.ztk", "opt-x.ztk"}) {
    SCOPED_TRACE(song);
    const auto run = testing_support::runTool({"song", demo().string(), song});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("problem:"), std::string::npos) << run.output;
    EXPECT_GE(countOf(run.output, "patterns:"), 3);
    EXPECT_GE(countOf(run.output, "order:"), 3);
    const int channels = countOf(run.output, "channels used:");
    EXPECT_GE(channels, 6);
    EXPECT_LE(channels, 8);
    // A held voice gets a new note or a key off within two bars, also across the loop.
    const int held = longestHeld(run.output);
    // Also fails on the -1 of a missing line, which the upper bound alone would let through.
    EXPECT_GT(held, 0);
    EXPECT_LE(held, 32);
  }
}

TEST_F(DemoSongs, RenderedThroughTheSequencerTheyKeepSounding) {
  TempDir out;
  for (const char* song : {"intro.ztk", "pinapple.ztk", "hbeat.ztk", "opt-x.ztk"}) {
    SCOPED_TRACE(song);
    const auto wav = out.path() / (std::string(song) + ".wav");
    const auto run = testing_support::runTool({"render", demo().string(), song, wav.string(), "6"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::string bytes = readFile(wav);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    // The samples start after a 44-byte header and a frame is 4 bytes, left then right, 16 bits
    // each. Six seconds at 48000 Hz are 288000 frames; a tenth of a second either way is allowed.
    const size_t frames = (bytes.size() - 44) / 4;
    EXPECT_NEAR(static_cast<double>(frames), 6 * 48000.0, 48000.0 * 0.1);
    // Every half second carries sound, none of it at full scale.
    for (size_t start = 0; start + 24000 <= frames; start += 24000) {
      double sum = 0;
      int peak = 0;
      for (size_t f = start; f < start + 24000; ++f) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 44 + 4 * f);
        // The low byte comes first, and the cast to int16_t brings back the sign: FF FF becomes
        // 65535, then -1. Only the left channel is measured.
        const int left = static_cast<int16_t>(p[0] | p[1] << 8);
        sum += static_cast<double>(left) * left;
        // The value is already an int, so -32768 turns into 32768 without overflow and counts as
        // clipped too.
        peak = std::max(peak, std::abs(left));
      }
      // The root mean square over the half second, so a single click in a silent stretch is not
      // enough to pass.
      EXPECT_GT(std::sqrt(sum / 24000), 500.0) << "silent near frame " << start;
      EXPECT_LT(peak, 32767) << "clipped near frame " << start;
    }
  }
}

// Every FM synthesis emulator renders the song, each in its own voice.
TEST_F(DemoSongs, RenderPlaysWithEveryEmulator) {
  TempDir out;
  std::map<std::string, std::string> rendered;
  // With fewer than two emulators the comparison of their output would compare nothing.
  ASSERT_GE(platform::oplSynths().size(), 2u);
  for (const auto& synth : platform::oplSynths()) {
    const std::string& name = synth.name;
    const auto wav = out.path() / (name + ".wav");
    const auto run = testing_support::runTool(
        {"render", demo().string(), "pinapple.ztk", wav.string(), "2", "--opl", name});
    ASSERT_EQ(run.exitStatus, 0) << name << ": " << run.output;
    const std::string bytes = readFile(wav);
    ASSERT_GT(bytes.size(), 44u + 2 * 2 * 40000) << name;  // two seconds of 16-bit stereo
    // The search starts behind the header, whose own bytes are not zero.
    EXPECT_NE(bytes.find_first_not_of('\0', 44), std::string::npos) << name << " is silent";
    // Compared with every rendering kept so far, so by the end each pair has been compared once.
    for (const auto& [other, otherBytes] : rendered)
      EXPECT_NE(bytes, otherBytes) << name << " sounds as " << other;
    rendered[name] = bytes;
  }
  // The option may stand anywhere and take its value after "=".
  const auto run = testing_support::runTool({"render", "--opl=nuked", demo().string(),
                                             "pinapple.ztk", (out.path() / "n.wav").string(), "2"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  // Byte equality needs rendering to be repeatable: same song, length and emulator, same file.
  // at() throws, failing the test, if no emulator is named nuked.
  EXPECT_EQ(readFile(out.path() / "n.wav"), rendered.at("nuked"));
}

TEST_F(DemoSongs, RenderRefusesAnUnknownEmulator) {
  TempDir out;
  const auto run = testing_support::runTool({"render", demo().string(), "pinapple.ztk",
                                             (out.path() / "x.wav").string(), "--opl", "nosuch"});
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_NE(run.output.find("no FM synthesis emulator 'nosuch' (there are: mame"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(out.path() / "x.wav"));
}

TEST_F(DemoSongs, RenderReportsTheLoadersError) {
  std::string bytes = readFile(demo() / "sound/hbeat.ztk");
  // One byte changes and the length stays, so the file can still be found and opened; the error
  // has to come from its content.
  bytes[0] = 't';
  TempDir out;
  std::ofstream(demo() / "sound/hbeat.ztk", std::ios::binary | std::ios::trunc) << bytes;
  const auto run = testing_support::runTool(
      {"render", demo().string(), "hbeat.ztk", (out.path() / "h.wav").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("error 53"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(out.path() / "h.wav"));
}

TEST_F(DemoSongs, RenderLeavesAMissingSongMissing) {
  TempDir out;
  const auto run = testing_support::runTool(
      {"render", demo().string(), "nosuch.ztk", (out.path() / "n.wav").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("no sound\\nosuch.ztk"), std::string::npos) << run.output;
  // Looks in the demo folder as well as for the WAV: trying to open the song must not leave an
  // empty file under its name.
  EXPECT_FALSE(std::filesystem::exists(demo() / "sound" / "nosuch.ztk"));
}

}  // namespace
