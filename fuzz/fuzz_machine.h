// The simulated PC that a file reader's fuzz target runs on: one machine over a temporary
// game directory for the whole run, each input written there as the file the reader opens.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/error_code.h"
#include "driver/program_driver.h"
#include "platform/machine.h"
#include "platform/platform.h"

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
  std::string pattern = (std::filesystem::temp_directory_path() / "blimz-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  gameDir() = pattern;
  for (const char* folder : {"data", "graphics", "intro", "sound"})
    std::filesystem::create_directory(gameDir() / folder);
  std::atexit(removeGameDir);
}

inline std::map<std::string, std::string>& machineEnvironment() {
  static std::map<std::string, std::string> environment;
  return environment;
}

// The machine over the game directory, made with fresh program tables once per process and
// again only when the DOS environment changes: building one (a megabyte of memory, the
// devices) costs far more than a reader's run, and the tables' places in its memory map are
// taken once per machine. Before each input a target resets the tables its reader fills;
// errorCodeOf closes the files a reader left open.
inline void useMachine(const std::map<std::string, std::string>& environment = {}) {
  if (gameDir().empty()) makeGameDir();
  if (platform::machineExists() && machineEnvironment() == environment) return;
  if (platform::machineExists()) platform::destroyMachine();
  platform::MachineConfig config;
  config.gameDir = gameDir();
  config.environment = environment;
  platform::createMachine(config);
  machineEnvironment() = environment;
  createSharedTables();
}

// `bytes` as the game directory's file `path` (host spelling).
inline void writeGameFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(gameDir() / path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) std::abort();
}

// The machine, with `bytes` as the file `path`.
inline void startInput(const std::string& path, const uint8_t* data, size_t size) {
  useMachine();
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
