// The sound captures: the DRO file read back by libadplug's own DRO player, the WAV file against
// the mixed stream, a hotkey recording's ends, and headless runs that capture in machine time.
#include <adplug/dro2.h>
#include <adplug/fprovide.h>
#include <adplug/opl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <tuple>
#include <vector>

#include "host/outputs/dro_capture.h"
#include "host/outputs/hotkey_captures.h"
#include "host/outputs/hotkey_recordings.h"
#include "host/outputs/wav_capture.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"
#include "platform/platform.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

using TimedWrite = std::tuple<int64_t, int, int>;  // ms, register, value

// A chip that only notes what it is told.
class RecordingOpl : public Copl {
 public:
  // The player passes no time with a write, so the stamp is whatever replayDro last set in nowMs.
  void write(int reg, int val) override { writes.emplace_back(nowMs, reg, val); }
  void init() override {}
  int64_t nowMs = 0;
  std::vector<TimedWrite> writes;
};

// Plays the file without waiting. Each update makes the writes due at one moment, and the refresh
// rate it leaves behind tells how long to wait before the next.
std::vector<TimedWrite> replayDro(const std::string& path) {
  RecordingOpl opl;
  Cdro2Player player(&opl);
  EXPECT_TRUE(player.load(path, CProvider_Filesystem()));
  opl.writes.clear();  // what loading itself writes is the player's, not the file's
  bool more = true;
  while (more) {
    more = player.update();
    // The clock moves on after the writes, so they carry the time at which they were due. A rate
    // of 4 Hz, for instance, adds 250 ms. Rounding keeps floating-point error from adding up over
    // many waits.
    opl.nowMs += std::lround(1000.0 / player.getrefresh());
  }
  return opl.writes;
}

// Reads a little-endian number of up to four bytes: 34 12 gives 0x1234. The cast to uint8_t
// matters because a signed char of 0xFF would otherwise widen to all ones and spoil the higher
// bytes.
uint32_t le(const std::string& bytes, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return v;
}

class Captures : public MachineTest {
 protected:
  // The register number goes to port 0x388 first, then the value to 0x389, since a data write goes
  // to the register selected last. Callers pass rising times, or 0 for a batch at the start.
  static void writeRegisterAt(int64_t us, uint8_t reg, uint8_t value) {
    platform::machine().clock().runUntil(us);
    writePort(0x388, reg);
    writePort(0x389, value);
  }
};

TEST_F(Captures, TheDroPlayerReplaysTheSoundingWritesAtTheirMilliseconds) {
  // A write with recorded false reaches the chip but must be left out of the file.
  struct Write {
    int64_t us;
    uint8_t reg, value;
    bool recorded;
  };
  // A long-wait pair covers at most 256 blocks of 256 ms, 65536 ms in all. The gap from 260 ms to
  // 80000 ms is 79740 ms, so the capture has to split it over several pairs.
  const std::vector<Write> writes = {
      {0, 0x01, 0x20, true},        {10, 0x04, 0x60, false},    // timer control
      {20, 0x02, 0xFF, false},      {300, 0xA0, 0x41, true},    // same millisecond as the next
      {900, 0xB0, 0x32, true},      {1500, 0x06, 0x11, false},  // no such register
      {2999, 0x20, 0x21, true},     {3000, 0x35, 0x01, true},
      {260000, 0xBD, 0xC0, true},    // a long wait
      {80000000, 0xC8, 0x0E, true},  // longer than 256 long-wait blocks
      {80000500, 0xF5, 0x03, true}, {80000900, 0x26, 0x7F, false}};
  const std::string path = (dir.path() / "song.dro").string();
  host::DroCapture capture;
  ASSERT_EQ(capture.open(path), "");
  platform::machine().opl2().addListener(&capture);
  std::vector<TimedWrite> expected;
  // The 2 us can move a write into the next millisecond: the one at 2999 lands at 3001 and is
  // expected at 3 ms, while the one at 900 lands at 902 and stays at 0.
  for (const Write& w : writes) {
    writeRegisterAt(w.us, w.reg, w.value);
    // The data write lands 2 us later: index write and data write cost 1 us each.
    if (w.recorded) expected.emplace_back((w.us + 2) / 1000, w.reg, w.value);
  }
  // The capture is a local object, so it is taken off the chip before it is finished and goes out
  // of scope.
  platform::machine().opl2().removeListener(&capture);
  // The end lies after the last write, which shows that the length in the header comes from this
  // time and not from the data: 81234567 us is 81234 ms.
  ASSERT_TRUE(capture.finish(81234567));

  EXPECT_EQ(replayDro(path), expected);
  const std::string file = readFile(path);
  EXPECT_EQ(file.substr(0, 8), "DBRAWOPL");
  EXPECT_EQ(le(file, 0x08, 4), 2u);  // version 2.0
  EXPECT_EQ(le(file, 0x10, 4), 81234u);
  // The file is a 26-byte header, the register table whose length is at 0x19, and two bytes for
  // each pair counted at 0x0C. An exact match means nothing trails behind the data.
  EXPECT_EQ(file.size(), 0x1A + le(file, 0x19, 1) + 2 * le(file, 0x0C, 4));
}

