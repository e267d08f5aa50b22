// What a WAV capture costs beside the synthesis: the default FM emulator with eight channels
// sounding, behind the chip and the mixer, advanced one refresh at a time with no sink and
// with a WAV capture. The capture's cost is the difference; the target is at most the
// synthesis's own (OplSynth/mame in opl_synth_bench).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "eight_voices.h"
#include "host/outputs/wav_capture.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"

namespace {

void keyEightChannelsOnTheChip(platform::Machine& m) {
  keyEightChannels([&](int reg, int value) {
    m.opl2().writePort(platform::kOplAddressPort, uint8_t(reg), m.clock().nowUs());
    m.opl2().writePort(platform::kOplDataPort, uint8_t(value), m.clock().nowUs());
  });
}

void mixOneSecondAtATime(benchmark::State& state, bool capture) {
  platform::MachineConfig config;
  config.oplSynth = platform::defaultOplSynth();
  auto& m = platform::createMachine(config);
  keyEightChannelsOnTheChip(m);
  const auto path = std::filesystem::temp_directory_path() / "blimz-bench-capture.wav";
  std::unique_ptr<host::WavCapture> wav;
  if (capture) {
    wav = std::make_unique<host::WavCapture>();
    if (!wav->open(path.string()).empty()) state.SkipWithError("cannot write the capture");
    m.mixer().addSink(wav.get());
  }
  int64_t us = 0;
  for (auto _ : state)
    for (int frame = 0; frame < 70; ++frame) m.mixer().advanceTo(us += 14268);
  state.counters["x_realtime"] = benchmark::Counter(us / 1e6, benchmark::Counter::kIsRate);
  if (wav) {
    m.mixer().removeSink(wav.get());
    wav->finish();
    std::filesystem::remove(path);
  }
  platform::destroyMachine();
}

BENCHMARK_CAPTURE(mixOneSecondAtATime, noSink, false)
    ->Name("SoundMix/noSink")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixOneSecondAtATime, wavCapture, true)
    ->Name("SoundMix/wavCapture")
    ->Unit(benchmark::kMillisecond);

}  // namespace
