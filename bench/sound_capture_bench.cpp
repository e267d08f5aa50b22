// What a WAV capture costs beside the synthesis: the default FM emulator with eight channels
// sounding, behind the chip and the mixer, advanced one refresh at a time with no sink and
// with a WAV capture. The capture's cost is the difference; the target is at most the
// synthesis's own (OplSynth/mame in opl_synth_bench).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/wav_capture.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"

namespace {

void keyEightChannels(platform::Machine& m) {
  constexpr uint8_t kModulator[8] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11};
  auto write = [&](int reg, int value) {
    m.opl2.writePort(platform::kOplAddressPort, uint8_t(reg), m.clock.nowUs());
    m.opl2.writePort(platform::kOplDataPort, uint8_t(value), m.clock.nowUs());
  };
  for (int ch = 0; ch < 8; ++ch) {
    const uint8_t op = kModulator[ch];
    for (uint8_t slot : {op, static_cast<uint8_t>(op + 3)}) {
      write(0x20 + slot, 0x21);
      write(0x40 + slot, slot == op ? 0x10 : 0x00);
      write(0x60 + slot, 0xF2);
      write(0x80 + slot, 0x25);
    }
    write(0xC0 + ch, 0x0C);
    const int fNumber = 0x157 + 24 * ch;
    write(0xA0 + ch, fNumber & 0xFF);
    write(0xB0 + ch, 0x20 | 4 << 2 | fNumber >> 8);
  }
}

void mixOneSecondAtATime(benchmark::State& state, bool capture) {
  platform::MachineConfig config;
  config.oplSynth = platform::defaultOplSynth();
  auto& m = platform::createMachine(config);
  keyEightChannels(m);
  const auto path = std::filesystem::temp_directory_path() / "blimz-bench-capture.wav";
  std::unique_ptr<host::WavCapture> wav;
  if (capture) {
    wav = std::make_unique<host::WavCapture>();
    if (!wav->open(path.string()).empty()) state.SkipWithError("cannot write the capture");
    m.mixer.addSink(wav.get());
  }
  int64_t us = 0;
  for (auto _ : state)
    for (int frame = 0; frame < 70; ++frame) m.mixer.advanceTo(us += 14268);
  state.counters["x_realtime"] = benchmark::Counter(us / 1e6, benchmark::Counter::kIsRate);
  if (wav) {
    m.mixer.removeSink(wav.get());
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