class FrameRecorder : public platform::SoundSink {
 public:
  void takeFrames(const int16_t* frames, int count) override {
    // A frame is a left and a right sample, so count frames are 2 * count values.
    all.insert(all.end(), frames, frames + 2 * count);
  }
  std::vector<int16_t> all;
};

TEST_F(Captures, TheWavFileHoldsTheMixedStreamAtTheMixRate) {
  platform::MachineConfig config;
  config.oplSynth = platform::defaultOplSynth();
  auto& m = makeMachine(config);
  const std::string path = (dir.path() / "out.wav").string();
  host::WavCapture wav;
  ASSERT_EQ(wav.open(path), "");
  // Joins the mixer at the same moment as the WAV capture, so both receive the same frames and can
  // be compared sample by sample.
  FrameRecorder recorder;
  m.mixer().addSink(&wav);
  m.mixer().addSink(&recorder);
  for (auto [reg, value] : std::vector<std::pair<uint8_t, uint8_t>>{
           {0x20, 0x21}, {0x23, 0x21}, {0x43, 0x00}, {0x63, 0xF0}, {0x83, 0x0F}, {0xA0, 0x41}})
    writeRegisterAt(0, reg, value);
  // This write sets the key-on bit, so the stream holds 50 ms before the note and 200 ms of it.
  writeRegisterAt(50000, 0xB0, 0x32);
  m.clock().runUntil(250000);
  // The mixer holds back its latest frames. They have to be pushed out before the sink is removed,
  // or the file would end short of 250 ms.
  m.mixer().finishAt(m.clock().nowUs());
  m.mixer().removeSink(&wav);
  ASSERT_TRUE(wav.finish());

  const std::string file = readFile(path);
  // 250 ms at 48 frames per ms is 12000 frames of 4 bytes, and with the 44-byte header that makes
  // 48044 bytes.
  ASSERT_EQ(file.size(), 44 + 250000 * 48 / 1000 * 4u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(le(file, 4, 4), file.size() - 8);
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(file, 20, 2), 1u);  // PCM
  EXPECT_EQ(le(file, 22, 2), 2u);
  EXPECT_EQ(le(file, 24, 4), 48000u);
  EXPECT_EQ(le(file, 34, 2), 16u);
  EXPECT_EQ(file.substr(36, 4), "data");
  EXPECT_EQ(le(file, 40, 4), file.size() - 44);
  ASSERT_EQ(recorder.all.size() * 2, file.size() - 44);
  // Counts clearly audible samples, because two silent streams would match as well.
  int loud = 0;
  for (size_t i = 0; i < recorder.all.size(); ++i) {
    ASSERT_EQ(int16_t(le(file, 44 + 2 * i, 2)), recorder.all[i]) << "sample " << i;
    loud += std::abs(recorder.all[i]) > 1000;
  }
  EXPECT_GT(loud, 1000);
}

