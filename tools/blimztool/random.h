// A small seeded generator with a fixed algorithm, so the demo set is the same on every
// machine and every run (the standard distributions are not fixed across libraries).
#pragma once
#include <cstdint>

namespace blimztool {

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t next() {  // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int below(int limit) { return static_cast<int>(next() % static_cast<uint32_t>(limit)); }
  double unit() { return (next() >> 8) / 16777216.0; }  // [0, 1)
  double signedUnit() { return 2.0 * unit() - 1.0; }    // [-1, 1)

 private:
  uint32_t state_;
};

}  // namespace blimztool
