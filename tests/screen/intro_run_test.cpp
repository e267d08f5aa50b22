// The intro in headless runs of the whole program: screens through state dumps at moments of
// an input script, the song through the port trace, frame loads through the diagnostics.
#include <gtest/gtest.h>

#include <regex>

#include "driver/program_driver.h"
#include "fm/sequencer.h"
#include "platform/machine.h"
#include "support/fm_files.h"
#include "support/intro_files.h"
#include "support/port_trace.h"
#include "support/run_blimz.h"

using namespace testing_support;

namespace {

const int64_t kTickUs = platform::Machine::tickTimeUs(1);

std::string trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

uint8_t pixel(const std::vector<uint8_t>& video, int x, int y) {
  return video[static_cast<size_t>(y * 320 + x)];
}

nlohmann::json readJson(const std::filesystem::path& path) {
  return nlohmann::json::parse(readFile(path));
}

// The frame shown in the box: the colour of its 16 x 10 block, which must be uniform.
int shownFrame(const nlohmann::json& dump) {
  const auto video = videoMemory(dump);
  const uint8_t colour = pixel(video, 79, 49);
  for (int y = 49; y < 59; ++y)
    for (int x = 79; x < 95; ++x)
      if (pixel(video, x, y) != colour) return -1;
  return colour - frameColour(0);
}

// Frame numbers in the order their files were opened.
std::vector<int> frameOpens(const std::string& stderrText) {
  std::vector<int> frames;
  const std::regex open(R"(openTextRead intro\\intro(\d+)\.zfr)");
  for (std::sregex_iterator it(stderrText.begin(), stderrText.end(), open), end; it != end; ++it)
    frames.push_back(std::stoi((*it)[1]));
  return frames;
}

struct KeyOn {
  int64_t us;
  int note;
};

// Channel 0's key-on writes of a port trace, with the note they sound.
std::vector<KeyOn> channelZeroKeyOns(const std::filesystem::path& trace) {
  std::vector<KeyOn> keyOns;
  int reg = -1, frequencyLow = 0;
  for (const PortAccess& a : portAccesses(readFile(trace))) {
    if (!a.write) continue;
    const int v = a.value;
    if (a.port == 0x388) {
      reg = v;
    } else if (a.port == 0x389 && reg == 0xA0) {
      frequencyLow = v;
    } else if (a.port == 0x389 && reg == 0xB0 && (v & 0x20)) {
      const int number = ((v & 3) << 8) | frequencyLow;
      int semitone = -1;
      for (int16_t s = 0; s < 12; ++s)
        if (fNumber(s) == number) semitone = s;
      keyOns.push_back({a.us, ((v >> 2) & 7) * 12 + semitone});
    }
  }
  return keyOns;
}

// The loudest sample of a 48 kHz stereo 16-bit WAV capture between two moments.
int peakBetween(const std::string& wav, double fromSeconds, double toSeconds) {
  constexpr size_t kHeaderBytes = 44, kFrameBytes = 4, kRateHz = 48000;
  int peak = 0;
  const size_t first = kHeaderBytes + static_cast<size_t>(fromSeconds * kRateHz) * kFrameBytes;
  const size_t last =
      std::min(wav.size(), kHeaderBytes + static_cast<size_t>(toSeconds * kRateHz) * kFrameBytes);
  for (size_t i = first; i + 1 < last; i += 2) {
    const auto sample =
        static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8);
    peak = std::max(peak, std::abs(int{sample}));
  }
  return peak;
}

int64_t firstWriteUs(const std::filesystem::path& trace, int port) {
  for (const PortAccess& a : portAccesses(readFile(trace)))
    if (a.write && a.port == port) return a.us;
  return -1;
}