// The captures must depend on machine time alone, not on how fast the host runs. The same game is
// run twice, and files holds audio and OPL of the first run at 0 and 1, of the second at 2 and 3.
TEST(CapturesOfARun, FollowMachineTimeAndRepeatByteForByte) {
  TempDir game;
  testing_support::makeBrokenGame(game);
  std::vector<std::string> files;
  for (int run = 0; run < 2; ++run) {
    const auto wav = (game.path() / ("run" + std::to_string(run) + ".wav")).string();
    const auto dro = (game.path() / ("run" + std::to_string(run) + ".dro")).string();
    const BlimzRun r =
        runBlimz(game.path(), {"--capture-audio", wav, "--capture-opl", dro, "--max-seconds", "3"});
    const int64_t endUs = r.dump["machineTimeUs"].get<int64_t>();
    const std::string audio = readFile(wav);
    EXPECT_EQ(audio.size(), 44 + 4u * platform::SoundMixer::framesDueAt(endUs)) << r.stderrText;
    const std::string opl = readFile(dro);
    ASSERT_GE(opl.size(), 0x1Au);
    EXPECT_EQ(le(opl, 0x10, 4), endUs / 1000);
    files.push_back(audio);
    files.push_back(opl);
  }
  EXPECT_EQ(files[0], files[2]);
  EXPECT_EQ(files[1], files[3]);
}

// The registers a YM3812 has, timers aside: the ones that make its sound.
bool soundingRegister(int r) {
  if (r == 0x01 || r == 0x08 || r == 0xBD) return true;
  // Nine channels, so offsets 0 to 8 from each base.
  for (int base : {0xA0, 0xB0, 0xC0})
    if (r >= base && r <= base + 8) return true;
  for (int base : {0x20, 0x40, 0x60, 0x80, 0xE0}) {
    const int slot = r - base;
    // The 18 operators sit at offsets 0x00 to 0x15 with two unused places after every six. 0x35 is
    // offset 21, and 21 % 8 is 5, so it counts; 0x26 is offset 6 and does not.
    if (slot >= 0 && slot <= 0x15 && slot % 8 < 6) return true;
  }
  return false;
}

// Rebuilds the expected replay from the port trace, an independent record of the same run, and
// requires the DRO to give the same writes in the same milliseconds.
TEST(CapturesOfARun, TheDroReplaysTheChipWritesOfThePortTrace) {
  TempDir game;
  testing_support::makeBrokenGame(game);
  const auto dro = (game.path() / "run.dro").string();
  const auto trace = (game.path() / "ports.txt").string();
  runBlimz(game.path(), {"--capture-opl", dro, "--trace-ports", trace, "--max-seconds", "2"});
  std::vector<TimedWrite> expected;
  std::istringstream lines(readFile(trace));
  int64_t us = 0;
  char rw = 0;
  unsigned port = 0, value = 0, selected = 0;
  // Times are decimal, port and value hexadecimal, so the stream has to be switched back at the
  // end of each line.
  while (lines >> us >> rw >> std::hex >> port >> value >> std::dec) {
    if (rw != 'W') continue;
    // A data write doesn't name its register, so the last index write is remembered for it.
    if (port == 0x388) selected = value;
    if (port == 0x389 && soundingRegister(int(selected)))
      expected.emplace_back(us / 1000, selected, value);
  }
  ASSERT_GT(expected.size(), 100u);  // the start-up's chip reset at least
  EXPECT_EQ(replayDro(dro), expected);
}

