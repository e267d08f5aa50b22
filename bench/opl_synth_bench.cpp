// FM synthesis cost: how many machine seconds each emulator renders per wall second with eight
// channels sounding, alone and through the chip and the mixer (resampling included).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine.h"
#include "platform/opl_synth.h"

namespace {

// Eight voices with feedback and modulation, so no emulator can take a silent shortcut.
template <typename Write>
void keyEightChannels(Write write) {
  constexpr uint8_t kModulator[8] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11};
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

void synthAlone(benchmark::State& state, const std::string& name) {
  auto synth = platform::makeOplSynth(name);
  keyEightChannels([&](int reg, int value) { synth->write(uint8_t(reg), uint8_t(value)); });
  std::vector<int16_t> second(platform::kOplChipRateHz);
  for (auto _ : state) {
    synth->render(second.data(), platform::kOplChipRateHz);
    benchmark::DoNotOptimize(second.data());
  }
  state.counters["x_realtime"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The default emulator behind the chip and the mixer, advanced one refresh at a time.
void chipThroughMixer(benchmark::State& state) {
  platform::MachineConfig config;
  config.oplSynth = platform::defaultOplSynth();
  auto& m = platform::createMachine(config);
  keyEightChannels([&](int reg, int value) {
    m.opl2.writePort(platform::kOplAddressPort, uint8_t(reg), m.clock.nowUs());
    m.opl2.writePort(platform::kOplDataPort, uint8_t(value), m.clock.nowUs());
  });
  int64_t us = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 70; ++frame) m.mixer.advanceTo(us += 14268);
  }
  state.counters["x_realtime"] = benchmark::Counter(us / 1e6, benchmark::Counter::kIsRate);
  platform::destroyMachine();
}

const bool registered = [] {
  for (const auto& e : platform::oplSynths())
    benchmark::RegisterBenchmark(("OplSynth/" + e.name).c_str(), synthAlone, e.name)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OplChipThroughMixer/default", chipThroughMixer)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
