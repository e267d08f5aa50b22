// Fuzz target: any bytes as a real file read by the host: as the configuration file that
// --config names, as the input script that --script names and as the window's window.conf.
// Each is used or refused with a one-line reason, never an abort; a window state read is
// written and read back unchanged.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/run/config_files.h"
#include "host/run/script_schedule.h"
#include "host/run/window_state.h"
#include "scratch_folder.h"

namespace {

// A folder of the target's own: the input's file, an empty game directory and an empty home
// (so that no user configuration takes part). The path is made before the exit handler that
// removes the folder is registered, so it still stands when that handler runs.
const std::filesystem::path& workDir() {
  static std::filesystem::path dir;
  if (dir.empty()) {
    dir = fuzzing::makeScratchFolder("blimz-fuzz-files");
    std::filesystem::create_directories(dir / "game");
    ::setenv("XDG_CONFIG_HOME", (dir / "home").c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(workDir(), ignored);
    });
  }
  return dir;
}

void expectOneLine(const std::optional<std::string>& why) {
  if (why && why->find('\n') != std::string::npos) std::abort();
}

// The complaint is one line without a control byte; a state read survives its own round trip.
void checkWindowState(const std::filesystem::path& file) {
  const host::WindowStateRead read = host::readWindowState(file);
  for (const char c : read.complaint)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
  if (!read.state) return;
  const auto copy = workDir() / "state" / "window.conf";
  if (host::writeWindowState(copy, *read.state)) std::abort();
  if (host::readWindowState(copy).state != read.state) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = workDir() / "input";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
  }
  host::HostOptions options;
  std::vector<host::OptionSetting> inForce;
  expectOneLine(host::loadHostOptions(
      {"--game-dir", (workDir() / "game").string(), "--config", file.string()}, options, inForce));
  std::vector<host::ScriptEvent> events;
  expectOneLine(host::readScript(file.string(), events));
  checkWindowState(file);
  return 0;
}
