// What a windowed run is shown and heard through: the window, the audio device, the two
// threads' mailboxes and the machine's end of them.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/input/input_mailbox.h"
#include "host/input/key_input.h"
#include "host/outputs/picture_exchange.h"
#include "host/run/host_options.h"
#include "host/run/machine_link.h"
#include "host/run/runner.h"
#include "host/window/sdl_audio.h"
#include "host/window/sdl_window.h"
#include "platform/machine.h"

namespace host {

// The audio queue is fed on the machine thread, where the mix is made: SDL_QueueAudio locks the
// device itself, so it needs no thread of its own.
struct Presentation : RunWindow {
  PictureExchange pictures;
  InputMailbox input;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<MachineLink> link;
  std::unique_ptr<SdlAudio> audio;

  platform::RunEnded runBeside(const RunFinisher& finish) override;
  void holdFinalScreen(double seconds, const std::atomic<int>* stop) override {
    window->holdFinalScreen(seconds, stop);
  }
  void whenDisplayLost(std::function<void()> onLost) override {
    window->whenDisplayLost(std::move(onLost));
  }
  void finishCaptures() override {
    if (link) link->finishCaptures();
  }
  // Ends the hotkeys' recordings, detaches the link and closes the audio device and the window.
  void detach(platform::Machine& m) override;
};

// The runner's WindowOpener: opens the window and the audio device, and makes the window's
// link the machine's host; the reason when there can be no window. A missing sound device is
// said and the run goes on without sound.
std::optional<std::string> openPresentation(const HostOptions& options, platform::Machine& m,
                                            KeyInput& keys, std::unique_ptr<RunWindow>& shown);

}  // namespace host
