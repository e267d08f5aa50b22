// The intro's playback (a 160x100 frame loaded from its file and drawn each clock step, with
// the song) for several machine seconds, in both pacings.
//   fast:     machine seconds per wall second
//   realtime: process CPU seconds per wall second
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/program_driver.h"
#include "fm/fm_chip.h"
#include "platform/machine.h"
#include "process_cpu.h"
#include "screen/intro.h"

namespace {

constexpr int64_t kFastMachineUs = 20'000'000;
constexpr int64_t kRealtimeMachineUs = 5'000'000;
constexpr int kFrames = 12;

void put(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string word(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Frames of 160 x 100 pixels, a palette and a song with a note every other row.
std::filesystem::path writeIntroData() {
  auto dir =
      std::filesystem::temp_directory_path() / ("blimz-bench-intro-" + std::to_string(::getpid()));
  for (int n = 1; n <= kFrames; ++n) {
    std::string block = word(160 * 8) + word(100);
    for (int i = 0; i < 160 * 100; ++i) block += static_cast<char>((i + n * 7) & 0xFF);
    char name[32];
    std::snprintf(name, sizeof name, "intro/intro%03d.zfr", n);
    put(dir / name, std::string("\xFD", 1) + word(0xA000) + word(0) +
                        word(static_cast<int>(block.size())) + block);
  }
  put(dir / "intro/intro.pl2", std::string(768, '\x20'));
  std::string song = std::string("This is Zonkotrack!") + "\x01\x02" + std::string(2, '\0') + "Y";
  for (int row = 0; row < 64; row += 2)
    song += std::string(row == 0 ? "\0" : "\x01", 1) + "\x01" + static_cast<char>(48 + row % 12);
  song += "\x01" + std::string(7, '\x40');  // channel 0's last empty row, seven empty channels
  put(dir / "sound/intro.ztk", song);
  return dir;
}

// Runs the intro until a key typed at `untilUs` ends it.
void runIntroFor(int64_t untilUs) {
  createSharedTables();
  musicEnabled = 1;
  platform::machine().clock().schedule(untilUs, [] {
    platform::machine().keyboard().press({28, false, 13});
  });
  runIntro();
}

void IntroPlaybackFast(benchmark::State& state) {
  const auto dir = writeIntroData();
  for (auto _ : state) {
    platform::MachineConfig config;
    config.pacing = platform::Pacing::Fast;
    config.gameDir = dir;
    platform::createMachine(config);
    const auto start = std::chrono::steady_clock::now();
    runIntroFor(kFastMachineUs);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["machine_s_per_wall_s"] = platform::machine().clock().nowUs() / 1e6 / wall;
    platform::destroyMachine();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(IntroPlaybackFast)->Iterations(3)->Unit(benchmark::kMillisecond);

void IntroPlaybackRealtime(benchmark::State& state) {
  const auto dir = writeIntroData();
  for (auto _ : state) {
    platform::MachineConfig config;
    config.pacing = platform::Pacing::Realtime;
    config.gameDir = dir;
    platform::createMachine(config);
    const double cpu0 = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    runIntroFor(kRealtimeMachineUs);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_s_per_wall_s"] = (cpuSeconds() - cpu0) / wall;
    platform::destroyMachine();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(IntroPlaybackRealtime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
