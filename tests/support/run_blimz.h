// Runs the blimz binary headless as a subprocess and reads back its state dump.
#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

struct BlimzRun {
  int exitStatus = -1;
  nlohmann::json dump;  // the state dump written at the end of the run
  std::string stderrText;
  std::string stdoutText;
};

// Makes an otherwise empty folder a broken game rather than no game at all: it gets one of
// the game's files (an empty MAINGAME.EXE, which only PLAY GAME reads), so that runs in it
// show the program's own failures instead of being refused.
void makeBrokenGame(const TempDir& dir);

// Runs `blimz --headless --game-dir DIR --dump-state ... <extraArgs>`, with the script text
// (if not empty), isolated from the developer's home (support/spawn.h) and with only the
// variables given set (an empty value is set empty).
BlimzRun runBlimz(const std::filesystem::path& gameDir, const std::vector<std::string>& extraArgs,
                  const std::string& script = "",
                  const std::map<std::string, std::string>& env = {});

// A headless run without --game-dir, started in `folder`, as from the desktop: the game is
// looked for there, else the demo set installed with blimz is played.
BlimzRun runBlimzIn(const std::filesystem::path& folder, const std::vector<std::string>& extraArgs,
                    const std::string& script = "",
                    const std::map<std::string, std::string>& env = {});

// The same run without --headless, so in a window: the environment names the video driver
// (SDL_VIDEODRIVER=dummy needs no display) and the audio driver.
BlimzRun runBlimzWindowed(const std::filesystem::path& gameDir,
                          const std::vector<std::string>& extraArgs,
                          const std::map<std::string, std::string>& env);

// Row `row` (1-based) of the dumped text screen, as UTF-8.
std::string screenRow(const nlohmann::json& dump, int row);
// Attribute byte of (row, column), both 1-based, of the dumped text screen.
int screenAttribute(const nlohmann::json& dump, int row, int column);
// The dumped VideoMemory bytes.
std::vector<uint8_t> videoMemory(const nlohmann::json& dump);

}  // namespace testing_support
