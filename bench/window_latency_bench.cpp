// Latency of the windowed run, through SDL's event queue (on its dummy video and audio drivers
// unless SDL_VIDEODRIVER and SDL_AUDIODRIVER say otherwise): the machine plays the main menu in
// realtime pacing while a typist thread pushes a key press every half second.
//   WindowLatency:             the machine on its own thread; this one runs the window's event
//                              loop and presents the newest picture (vsync on).
//   WindowLatencySingleThread: the design before that, made of the same parts: one thread, and
//                              at each retrace start the window takes SDL's events, their keys
//                              reach the keyboard at once, then the picture is converted and
//                              presented (vsync off).
// Reported as medians and 95th percentiles, in ms:
//   key_*:      key event pushed -> the keyboard component's KeyTable write
//   shown_*:    KeyTable write -> the first picture presented after it
//   present_*:  retrace start -> that picture presented
//   audio_*:    sound queued ahead of the device, sampled at each present
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_game.h"
#include "host/input/key_input.h"
#include "host/run/machine_link.h"
#include "host/window/sdl_audio.h"
#include "host/window/sdl_window.h"
#include "host/window/window_run.h"
#include "screens/main_menu.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kKeyEvery = std::chrono::milliseconds(500);
constexpr auto kKeyHeld = std::chrono::milliseconds(80);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void reportFigures(benchmark::State& state, const char* name, std::vector<double> values) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  state.counters[std::string(name) + "_median_ms"] = values[values.size() / 2];
  state.counters[std::string(name) + "_p95_ms"] = values[values.size() * 95 / 100];
}

void pushKey(SDL_Scancode scancode, bool pressed) {
  SDL_Event event{};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// What the measurements need, written from the machine's, the window's and the typist's threads.
class Timeline {
 public:
  // A picture was published at a retrace start (its number counts them).
  void retraceStarted() {
    const uint64_t n = ++newest_;
    if (n < retraces_.size()) retraces_[n] = Clock::now();
  }
  void keyPushed() {
    const std::lock_guard<std::mutex> hold(lock_);
    pushed_.push_back(Clock::now());
  }
  void keyWritten() {
    const std::lock_guard<std::mutex> hold(lock_);
    written_.push_back(Clock::now());
    numberAtWrite_.push_back(newest_);
  }
  // On the presenting thread.
  void presented(uint64_t number, const host::SdlAudio* audio) {
    const Clock::time_point now = Clock::now();
    if (number < retraces_.size()) presentMs_.push_back(ms(now - retraces_[number]));
    if (audio) audioMs_.push_back(audio->queuedMs());
    const std::lock_guard<std::mutex> hold(lock_);
    while (nextWrite_ < written_.size() && number > numberAtWrite_[nextWrite_])
      shownMs_.push_back(ms(now - written_[nextWrite_++]));
  }
  void report(benchmark::State& state) const {
    std::vector<double> keyMs;
    for (size_t i = 0; i < std::min(pushed_.size(), written_.size()); ++i)
      keyMs.push_back(ms(written_[i] - pushed_[i]));
    reportFigures(state, "key", keyMs);
    reportFigures(state, "shown", shownMs_);
    reportFigures(state, "present", presentMs_);
    reportFigures(state, "audio", audioMs_);
  }

 private:
  std::mutex lock_;  // guards the key records
  std::vector<Clock::time_point> pushed_, written_;
  std::vector<uint64_t> numberAtWrite_;
  std::vector<Clock::time_point> retraces_ =
      std::vector<Clock::time_point>(2 * bench::kScreenMachineUs / 14000 + 8);
  std::atomic<uint64_t> newest_{0};
  std::vector<double> presentMs_, shownMs_, audioMs_;
  size_t nextWrite_ = 0;
};

// The single-threaded design's retrace start: SDL's events first, their keys to the keyboard
// at once, then the picture converted and presented, all on the machine's thread.
class SingleThreadLink : public platform::HostLink {
 public:
  SingleThreadLink(host::SdlWindow& window, host::PictureExchange& pictures,
                   host::InputMailbox& input, host::KeyInput& keys, Timeline& timeline)
      : window_(window), pictures_(pictures), input_(input), keys_(keys), timeline_(timeline) {}

  void retraceStarted() override {
    timeline_.retraceStarted();
    window_.pumpEvents();
    input_.takeAll(taken_);
    for (const host::HostInput& in : taken_) {
      if (in.kind != host::HostInput::Kind::Key) continue;
      if (in.pressed) {
        keys_.press(*in.key);
      } else {
        keys_.release(*in.key);
      }
    }
    host::copyPicture(platform::machine().vga(), pictures_.back());
    pictures_.back().number = ++published_;
    pictures_.publish();
    window_.presentNewest();
  }

 private:
  host::SdlWindow& window_;
  host::PictureExchange& pictures_;
  host::InputMailbox& input_;
  host::KeyInput& keys_;
  Timeline& timeline_;
  std::vector<host::HostInput> taken_;
  uint64_t published_ = 0;
};

void runMenu() {
  try {
    runMainMenu();
  } catch (const platform::RunEnded&) {
  }
}

void measureLatency(benchmark::State& state, bool machineThread) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bench::GameDir game;
  for (auto _ : state) {
    auto& m = bench::menuMachine(game, platform::Pacing::Realtime);
    host::HostOptions options;
    options.scale = 2;
    options.vsync = machineThread;
    host::PictureExchange pictures;
    host::InputMailbox input;
    host::KeyInput keys;
    host::SdlWindow window(options, input, pictures);
    if (!window.open().empty()) {
      state.SkipWithError("no window");
      break;
    }
    Timeline timeline;
    keys.setListener([&](const host::KeyInfo&, bool pressed, char) {
      if (pressed) timeline.keyWritten();
    });
    host::SdlAudio audio;
    const bool sound = audio.open().empty();
    if (sound) m.mixer().addSink(&audio);
    window.setPresentListener(
        [&](uint64_t number) { timeline.presented(number, sound ? &audio : nullptr); });
    host::MachineLink threadLink(pictures, input, keys, game.path(), [&] {
      timeline.retraceStarted();
      window.notifyPicture();
    });
    SingleThreadLink singleLink(window, pictures, input, keys, timeline);
    if (machineThread) {
      threadLink.attachTo(m);
    } else {
      m.setHostLink(&singleLink);
    }

    std::atomic<bool> ended{false};
    std::thread typist([&] {
      Clock::time_point next = Clock::now() + std::chrono::seconds(1);
      while (!ended) {
        std::this_thread::sleep_until(next);
        if (ended) break;
        timeline.keyPushed();
        pushKey(SDL_SCANCODE_DOWN, true);
        std::this_thread::sleep_for(kKeyHeld);
        pushKey(SDL_SCANCODE_DOWN, false);
        next += kKeyEvery;
      }
    });
    try {
      if (machineThread) {
        host::runBesideWindow(window, input, runMenu);
      } else {
        runMenu();
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
    ended = true;
    typist.join();
    if (sound) m.mixer().removeSink(&audio);
    timeline.report(state);
    platform::destroyMachine();
  }
}

void WindowLatency(benchmark::State& state) { measureLatency(state, true); }
void WindowLatencySingleThread(benchmark::State& state) { measureLatency(state, false); }

BENCHMARK(WindowLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowLatencySingleThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
