// A small game directory of the benchmarks' own, and a machine set up as the start-up screen
// leaves it (tables, menu labels, the keyboard module, no digital sound) for one screen's run.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "digital/sample_playback.h"
#include "driver/program_driver.h"
#include "driver/startup_screen.h"
#include "fm/fm_chip.h"
#include "keyboard/keyboard_module.h"
#include "platform/ending.h"
#include "platform/machine.h"

namespace bench {

constexpr int64_t kScreenMachineUs = 10'000'000;

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A full-screen ImageFile: marker, segment, offset, length, then the pixels.
inline std::string pictureFile(const std::string& pixels) {
  std::string header = {'\xFD', '\0', '\xA0', '\0', '\0', '\x00', '\xFA'};
  return header + pixels;
}

// Every glyph a solid block 4 pixels wide with an empty column after it.
inline std::string fontSheet() {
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

inline std::string song() {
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

// A fresh machine with the program's tables as the start-up screen leaves them, ending after
// kScreenMachineUs of machine time.
inline platform::Machine& menuMachine(const GameDir& game, platform::Pacing pacing) {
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
  m.clock().schedule(kScreenMachineUs, [] {
    throw platform::RunEnded{platform::Ending::TimeLimit, 0, 0, {}};
  });
  return m;
}

}  // namespace bench
