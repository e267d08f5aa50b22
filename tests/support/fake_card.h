// A stand-in Sound Blaster for the tests of the DSP primitives: it answers a reset after a
// chosen number of status reads (or never), with a chosen byte, and can stay busy forever.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace testing_support {

class FakeCard : public platform::PortDevice {
 public:
  static constexpr uint16_t kBase = 0x220;
  static constexpr int kNever = -1;

  FakeCard() { platform::machine().ports().claim(kBase, kBase + 0xF, this); }

  int answerAfterStatusReads = 1;  // kNever: the status bit never sets
  uint8_t answer = 0xAA;
  bool alwaysBusy = false;

  int statusReads = 0;
  struct Write {
    uint16_t port;
    uint8_t value;
    int64_t atUs;
  };
  std::vector<Write> writes;

  uint8_t readPort(uint16_t port, int64_t) override {
    switch (port - kBase) {
      case 0xE:
        ++statusReads;
        return answerAfterStatusReads != kNever && statusReads >= answerAfterStatusReads ? 0xFF
                                                                                         : 0x7F;
      case 0xA:
        return answer;
      case 0xC:
        return alwaysBusy ? 0xFF : 0x7F;
      default:
        return 0xFF;
    }
  }
  void writePort(uint16_t port, uint8_t value, int64_t nowUs) override {
    writes.push_back({port, value, nowUs});
  }
};

}  // namespace testing_support
