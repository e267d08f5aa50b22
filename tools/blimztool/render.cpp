// The render verb: a song of a game directory played by the front end's own sequencer on
// the simulated FM chip, written as a 16-bit stereo WAV file. What it writes is what the
// screens play, row for row.
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "blimztool/game_formats.h"
#include "blimztool/verbs.h"
#include "driver/program_driver.h"
#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "platform/error_code.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"

namespace blimztool {

namespace {

constexpr int kDefaultSeconds = 20, kLongestSeconds = 600;
constexpr int64_t kMicroseconds = 1000000;

class WavCapture : public platform::SoundSink {
 public:
  void takeFrames(const int16_t* frames, int count) override {
    samples_.insert(samples_.end(), frames, frames + count * platform::kMixChannels);
  }

  void write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * sizeof(int16_t));
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto le16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)), out.put(static_cast<char>(v >> 8)); };
    out << "RIFF";
    le32(36 + dataBytes);
    out << "WAVEfmt ";
    le32(16), le16(1), le16(platform::kMixChannels), le32(platform::kMixRate);
    le32(platform::kMixRate * platform::kMixChannels * 2), le16(platform::kMixChannels * 2), le16(16);
    out << "data";
    le32(dataBytes);
    for (int16_t s : samples_) le16(static_cast<uint16_t>(s));
    if (!out) throw std::runtime_error("cannot write " + path);
  }

 private:
  std::vector<int16_t> samples_;
};

// Start-up as the program does it (chip test and reset, the bank), the song, then the
// sequencer's tick as a screen's frame loop calls it.
void play(const std::string& song, int64_t untilUs) {
  if (detectFmChip()) resetFmChip();
  musicEnabled = 1;
  loadInstrumentBank();
  loadSong(song);
  while (platform::machine().clock.nowUs() < untilUs) musicTick();
  platform::machine().mixer.advanceTo(platform::machine().clock.nowUs());
}

}  // namespace

int runRender(const Arguments& args) {
  if (args.size() < 3 || args.size() > 4) {
    std::fprintf(stderr, "usage: blimztool render GAMEDIR SONG OUT.wav [SECONDS]\n");
    return 2;
  }
  const int seconds = args.size() == 4 ? std::stoi(args[3]) : kDefaultSeconds;
  if (seconds < 1 || seconds > kLongestSeconds) throw std::runtime_error("SECONDS is a whole number 1..600");
  // The program's raw opens create a missing file empty; a tool leaves the directory as it is.
  for (const std::string& needed : {kInstrumentFile, "sound\\" + args[1]})
    if (!findGameFile(args[0], needed)) throw std::runtime_error("no " + needed + " in " + args[0]);
  platform::MachineConfig config;
  config.gameDir = args[0];
  config.oplSynth = platform::defaultOplSynth();
  platform::createMachine(config);
  WavCapture capture;
  platform::machine().mixer.addSink(&capture);
  int status = 0;
  try {
    createSharedTables();
    play(args[1], seconds * kMicroseconds);
  } catch (const ErrorCode& failure) {
    std::fprintf(stderr, "blimztool render: %s stops with error %d (%s)\n", args[1].c_str(), failure.code,
                 errorMessage(failure.code));
    status = 1;
  }
  platform::machine().mixer.removeSink(&capture);
  platform::destroyMachine();
  if (status == 0) capture.write(args[2]);
  return status;
}

}  // namespace blimztool