TEST(CapturesOfARun, AnUnwritableCaptureIsABadOption) {
  TempDir game;
  // The folders in this path don't exist, so the file can't be created and the run ends with
  // status 2.
  for (const char* option : {"--capture-audio", "--capture-opl"}) {
    const BlimzRun r =
        runBlimz(game.path(), {option, (game.path() / "no" / "such" / "file").string()});
    EXPECT_EQ(r.exitStatus, 2) << option;
    EXPECT_NE(r.stderrText.find("cannot write"), std::string::npos) << r.stderrText;
  }
}

}  // namespace

namespace {

// A recording started and stopped by the hotkey on a sounding chip, with nobody else listening:
// it starts in the sound and rises from silence, and it falls back to silence at its end.
TEST_F(Captures, AHotkeyRecordingStartsInTheSoundAndFadesAtBothEnds) {
  platform::MachineConfig config;
  config.oplSynth = platform::defaultOplSynth();
  auto& m = makeMachine(config);
  for (auto [reg, value] : std::vector<std::pair<uint8_t, uint8_t>>{{0x20, 0x21},
                                                                    {0x23, 0x21},
                                                                    {0x40, 0x00},
                                                                    {0x43, 0x00},
                                                                    {0x60, 0xF0},
                                                                    {0x63, 0xF0},
                                                                    {0x83, 0x0F},
                                                                    {0xA0, 0x41},
                                                                    {0xB0, 0x32}})
    writeRegisterAt(0, reg, value);
  host::HotkeyRecordings captures(dir.path());
  // The note sounds for 100 ms before the recording starts, so the recording has to begin in the
  // middle of a tone.
  m.clock().runUntil(100000);
  captures.toggleAudio(m);
  ASSERT_TRUE(captures.recordingAudio());
  m.clock().runUntil(300000);
  captures.toggleAudio(m);
  ASSERT_FALSE(captures.recordingAudio());

  const std::string file = readFile((dir.path() / "audio-0001.wav").string());
  ASSERT_GT(file.size(), 44u);
  // Takes the left sample of a frame: four bytes per frame, the first two being the left channel.
  const auto sample = [&](size_t frame) { return int16_t(le(file, 44 + 4 * frame, 2)); };
  const size_t frames = (file.size() - 44) / 4;
  // 200 ms of machine time, less the frames the mixer's delay holds back at the stop.
  EXPECT_EQ(frames, 200u * 48 - platform::kMixLatencyFrames);
  int loudest = 0;
  for (size_t f = 0; f < frames; ++f) loudest = std::max(loudest, std::abs(int(sample(f))));
  // The limits below are fractions of loudest, so they mean something only if the recording is
  // clearly audible.
  ASSERT_GT(loudest, 3000);
  // Sound from the first millisecond on (not 10 ms of digital zero), faded in over 5 ms.
  int firstMs = 0, fadeStart = 0, afterFade = 0;
  for (size_t f = 0; f < 48; ++f) firstMs = std::max(firstMs, std::abs(int(sample(f))));
  for (size_t f = 0; f < 4; ++f) fadeStart = std::max(fadeStart, std::abs(int(sample(f))));
  // 5 ms are 240 frames, so this looks at the 5 ms right after the fade-in, where the tone must be
  // back at more than half its peak.
  for (size_t f = 240; f < 480; ++f) afterFade = std::max(afterFade, std::abs(int(sample(f))));
  EXPECT_GT(firstMs, 0);
  EXPECT_LT(fadeStart, loudest / 100);
  EXPECT_GT(afterFade, loudest / 2);
  int lastFrames = 0, beforeFade = 0;
  for (size_t f = frames - 4; f < frames; ++f)
    lastFrames = std::max(lastFrames, std::abs(int(sample(f))));
  // The mirror of the check at the start: the 5 ms just before the fade-out must still be loud,
  // while the last four frames are almost silent.
  for (size_t f = frames - 480; f < frames - 240; ++f)
    beforeFade = std::max(beforeFade, std::abs(int(sample(f))));
  EXPECT_LT(lastFrames, loudest / 100);
  EXPECT_GT(beforeFade, loudest / 2);
}

}  // namespace
