// Collects the machine's mixed output, as the audio device and the WAV capture receive it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace testing_support {

class FrameCapture : public platform::SoundSink {
 public:
  FrameCapture() { platform::machine().mixer().addSink(this); }
  ~FrameCapture() override {
    if (platform::machineExists()) platform::machine().mixer().removeSink(this);
  }
  void takeFrames(const int16_t* frames, int count) override {
    for (int i = 0; i < count; ++i) {
      left.push_back(frames[2 * i]);
      right.push_back(frames[2 * i + 1]);
    }
  }
  // Runs the machine on to `us` of machine time and renders everything up to then.
  static void runTo(int64_t us) {
    auto& m = platform::machine();
    m.clock().runUntil(us);
    m.mixer().advanceTo(m.clock().nowUs());
  }

  std::vector<int16_t> left, right;
};

}  // namespace testing_support
