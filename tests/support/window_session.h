// The whole program run in this process behind a window on SDL's dummy video driver, as a
// windowed run wires it (the window's events through the mailbox to the machine), in fast
// pacing so that it is deterministic: host events (synthetic SDL events, a virtual pad moved)
// are made at chosen machine times, and the keys the PC saw are recorded as an input script.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/input/input_mailbox.h"
#include "host/input/key_input.h"
#include "host/input/script_recorder.h"
#include "host/run/host_options.h"
#include "host/run/launch.h"
#include "host/run/machine_link.h"
#include "host/window/sdl_window.h"
#include "support/run_blimz.h"

namespace testing_support {

class WindowSession {
 public:
  // A machine over `gameDir` without a Sound Blaster, and its window (`options` gives the
  // keyboard layout and the mapping).
  WindowSession(const std::filesystem::path& gameDir, host::HostOptions options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;
  // Empty when the window opened, else the reason.
  const std::string& error() const { return openError_; }

  // At machine time `atMs`, `act` runs and the window takes the events it made.
  void at(int64_t atMs, std::function<void()> act);
  // A host key event at machine time `atMs`: its place and the symbol the layout gives it.
  void key(int64_t atMs, SDL_Scancode scancode, SDL_Keycode symbol, bool pressed);
  // Press at `atMs`, release `holdMs` later.
  void tap(int64_t atMs, SDL_Scancode scancode, SDL_Keycode symbol, int64_t holdMs = 100);
  // A state dump at machine time `atMs`, read back by dumpAt.
  void dump(int64_t atMs);
  nlohmann::json dumpAt(int64_t atMs) const;

  // Runs the program to its end; the final state dump.
  nlohmann::json run();
  // The keys the PC saw, as an input script.
  std::string recordedScript() const;

 private:
  std::filesystem::path work_;
  std::string openError_;
  host::PictureExchange pictures_;
  host::InputMailbox input_;
  host::KeyInput keys_;
  host::ScriptRecorder recorder_;
  host::Launcher launcher_;
  std::unique_ptr<host::SdlWindow> window_;
  std::unique_ptr<host::MachineLink> link_;
};

// A synthetic SDL key event, pushed on SDL's queue.
void pushKey(SDL_Scancode scancode, SDL_Keycode symbol, bool pressed, Uint16 modifiers = 0);
// A synthetic focus change of the window.
void pushFocus(bool gained);

// A make or break code as the keyboard handler hears it.
struct Code {
  uint8_t makeCode;
  bool extended, released;
  bool operator==(const Code&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Code& c);

// The window on the dummy driver with the focus, a machine whose keyboard handler hears every
// make and break code, and the mailbox between them taken at each step.
class WindowKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { openWindow(host::HostOptions{}); }
  void TearDown() override { closeWindow(); }
  void openWindow(host::HostOptions options);
  void closeWindow();
  // The window takes SDL's events, the machine thread its mailbox.
  void step();
  std::vector<Code> takeCodes() { return std::exchange(codes, {}); }

  TempDir dir;
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  std::unique_ptr<host::SdlWindow> window;
  std::unique_ptr<host::MachineLink> link;
  std::vector<Code> codes;
};

}  // namespace testing_support
