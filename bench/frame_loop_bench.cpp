// The main menu's frame loop (retrace wait, capture and draw of a 304x17 block, one read of
// the pacing byte) for 10 machine seconds, in both pacings.
//   fast:     machine seconds per wall second
//   realtime: process CPU seconds per wall second, and the spread of the retrace intervals
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"
#include "process_cpu.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"

namespace {

constexpr int64_t kMachineUs = 10'000'000;

// Host moments of the retrace starts, for the spread of their intervals.
class RetraceTimes : public platform::HostLink {
 public:
  void retraceStarted() override { times.push_back(std::chrono::steady_clock::now()); }
  std::vector<std::chrono::steady_clock::time_point> times;
};

void runFrames() {
  std::vector<uint8_t> strip(2801 * 2);
  setScreenMode(ScreenMode::Graphics320x200);
  while (platform::machine().clock().nowUs() < kMachineUs) {
    captureBlock(16, 180, 319, 196, ByteBuffer(strip), 0);
    waitVerticalRetrace();
    drawBlock(15, 180, ByteBuffer(strip), 0, DrawAction::Copy);
    benchmark::DoNotOptimize(readMemoryByte(platform::kMotorCountAddress));
  }
}

void FrameLoopFast(benchmark::State& state) {
  for (auto _ : state) {
    platform::MachineConfig config;
    config.pacing = platform::Pacing::Fast;
    platform::createMachine(config);
    const auto start = std::chrono::steady_clock::now();
    runFrames();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["machine_s_per_wall_s"] = kMachineUs / 1e6 / wall;
    platform::destroyMachine();
  }
}
BENCHMARK(FrameLoopFast)->Iterations(3)->Unit(benchmark::kMillisecond);

void FrameLoopRealtime(benchmark::State& state) {
  for (auto _ : state) {
    platform::MachineConfig config;
    config.pacing = platform::Pacing::Realtime;
    auto& m = platform::createMachine(config);
    RetraceTimes retraces;
    m.setHostLink(&retraces);
    const double cpu0 = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    runFrames();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_s_per_wall_s"] = (cpuSeconds() - cpu0) / wall;
    double sum = 0, sumSquares = 0, worst = 0;
    const double nominal = 1e6 / 70.086;
    // The first retraces fall before the loop has started (machine set-up): left out.
    constexpr size_t kWarmUp = 4;
    for (size_t i = kWarmUp + 1; i < retraces.times.size(); ++i) {
      const double us =
          std::chrono::duration<double, std::micro>(retraces.times[i] - retraces.times[i - 1])
              .count();
      sum += us, sumSquares += us * us;
      worst = std::max(worst, std::fabs(us - nominal));
    }
    const double n = static_cast<double>(retraces.times.size() - kWarmUp - 1);
    state.counters["retrace_mean_us"] = sum / n;
    state.counters["retrace_stddev_us"] =
        std::sqrt(std::max(0.0, sumSquares / n - (sum / n) * (sum / n)));
    state.counters["retrace_worst_dev_us"] = worst;
    platform::destroyMachine();
  }
}
BENCHMARK(FrameLoopRealtime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
