// The main menu and the name entry, each for 10 machine seconds with no key pressed, over a
// small game directory of their own, in both pacings.
//   fast:     machine seconds per wall second (and per CPU second)
//   realtime: process CPU seconds per wall second
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_game.h"
#include "digital/sample_playback.h"
#include "driver/program_driver.h"
#include "driver/startup_screen.h"
#include "fm/fm_chip.h"
#include "keyboard/keyboard_module.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "process_cpu.h"
#include "screens/main_menu.h"
#include "screens/name_entry.h"

namespace {

constexpr int64_t kMachineUs = bench::kScreenMachineUs;

// A fresh machine with the program's tables as the start-up screen leaves them (no digital
// sound), running one screen until the machine time is up. The figures are over all the
// iterations together, as one short run is at the mercy of a single page fault or preemption.
template <typename Screen>
void runScreen(benchmark::State& state, platform::Pacing pacing, Screen screen) {
  const bench::GameDir game;
  double wall = 0, cpu = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    bench::menuMachine(game, pacing);
    const double cpu0 = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    try {
      screen();
    } catch (const platform::RunEnded&) {
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += cpuSeconds() - cpu0;
    ++runs;
    platform::destroyMachine();
  }
  const double machineSeconds = double(runs) * kMachineUs / 1e6;
  if (pacing == platform::Pacing::Fast) {
    state.counters["machine_s_per_wall_s"] = machineSeconds / wall;
    // On a loaded host the wall figure wanders; the CPU figure is the program's own cost.
    state.counters["machine_s_per_cpu_s"] = machineSeconds / cpu;
  } else {
    state.counters["cpu_s_per_wall_s"] = cpu / wall;
  }
}

void MainMenuFast(benchmark::State& state) {
  runScreen(state, platform::Pacing::Fast, runMainMenu);
}
void MainMenuRealtime(benchmark::State& state) {
  runScreen(state, platform::Pacing::Realtime, runMainMenu);
}
void NameEntryFast(benchmark::State& state) {
  runScreen(state, platform::Pacing::Fast, [] { enterName(); });
}
void NameEntryRealtime(benchmark::State& state) {
  runScreen(state, platform::Pacing::Realtime, [] { enterName(); });
}

BENCHMARK(MainMenuFast)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(MainMenuRealtime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NameEntryFast)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(NameEntryRealtime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
