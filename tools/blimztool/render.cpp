// The render verb: a song of a game directory played by the front end's own sequencer on
// the simulated FM chip, written as a 16-bit stereo WAV file. What it writes is what the
// screens play, row for row.
#include <cstdio>
#include <stdexcept>

#include "blimztool/game_formats.h"
#include "blimztool/verbs.h"
#include "common/error_code.h"
#include "driver/program_driver.h"
#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "host/outputs/wav_capture.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"

namespace blimztool {

namespace {

constexpr int kDefaultSeconds = 20, kLongestSeconds = 600;
constexpr int64_t kMicroseconds = 1000000;

// Start-up as the program does it (chip test and reset, the bank), the song, then the
// sequencer's tick as a screen's frame loop calls it.
void play(const std::string& song, int64_t untilUs) {
  if (detectFmChip()) resetFmChip();
  musicEnabled = 1;
  loadInstrumentBank();
  loadSong(song);
  while (platform::machine().clock().nowUs() < untilUs) musicTick();
  platform::machine().mixer().finishAt(platform::machine().clock().nowUs());
}

// Takes "--opl NAME" or "--opl=NAME" out of the arguments; the default emulator without it.
std::string takeOplName(Arguments& args) {
  std::string name = platform::defaultOplSynth();
  for (size_t i = 0; i < args.size();) {
    if (args[i] == "--opl" && i + 1 < args.size()) {
      name = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else if (args[i].rfind("--opl=", 0) == 0) {
      name = args[i].substr(6);
      args.erase(args.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (!platform::hasOplSynth(name)) {
    std::string known;
    for (const auto& synth : platform::oplSynths()) known += " " + synth.name;
    throw std::runtime_error("no FM synthesis emulator '" + name + "' (there are:" + known + ")");
  }
  return name;
}

}  // namespace

int runRender(const Arguments& given) {
  Arguments args = given;
  const std::string oplName = takeOplName(args);
  if (args.size() < 3 || args.size() > 4) {
    std::fprintf(stderr, "usage: blimztool render GAMEDIR SONG OUT.wav [SECONDS] [--opl NAME]\n");
    return 2;
  }
  const int seconds = args.size() == 4 ? std::stoi(args[3]) : kDefaultSeconds;
  if (seconds < 1 || seconds > kLongestSeconds)
    throw std::runtime_error("SECONDS is a whole number 1..600");
  // The program's raw opens create a missing file empty; a tool leaves the directory as it is.
  for (const std::string& needed : {kInstrumentFile, "sound\\" + args[1]})
    if (!findGameFile(args[0], needed)) throw std::runtime_error("no " + needed + " in " + args[0]);
  platform::MachineConfig config;
  config.gameDir = args[0];
  config.oplSynth = oplName;
  platform::createMachine(config);
  host::WavCapture capture;
  if (const std::string reason = capture.open(args[2]); !reason.empty()) {
    platform::destroyMachine();
    throw std::runtime_error(reason);
  }
  platform::machine().mixer().addSink(&capture);
  int status = 0;
  try {
    createSharedTables();
    play(args[1], seconds * kMicroseconds);
  } catch (const ErrorCode& failure) {
    std::fprintf(stderr, "blimztool render: %s stops with error %d (%s)\n", args[1].c_str(),
                 failure.code, errorMessage(failure.code));
    status = 1;
  }
  platform::machine().mixer().removeSink(&capture);
  platform::destroyMachine();
  const bool written = capture.finish();
  // A song that stops with an error leaves no half file behind.
  if (status != 0)
    std::remove(args[2].c_str());
  else if (!written)
    throw std::runtime_error("cannot write " + args[2]);
  return status;
}

}  // namespace blimztool
