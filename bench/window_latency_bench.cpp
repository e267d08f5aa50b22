// Latency of the windowed run, through SDL's event queue on its dummy video and audio drivers:
// the window runs its event loop on this thread, the machine plays the main menu on its own
// thread in realtime pacing, and a third thread pushes a key press every half second.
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
#include <mutex>
#include <thread>
#include <vector>

#include "bench_game.h"
#include "host/key_input.h"
#include "host/machine_link.h"
#include "host/sdl_audio.h"
#include "host/sdl_window.h"
#include "screens/main_menu.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kMachineUs = 10'000'000;
constexpr auto kKeyEvery = std::chrono::milliseconds(500);
constexpr auto kKeyHeld = std::chrono::milliseconds(80);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void report(benchmark::State& state, const char* name, std::vector<double> values) {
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

void WindowLatency(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bench::GameDir game;
  for (auto _ : state) {
    auto& m = bench::menuMachine(game, platform::Pacing::Realtime);
    host::HostOptions options;
    options.scale = 2;
    host::PictureExchange pictures;
    host::InputMailbox input;
    host::KeyInput keys;
    host::SdlWindow window(options, input, pictures);
    if (!window.open().empty()) {
      state.SkipWithError("no window");
      break;
    }
    std::mutex lock;  // guards the records below, written from three threads
    std::vector<Clock::time_point> pushed, written, published(2 * kMachineUs / 14000 + 8);
    std::vector<uint64_t> numberAtWrite;
    std::atomic<uint64_t> newest{0};
    host::MachineLink link(pictures, input, keys, game.path(), [&] {
      const uint64_t n = ++newest;
      if (n < published.size()) published[n] = Clock::now();
      window.notifyPicture();
    });
    keys.setListener([&](const host::KeyInfo&, bool pressed, char) {
      if (!pressed) return;
      const std::lock_guard<std::mutex> hold(lock);
      written.push_back(Clock::now());
      numberAtWrite.push_back(newest);
    });
    host::SdlAudio audio;
    const bool sound = audio.open().empty();
    if (sound) m.mixer().addSink(&audio);
    m.setHostLink(&link);
    m.clock().setHostWaiter(&link);
    std::vector<double> presentMs, shownMs, audioMs;
    size_t nextWrite = 0;
    window.setPresentListener([&](uint64_t number) {
      const Clock::time_point now = Clock::now();
      if (number < published.size()) presentMs.push_back(ms(now - published[number]));
      if (sound) audioMs.push_back(audio.queuedMs());
      const std::lock_guard<std::mutex> hold(lock);
      while (nextWrite < written.size() && number > numberAtWrite[nextWrite])
        shownMs.push_back(ms(now - written[nextWrite++]));
    });

    std::atomic<bool> ended{false};
    std::thread machineThread([&] {
      try {
        runMainMenu();
      } catch (const platform::RunEnded&) {
      }
      ended = true;
      window.notifyEnded();
    });
    std::thread typist([&] {
      Clock::time_point next = Clock::now() + std::chrono::seconds(1);
      while (!ended) {
        std::this_thread::sleep_until(next);
        if (ended) break;
        {
          const std::lock_guard<std::mutex> hold(lock);
          pushed.push_back(Clock::now());
        }
        pushKey(SDL_SCANCODE_DOWN, true);
        std::this_thread::sleep_for(kKeyHeld);
        pushKey(SDL_SCANCODE_DOWN, false);
        next += kKeyEvery;
      }
    });
    window.showUntilEnded();
    machineThread.join();
    typist.join();
    if (sound) m.mixer().removeSink(&audio);
    std::vector<double> keyMs;
    for (size_t i = 0; i < std::min(pushed.size(), written.size()); ++i)
      keyMs.push_back(ms(written[i] - pushed[i]));
    report(state, "key", keyMs);
    report(state, "shown", shownMs);
    report(state, "present", presentMs);
    report(state, "audio", audioMs);
    platform::destroyMachine();
  }
}

BENCHMARK(WindowLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
