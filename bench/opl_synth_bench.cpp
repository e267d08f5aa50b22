// FM synthesis cost: how many machine seconds each emulator renders per wall second with eight
// channels sounding, alone and through the chip and the mixer (resampling included).
#include <benchmark/benchmark.h>

#include <vector>

#include "eight_voices.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"

namespace {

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
    m.opl2().writePort(platform::kOplAddressPort, uint8_t(reg), m.clock().nowUs());
    m.opl2().writePort(platform::kOplDataPort, uint8_t(value), m.clock().nowUs());
  });
  int64_t us = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 70; ++frame) m.mixer().advanceTo(us += 14268);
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
