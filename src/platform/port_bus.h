// The I/O port space: each port is claimed by at most one device; the rest read 0xFF.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/sound_mixer.h"

namespace platform {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // Every access carries the machine time at which it happens.
  virtual uint8_t readPort(uint16_t port, int64_t nowUs) = 0;
  virtual void writePort(uint16_t port, uint8_t value, int64_t nowUs) = 0;
  // Until when (machine time) a read of `port` at `nowUs` keeps giving the same answer,
  // for idle skipping. By default no promise: the answer may change at any moment.
  virtual int64_t answerStableUntil(uint16_t /*port*/, int64_t nowUs) const { return nowUs; }
};

// How an access to a port meets the sound: before it reaches the device, the bus renders the
// machine's sound up to now, so that what the device sounded like before the access is heard
// as it was (sample-accurate timing) and what the access reads reflects the playing so far.
enum class SoundSync : uint8_t {
  None = 0,
  Writes = 1,          // a write changes what the device sounds like
  ReadsAndWrites = 3,  // reads too: the sound's playing moves the device's registers
};

class PortBus {
 public:
  explicit PortBus(SoundMixer& soundMixer) : soundMixer_(soundMixer) {}
  void claim(uint16_t first, uint16_t last, PortDevice* device, SoundSync sync = SoundSync::None);
  uint8_t read(uint16_t port, int64_t nowUs);
  void write(uint16_t port, uint8_t value, int64_t nowUs);
  // The claiming device's answer; an unclaimed port makes no promise (a counted delay loop
  // may read it).
  int64_t answerStableUntil(uint16_t port, int64_t nowUs) const;
  // Every access, one a line: "<us> <R|W> <port> <value>" (not owned).
  void setTrace(std::FILE* trace) { trace_ = trace; }
  // Something that sees every access as it happens, a read with the answer it gave.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void portAccessed(int64_t us, bool write, uint16_t port, uint8_t value) = 0;
  };
  void setObserver(Observer* observer) { observer_ = observer; }  // not owned; nullptr: none

 private:
  SoundMixer& soundMixer_;
  std::array<PortDevice*, 65536> devices_{};
  std::array<SoundSync, 65536> sync_{};
  std::FILE* trace_ = nullptr;
  Observer* observer_ = nullptr;
};

}  // namespace platform
