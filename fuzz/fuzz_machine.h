// The simulated PC that a file reader's fuzz target runs on: one machine over a scratch game
// directory (in memory where it can be) for the whole run, each input written there as the
// file the reader opens.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "common/error_code.h"
#include "driver/program_driver.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "scratch_folder.h"

namespace fuzzing {

inline std::filesystem::path& gameDir() {
  static std::filesystem::path dir;
  return dir;
}

inline void removeGameDir() {
  if (platform::machineExists()) platform::destroyMachine();
  std::error_code ignored;
  std::filesystem::remove_all(gameDir(), ignored);
}

inline void makeGameDir() {
  gameDir() = makeScratchFolder("blimz-fuzz");
  for (const char* folder : {"data", "graphics", "intro", "sound"})
    std::filesystem::create_directory(gameDir() / folder);
  std::atexit(removeGameDir);
}

// Whether the machine has its FM chip. Without one, the chip's status reads (the delay loop
// after every register write) are answered by the bare bus: the song target's program code
// runs the same, at twice the rate.
enum class FmChip { Present, Absent };

// The machine over the game directory, made with fresh program tables once per process:
// building one (a megabyte of memory, the devices) costs far more than a reader's run, and
// the tables' places in its memory map are taken once per machine. A new DOS environment is
// put in place without a new machine; `chip` counts only when the machine is made. Before
// each input a target resets the tables its reader fills; errorCodeOf closes the files a
// reader left open.
inline void useMachine(std::map<std::string, std::string> environment = {},
                       FmChip chip = FmChip::Present) {
  if (gameDir().empty()) makeGameDir();
  if (platform::machineExists()) {
    if (platform::machine().config().environment != environment)
      platform::machine().setEnvironment(std::move(environment));
    return;
  }
  platform::MachineConfig config;
  config.gameDir = gameDir();
  config.environment = std::move(environment);
  config.fmPresent = chip == FmChip::Present;
  platform::createMachine(config);
  createSharedTables();
}

// `bytes` as the game directory's file `path` (host spelling).
inline void writeGameFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(gameDir() / path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) std::abort();
}

// The machine, with `bytes` as the file `path`.
inline void startInput(const std::string& path, const uint8_t* data, size_t size,
                       FmChip chip = FmChip::Present) {
  useMachine({}, chip);
  writeGameFile(path, data, size);
}

// Runs a reader; its ErrorCode (0 for none) is the program's own answer to bad input. Files
// a failure left open are closed, as the program's error trap would.
template <typename F>
int16_t errorCodeOf(F&& reader) {
  int16_t code = 0;
  try {
    reader();
  } catch (const ErrorCode& failure) {
    code = failure.code;
  }
  closeAllFiles();
  return code;
}

}  // namespace fuzzing
