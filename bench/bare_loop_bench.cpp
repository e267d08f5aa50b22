// The floor for a realtime screen: a bare loop that scrolls a 320x16 strip of a 64 KB picture
// at the display's 70.086 Hz and sleeps to each next refresh, as the main menu's scroller does
// with nothing else around it. The main menu's realtime figure (front_end_bench) is held to
// twice this.
#include <benchmark/benchmark.h>
#include <time.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "process_cpu.h"

namespace {

constexpr int64_t kRefreshNs = 14268391;  // 1 / 70.086 Hz
constexpr int kStripBytes = 320 * 16;
constexpr int kRefreshes = 700;  // ten seconds

void sleepUntil(timespec& at, int64_t ns) {
  at.tv_nsec += ns;
  while (at.tv_nsec >= 1000000000) {
    at.tv_nsec -= 1000000000;
    ++at.tv_sec;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

void BareScrollLoop(benchmark::State& state) {
  static std::array<uint8_t, 65536> picture{};
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = cpuSeconds();
    timespec start{}, at{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    at = start;
    for (int r = 0; r < kRefreshes; ++r) {
      uint8_t* strip = picture.data() + 160 * 320;
      std::memmove(strip, strip + 1, kStripBytes - 1);
      strip[kStripBytes - 1] = static_cast<uint8_t>(r);
      benchmark::DoNotOptimize(picture.data());
      sleepUntil(at, kRefreshNs);
    }
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    wall += double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    cpu += cpuSeconds() - cpu0;
  }
  state.counters["cpu_s_per_wall_s"] = cpu / wall;
}

BENCHMARK(BareScrollLoop)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
