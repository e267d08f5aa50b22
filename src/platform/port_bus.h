// The I/O port space: each port is claimed by at most one device; the rest read 0xFF.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

namespace platform {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t readPort(uint16_t port) = 0;
  virtual void writePort(uint16_t port, uint8_t value) = 0;
  // Until when (machine time) a read of `port` at `nowUs` keeps giving the same answer,
  // for idle skipping. By default no promise: the answer may change at any moment.
  virtual int64_t answerStableUntil(uint16_t /*port*/, int64_t nowUs) const { return nowUs; }
};

class PortBus {
 public:
  void claim(uint16_t first, uint16_t last, PortDevice* device);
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
  std::array<PortDevice*, 65536> devices_{};
  std::FILE* trace_ = nullptr;
  Observer* observer_ = nullptr;
};

}  // namespace platform
