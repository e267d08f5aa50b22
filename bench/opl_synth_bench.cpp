// FM synthesis cost: how many machine seconds each emulator renders per wall second with eight
// channels sounding, alone and through the chip and the mixer (resampling included), and the
// chip's rate conversion alone on the same sound.
#include <benchmark/benchmark.h>

#include <vector>

#include "eight_voices.h"
#include "platform/chip_rate_converter.h"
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

// One second of the default emulator's eight voices converted from the chip rate to the mix's.
void chipRateConversion(benchmark::State& state) {
  auto synth = platform::makeOplSynth(platform::defaultOplSynth());
  keyEightChannels([&](int reg, int value) { synth->write(uint8_t(reg), uint8_t(value)); });
  std::vector<int16_t> rendered(platform::kOplChipRateHz);
  synth->render(rendered.data(), platform::kOplChipRateHz);
  std::vector<float> second(rendered.begin(), rendered.end()), out;
  for (float& s : second) s /= 32768.0f;
  platform::ChipRateConverter converter;
  for (auto _ : state) {
    out.clear();
    converter.process(second.data(), platform::kOplChipRateHz, out);
    benchmark::DoNotOptimize(out.data());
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

const bool kRegistered = [] {
  for (const auto& e : platform::oplSynths())
    benchmark::RegisterBenchmark(("OplSynth/" + e.name).c_str(), synthAlone, e.name)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ChipRateConversion", chipRateConversion)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OplChipThroughMixer/default", chipThroughMixer)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
