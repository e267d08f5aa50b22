// A whole program run behind a window on SDL's dummy driver.
#include "support/window_session.h"

#include <cstdlib>

#include "driver/program_driver.h"
#include "host/outputs/state_dump.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "screens/front_end_game.h"

namespace testing_support {
namespace {

// Runs the program inside the test process behind an SDL window, with input and state dumps
// scheduled on the simulated machine's clock. A WindowSession sets up machine, window and link;
// at(), key(), tap() and dump() then queue what shall happen, and run() plays the program and
// returns its final dump. WindowKeysTest uses the same window and link without the program: step()
// moves input on by hand and the key codes that arrive are collected. Session files lie in a
// folder made by mkdtemp, which fills in the X's of the name in place.
std::filesystem::path workFolder() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "blimz-window-XXXXXX";
  std::string name = dir.string();
  if (!::mkdtemp(name.data())) return {};
  return name;
}

}  // namespace

// Only queues the event with SDL; it takes effect when the window next pumps events.
void pushKey(SDL_Scancode scancode, SDL_Keycode symbol, bool pressed, Uint16 modifiers) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = symbol;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void pushFocus(bool gained) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
}

WindowSession::WindowSession(const std::filesystem::path& gameDir, host::HostOptions options)
    : work_(workFolder()) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform::MachineConfig config;
  config.gameDir = gameDir;
  config.pacing = platform::Pacing::Fast;
  config.soundBlasterPresent = false;
  auto& m = platform::createMachine(config);
  // The launcher is a member handed over by address, so the destructor destroys the machine in its
  // body, while members still exist.
  m.setProgramStarter(&launcher_);
  recorder_.open((work_ / "recorded.txt").string(), "");
  keys_.setListener([this](const host::KeyInfo& key, bool pressed, host::Typed typed) {
    recorder_.record(platform::machine().clock().eventDueUs(),
                     host::keyEventText(key, pressed, typed));
  });
  // Scale and capture folder are set here whatever the caller passed; the other options are kept.
  options.scale = 1;
  options.captureDir = (work_ / "captures").string();
  window_ = std::make_unique<host::SdlWindow>(options, input_, pictures_);
  // Kept instead of thrown, as a constructor cannot use the fatal test assertions.
  openError_ = window_->open();
  // The window has the focus, as one just opened by the player.
  pushFocus(true);
  window_->pumpEvents();
  link_ =
      std::make_unique<host::MachineLink>(pictures_, input_, keys_, options.captureDir, nullptr);
  link_->attachTo(m);
}

// The machine lets go of the link before either is destroyed, and the link goes before the window.
// The work folder is removed last, so dumps and the recording must be read while the session
// lives.
WindowSession::~WindowSession() {
  host::MachineLink::detachFrom(platform::machine());
  platform::destroyMachine();
  link_.reset();
  window_.reset();
  std::error_code ec;
  std::filesystem::remove_all(work_, ec);
}

// Times are in milliseconds and the clock counts microseconds, so 250 is scheduled at 250000. The
// action refers to this session, which must still exist when it runs.
void WindowSession::at(int64_t atMs, std::function<void()> act) {
  platform::machine().clock().schedule(atMs * 1000, [this, act = std::move(act)] {
    window_->pumpEvents();  // a pad plugged in since is taken up first
    act();
    // A pad's change reaches SDL's game controller events at the pump after it was made.
    for (int i = 0; i < 2; ++i) window_->pumpEvents();
  });
}

void WindowSession::key(int64_t atMs, SDL_Scancode scancode, SDL_Keycode symbol, bool pressed) {
  at(atMs, [=] { pushKey(scancode, symbol, pressed); });
}

// A tap at 100 held for 50 is pressed at 100 ms and let go at 150 ms.
void WindowSession::tap(int64_t atMs, SDL_Scancode scancode, SDL_Keycode symbol, int64_t holdMs) {
  key(atMs, scancode, symbol, true);
  key(atMs + holdMs, scancode, symbol, false);
}

// The time names the file, so dumpAt() needs the same number, and a second dump for the same
// millisecond would use the same file. The ending is Running because the program is still under
// way.
void WindowSession::dump(int64_t atMs) {
  platform::machine().clock().schedule(atMs * 1000, [this, atMs] {
    host::writeStateDump((work_ / ("at" + std::to_string(atMs) + ".json")).string(),
                         platform::RunEnded{platform::Ending::Running, 0, 0, {}});
  });
}

nlohmann::json WindowSession::dumpAt(int64_t atMs) const {
  return readDump((work_ / ("at" + std::to_string(atMs) + ".json")).string());
}

nlohmann::json WindowSession::run() {
  platform::RunEnded end{platform::Ending::Running, 0, 0, {}};
  try {
    runProgram();
  } catch (const platform::RunEnded& ending) {
    // The program's end arrives as an exception. If runProgram() returns normally, the dump keeps
    // the ending Running.
    end = ending;
  }
  const std::string file = (work_ / "end.json").string();
  host::writeStateDump(file, end);
  recorder_.finish();
  return readDump(file);
}

// The cast prints the code as a decimal number: an extended 72 that is pressed reads "E0 72 down".
std::ostream& operator<<(std::ostream& out, const Code& c) {
  return out << (c.extended ? "E0 " : "") << int(c.makeCode) << (c.released ? " up" : " down");
}

void WindowKeysTest::openWindow(host::HostOptions options) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  platform::MachineConfig config;
  config.gameDir = dir.path();
  platform::createMachine(config);
  options.scale = 1;
  options.captureDir = (dir.path() / "captures").string();
  window = std::make_unique<host::SdlWindow>(options, input, pictures);
  // On failure this leaves openWindow() at once, before the link and the key handler exist.
  ASSERT_EQ(window->open(), "");
  link = std::make_unique<host::MachineLink>(pictures, input, keys, options.captureDir, nullptr);
  // Stands in for a program's keyboard handler and notes each code in order of arrival.
  platform::machine().keyboard().installHandler(
      [this](uint8_t makeCode, bool extended, bool released) {
        codes.push_back({makeCode, extended, released});
      });
  pushFocus(true);
  step();
}

void WindowKeysTest::closeWindow() {
  link.reset();
  window.reset();
  platform::destroyMachine();
}

void WindowKeysTest::step() {
  // A pad's change reaches SDL's game controller events at the pump after it was made.
  for (int i = 0; i < 2; ++i) window->pumpEvents();
  // The link is not attached to the machine in this fixture, so pending input is handed over
  // explicitly.
  link->takeInput(platform::machine().clock());
  // Input comes at the next moment, so a call that takes a microsecond delivers it.
  platform::machine().clock().spend(1);
}

// run() finishes the recording, so the script is complete only after it.
std::string WindowSession::recordedScript() const { return readFile(work_ / "recorded.txt"); }

}  // namespace testing_support