TEST(IntroRun, PlaysTheFramesInTheBoxWithTheSongUntilAKey) {
  TempDir game, out;
  writeAudibleInstrumentBank(game);
  writeIntroData(game, 12);
  const auto trace = out.path() / "ports.txt", audio = out.path() / "audio.wav";
  const auto counted = out.path() / "counted.json", playing = out.path() / "playing.json",
             later = out.path() / "later.json";
  const BlimzRun run =
      runBlimz(game.path(),
               {"--verbose", "--trace-ports", trace.string(), "--capture-audio", audio.string()},
               "500 dump " + counted.string() + "\n1500 dump " + playing.string() + "\n1800 dump " +
                   later.string() + "\n2500 tap Enter\n3000 end\n");
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText.find("untrapped"), std::string::npos);

  const auto report = readJson(counted);
  EXPECT_EQ(report["screen"]["mode"], "Text80x25");
  EXPECT_TRUE(
      std::regex_match(trimmed(screenRow(report, 2)), std::regex(R"( \d+ Bytes memory available)")))
      << screenRow(report, 2);
  EXPECT_EQ(trimmed(screenRow(report, 3)), " Loading Intro : 12");
  EXPECT_EQ(trimmed(screenRow(report, 7)), " 192240 Bytes cache required...");

  const auto first = readJson(playing), second = readJson(later);
  ASSERT_EQ(first["screen"]["mode"], "Graphics320x200");
  const auto video = videoMemory(first);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {78, 48}, {239, 48}, {78, 149}, {239, 149}, {160, 48}, {78, 100}})
    EXPECT_EQ(pixel(video, x, y), 23) << x << "," << y;
  EXPECT_EQ(pixel(video, 100, 100), 0);
  int captionInk = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 320; ++x) captionInk += pixel(video, x, y) == 23;
  EXPECT_GT(captionInk, 100);
  EXPECT_EQ(first["palette"][23], nlohmann::json::array({23, 40, 11}));
  // 300 ms apart: five or six clock steps, a frame each.
  const int a = shownFrame(first), b = shownFrame(second);
  ASSERT_GE(a, 1);
  ASSERT_GE(b, 1);
  EXPECT_TRUE((b - a + 12) % 12 == 5 || (b - a + 12) % 12 == 6) << a << " then " << b;

  // Counted 1..13 once, then shown 1..12 again and again, each read from its file.
  const auto opens = frameOpens(run.stderrText);
  ASSERT_GT(opens.size(), 13u);
  for (size_t i = 0; i < opens.size(); ++i)
    EXPECT_EQ(opens[i], i < 13 ? static_cast<int>(i) + 1 : static_cast<int>((i - 13) % 12) + 1)
        << i;
  // About 1.4 s of playback, a clock step a frame.
  EXPECT_GE(opens.size() - 13, 22u);
  EXPECT_LE(opens.size() - 13, 28u);

  // The song's notes, one every two rows (four clock steps), from the start of playback on.
  const int64_t playbackUs = firstWriteUs(trace, 0x3C8);
  const auto keyOns = channelZeroKeyOns(trace);
  ASSERT_GE(keyOns.size(), 5u);
  const int expectedNotes[] = {48, 50, 52, 54, 56};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(keyOns[i].note, expectedNotes[i]) << i;
  EXPECT_GT(keyOns.front().us, playbackUs);
  // The first row plays at once and the pacing byte then needs two clock steps, which begin
  // wherever the song started: the first gap is three to four steps, the later ones four.
  const auto gap = [&](size_t i) { return static_cast<double>(keyOns[i].us - keyOns[i - 1].us); };
  EXPECT_GE(gap(1), 3.0 * kTickUs - 15000.0);
  EXPECT_LE(gap(1), 4.0 * kTickUs + 15000.0);
  for (size_t i = 2; i < keyOns.size(); ++i) EXPECT_NEAR(gap(i), 4.0 * kTickUs, 15000.0) << i;
  EXPECT_LT(keyOns.back().us, 2500000 + 4 * kTickUs);

  // Silence while the frames are counted and during the one-second wait; the song after it.
  const std::string wav = readFile(audio);
  ASSERT_GT(wav.size(), 44u + 2 * 48000 * 4u);
  EXPECT_EQ(peakBetween(wav, 0.2, 0.9), 0);
  EXPECT_GT(peakBetween(wav, 1.3, 2.4), 1000);
}

