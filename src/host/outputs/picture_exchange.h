// The pictures the machine thread hands to the window's thread: at each retrace start the
// machine publishes what the display shows into a triple buffer, and the window takes the
// newest complete one whenever it can show one. Neither side ever waits for the other: the lock
// guards only the swap of two slot numbers.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/vga.h"

namespace host {

// What the display shows: the mode, the text grid with attributes or the 64,000 pixels, and
// the DAC palette.
struct VgaPicture {
  platform::ScreenMode mode = platform::ScreenMode::Text80x25;
  std::array<uint8_t, platform::kScreenWidth * platform::kScreenHeight> pixels{};
  std::array<platform::TextCell, platform::kTextColumns * platform::kTextRows> text{};
  platform::Palette dac{};
  uint64_t number = 0;                                  // counts the retraces that published
  std::chrono::steady_clock::time_point publishedAt{};  // on the host clock
};

void copyPicture(const platform::Vga& vga, VgaPicture& out);

class PictureExchange {
 public:
  // The machine's side: the slot to fill, then publish() makes it the newest.
  VgaPicture& back() { return slots_[back_]; }
  void publish();
  // The window's side: true (and front() is the newest) when a picture came since the last take.
  bool takeNewest();
  // True when a picture came since the last take (the window's side, before it sleeps).
  bool hasNewest();
  const VgaPicture& front() const { return slots_[front_]; }

 private:
  // slots_[back_] is written by the machine thread only, slots_[front_] read by the window's
  // thread only; slots_[ready_] is touched by neither outside a swap.
  std::array<VgaPicture, 3> slots_{};
  std::mutex lock_;  // guards the swaps of the slot numbers and fresh_
  int back_ = 0, ready_ = 1, front_ = 2;
  bool fresh_ = false;  // set by publish (machine), cleared by takeNewest (window)
};

}  // namespace host
