// Conventional memory and its block allocator.
#include "platform/conventional_memory.h"

#include "common/error_code.h"

namespace platform {

// Hands out paragraph-aligned blocks and records them in used_, whose order by start segment lets
// one pass find the lowest fitting gap. Only the map changes: allocating does not clear a block's
// bytes and releasing leaves them as they were.
ConventionalMemory::ConventionalMemory() : bytes_(kConventionalMemoryBytes, 0) {}

MemoryBlock ConventionalMemory::allocate(uint32_t lengthBytes) {
  return allocateFirstFit(lengthBytes, false);
}

MemoryBlock ConventionalMemory::allocateWithinDmaPage(uint32_t lengthBytes) {
  return allocateFirstFit(lengthBytes, true);
}

MemoryBlock ConventionalMemory::allocateFirstFit(uint32_t lengthBytes, bool withinDmaPage) {
  constexpr uint32_t kDmaPageSegments = 0x1000;  // 64 KiB
  // An empty request still takes one paragraph, so its segment is not shared with another block;
  // 17 bytes take two.
  const uint32_t need = std::max<uint32_t>(1, paragraphs(lengthBytes));
  // A start whose block would cross into the next DMA page moves to that page's start.
  const auto placed = [&](uint32_t segment) {
    if (!withinDmaPage || lengthBytes == 0) return segment;
    const uint32_t first = segment * 16, last = first + lengthBytes - 1;
    // For example, 32 bytes at segment 0x1FFF span 0x1FFF0 to 0x2000F, so the start moves to
    // segment 0x2000.
    return (first >> 16) == (last >> 16) ? segment
                                         : (segment / kDmaPageSegments + 1) * kDmaPageSegments;
  };
  uint32_t candidate = placed(kFirstFreeSegment);
  for (const auto& [segment, size] : used_) {
    // Later entries start higher still, so the gap before this one is free for the candidate.
    if (segment >= candidate + need) break;
    candidate = placed(std::max<uint32_t>(candidate, segment + size));
  }
  // More than 64 KiB crosses a page from every start, so placed() moves even a page-aligned
  // candidate and the DMA request fails here.
  if (candidate + need > kEndOfFreeSegments || placed(candidate) != candidate)
    raiseError(kOutOfMemory);
  used_[static_cast<uint16_t>(candidate)] = need;
  return MemoryBlock{static_cast<uint16_t>(candidate), lengthBytes};
}

MemoryBlock ConventionalMemory::allocateAt(uint16_t segment, uint32_t lengthBytes) {
  const uint32_t need = std::max<uint32_t>(1, paragraphs(lengthBytes));
  if (segment < kFirstFreeSegment || segment + need > kEndOfFreeSegments) raiseError(kOutOfMemory);
  // Two ranges overlap when each starts before the other ends; blocks that only touch are
  // accepted.
  for (const auto& [s, size] : used_)
    if (s < segment + need && segment < s + size) raiseError(kOutOfMemory);
  used_[segment] = need;
  return MemoryBlock{segment, lengthBytes};
}

void ConventionalMemory::release(const MemoryBlock& block) { used_.erase(block.segment); }

int32_t ConventionalMemory::freeBytes() const {
  uint32_t usedParagraphs = 0;
  for (const auto& entry : used_) usedParagraphs += entry.second;
  return static_cast<int32_t>((kEndOfFreeSegments - kFirstFreeSegment - usedParagraphs) * 16);
}

}  // namespace platform
