// The machine thread's end of a windowed run: at each retrace start it publishes the picture
// for the window, and at every pace point it takes in the window's input, delivering each key
// at the machine time that matches the host moment it was pressed (at once when that moment
// has passed). The recording hotkeys act here too, since they touch the machine's sound, and
// the pause holds this thread, so that machine time stands still.
#pragma once
#include <functional>
#include <vector>

#include "host/input/input_mailbox.h"
#include "host/input/key_input.h"
#include "host/outputs/hotkey_recordings.h"
#include "host/outputs/picture_exchange.h"
#include "platform/machine.h"

namespace host {

class MachineLink : public platform::HostLink, public platform::HostWaiter {
 public:
  // `pictureReady` tells the window's thread that a picture was published.
  MachineLink(PictureExchange& pictures, InputMailbox& input, KeyInput& keys,
              std::filesystem::path captureDir, std::function<void()> pictureReady);

  // Becomes the machine's host: its retrace link and its waiter for the host clock.
  void attachTo(platform::Machine& m) {
    m.setHostLink(this);
    m.clock().setHostWaiter(this);
  }
  static void detachFrom(platform::Machine& m) {
    m.setHostLink(nullptr);
    m.clock().setHostWaiter(nullptr);
  }

  void retraceStarted() override;
  void takeInput(platform::MachineClock& clock) override;
  bool sleepUntil(std::chrono::steady_clock::time_point until, int stopFd) override {
    return input_.waitUntil(until, stopFd);
  }

  // Ends the recordings still running (the machine thread has ended); false when one failed.
  bool finishCaptures() { return captures_.finish(platform::machine()); }

 private:
  void take(const HostInput& in, platform::MachineClock& clock);
  void holdWhilePaused(platform::MachineClock& clock, std::vector<HostInput>& pending);

  PictureExchange& pictures_;
  InputMailbox& input_;
  KeyInput& keys_;
  HotkeyRecordings captures_;
  std::function<void()> pictureReady_;
  std::vector<HostInput> taken_;
  std::vector<HostInput> heldBack_;  // what came during a pause
  uint64_t published_ = 0;
};

}  // namespace host