TEST(IntroRun, PlaysOnAcrossMidnight) {
  TempDir game, out;
  writeIntroData(game, 12);
  writeInstrumentBank(game);
  const auto before = out.path() / "before.json", after = out.path() / "after.json";
  const BlimzRun run = runBlimz(game.path(), {"--time-of-day", "23:59:59"},
                                "1400 dump " + before.string() + "\n2000 dump " + after.string() +
                                    "\n2200 tap Enter\n2700 end\n");
  EXPECT_EQ(run.exitStatus, 0);
  const auto first = readJson(before), second = readJson(after);
  ASSERT_EQ(first["screen"]["mode"], "Graphics320x200");
  const int a = shownFrame(first), b = shownFrame(second);
  ASSERT_GE(a, 1);
  // 600 ms, across midnight: ten or eleven clock steps, a frame each.
  const int advanced = (b - a + 12) % 12;
  EXPECT_TRUE(advanced == 10 || advanced == 11) << a << " then " << b;
}

TEST(IntroRun, AfterTheKeyTheStartUpGoesOnUnderTheErrorTrapAgain) {
  TempDir game;
  writeInstrumentBank(game);
  writeIntroData(game, 2);
  // No user.cfg: the start-up screen's first read fails, and the trap, not the report, ends it.
  const BlimzRun run = runBlimz(game.path(), {"--verbose"}, "1500 tap Enter\n6000 end\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  EXPECT_EQ(run.dump["ending"]["errorCode"], 53);
  EXPECT_EQ(trimmed(screenRow(run.dump, 1)), "Some Stupid Error : # 53");
  const size_t introEnd = run.stderrText.find("openRaw intro\\intro.pl2");
  ASSERT_NE(introEnd, std::string::npos);
  EXPECT_NE(run.stderrText.find("openTextRead user.cfg", introEnd), std::string::npos);
}

struct FailureRun {
  const char* name;
  std::function<void(const TempDir&)> write;
  const char* how;
  int errorCode;
  std::vector<std::string> rows;
};

void PrintTo(const FailureRun& c, std::ostream* os) { *os << c.name; }

class IntroRunFails : public ::testing::TestWithParam<FailureRun> {};

TEST_P(IntroRunFails, WithItsReport) {
  TempDir game;
  writeInstrumentBank(game);
  GetParam().write(game);
  const BlimzRun run = runBlimz(game.path(), {}, "3000 tap Enter\n4000 end\n");
  EXPECT_EQ(run.dump["ending"]["how"], GetParam().how);
  EXPECT_EQ(run.dump["ending"]["errorCode"], GetParam().errorCode);
  EXPECT_EQ(run.exitStatus, std::string(GetParam().how) == "trap" ? 0 : kUntrappedExitCode);
  for (size_t i = 0; i < GetParam().rows.size(); ++i)
    EXPECT_EQ(trimmed(screenRow(run.dump, static_cast<int>(i) + 1)), GetParam().rows[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Data, IntroRunFails,
    ::testing::Values(FailureRun{"noIntroFolder",
                                 [](const TempDir& g) { writeIntroSong(g); },
                                 "untrapped",
                                 76,
                                 {"Path not found", "Hit any key to return to system"}},
                      FailureRun{"noFrames",
                                 [](const TempDir& g) {
                                   writeIntroSong(g);
                                   g.write("intro/intro.pl2", std::string(768, '\0'));
                                 },
                                 "untrapped",
                                 11,
                                 {"Division by zero", "Hit any key to return to system"}},
                      FailureRun{"noSong",
                                 [](const TempDir& g) {
                                   writeIntroData(g, 2);
                                   std::filesystem::remove(g.path() / "sound/intro.ztk");
                                 },
                                 "trap",
                                 53,
                                 {"Some Stupid Error : # 53"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
