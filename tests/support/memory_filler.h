// Arranges where the next memory block goes: fills the free memory below a segment.
#pragma once
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "support/machine_fixture.h"

namespace testing_support {

// After this the next block starts at `segment` (or above, if that is taken).
inline void fillMemoryBelow(uint16_t segment) {
  auto& memory = platform::machine().memory();
  for (;;) {
    const platform::MemoryBlock probe = memory.allocate(1);
    memory.release(probe);
    if (probe.segment >= segment) return;
    // The hole at the probe may end before `segment`: halve the filler until it fits.
    for (uint32_t paragraphs = segment - probe.segment;; paragraphs /= 2) {
      if (errorCodeOf([&] { memory.allocateAt(probe.segment, paragraphs * 16); }) == 0) break;
      ASSERT_GT(paragraphs, 1u);
    }
  }
}

}  // namespace testing_support
