// The main menu and the name entry, each for 10 machine seconds with no key pressed, over a
// small game directory of their own, in both pacings.
//   fast:     machine seconds per wall second (and per CPU second)
//   realtime: process CPU seconds per wall second
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "process_cpu.h"
#include "digital/sample_playback.h"
#include "driver/program_driver.h"
#include "driver/startup_screen.h"
#include "fm/fm_chip.h"
#include "keyboard/keyboard_module.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "screens/main_menu.h"
#include "screens/name_entry.h"

namespace {

constexpr int64_t kMachineUs = 10'000'000;

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A full-screen ImageFile: marker, segment, offset, length, then the pixels.
std::string pictureFile(const std::string& pixels) {
  std::string header = {'\xFD', '\0', '\xA0', '\0', '\0', '\x00', '\xFA'};
  return header + pixels;
}

// Every glyph a solid block 4 pixels wide with an empty column after it.
std::string fontSheet() {
  std::string pixels(64000, '\0');
  const auto band = [&](int firstRow, int rows, int glyphs) {
    for (int k = 0; k < glyphs; ++k)
      for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 5 * k; x < 5 * k + 4; ++x)
          pixels[static_cast<size_t>(y * 320 + x)] = static_cast<char>(1 + k);
  };
  band(164, 15, 32);
  band(183, 17, 26);
  return pictureFile(pixels);
}

std::string song() {
  std::string s = std::string("This is Zonkotrack!") + std::string(4, '\0') + "Y";
  for (int row = 0; row < 64; ++row) s += std::string{'\0', '\1', '\x30'};
  return s + std::string(7, '\x40');
}

class GameDir {
 public:
  GameDir()
      : path_(std::filesystem::temp_directory_path() /
              ("blimz-bench-" + std::to_string(::getpid()))) {
    writeFile(path_ / "sound/pinapple.ztk", song());
    writeFile(path_ / "sound/hbeat.ztk", song());
    writeFile(path_ / "data/keyb.prg",
              std::string{'\xFD', '\0', '\0', '\0', '\0', '\0', '\x02'} + std::string(512, '\0'));
    writeFile(path_ / "data/scroll.txt",
              "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. 0123456789 \r\n");
    writeFile(path_ / "graphics/buy.bin", fontSheet());
    writeFile(path_ / "graphics/blimztit.pal", std::string(768, '\x20'));
    writeFile(path_ / "graphics/blimztit.bin", pictureFile(std::string(64000, '\x07')));
  }
  ~GameDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh machine with the program's tables as the start-up screen leaves them (no digital
// sound), running one screen until the machine time is up.
template <typename Screen>
void runScreen(benchmark::State& state, platform::Pacing pacing, Screen screen) {
  const GameDir game;
  for (auto _ : state) {
    platform::MachineConfig config;
    config.pacing = pacing;
    config.gameDir = game.path();
    auto& m = platform::createMachine(config);
    createSharedTables();
    musicEnabled = 1;
    digitalSoundDisabled = 1;
    const char* labels[] = {"PLAY GAME",  "GAME OPTIONS", "RECORDING OPTIONS",
                            "NAME ENTRY", "HELP!!!",      "QUIT..."};
    for (int i = 0; i < 6; ++i) menuItems[i] = labels[i];
    installKeyboardModule();
    m.clock.schedule(kMachineUs, [] {
      throw platform::RunEnded{platform::Ending::TimeLimit, 0, 0, {}};
    });
    const double cpu0 = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    try {
      screen();
    } catch (const platform::RunEnded&) {
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pacing == platform::Pacing::Fast) {
      state.counters["machine_s_per_wall_s"] = kMachineUs / 1e6 / wall;
      // On a loaded host the wall figure wanders; the CPU figure is the program's own cost.
      state.counters["machine_s_per_cpu_s"] = kMachineUs / 1e6 / (cpuSeconds() - cpu0);
    } else {
      state.counters["cpu_s_per_wall_s"] = (cpuSeconds() - cpu0) / wall;
    }
    platform::destroyMachine();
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

BENCHMARK(MainMenuFast)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MainMenuRealtime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NameEntryFast)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(NameEntryRealtime)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
