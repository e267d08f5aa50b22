// One axis of a stick or a trigger as a pair of buttons: a dead zone around the rest
// position, so a resting or drifting stick sends nothing, and hysteresis, so a push sends one
// press however the value trembles near the edge.
#pragma once
#include <cstdint>

namespace host {

// A direction is taken at half of the travel and let go below a quarter of it.
constexpr int32_t kStickPressAt = 16384;
constexpr int32_t kStickReleaseBelow = 8192;

class StickAxis {
 public:
  // The axis's new direction for a value of SDL's range (-32768..32767): -1, 0 or +1.
  int8_t take(int16_t value);
  int8_t direction() const { return direction_; }

 private:
  int8_t direction_ = 0;
};

}  // namespace host
