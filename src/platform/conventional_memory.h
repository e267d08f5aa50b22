// The first megabyte of memory: the BIOS data area and the program's data blocks.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

constexpr uint32_t kConventionalMemoryBytes = 1 << 20;
// Below this segment: the interrupt table, BIOS data, DOS and this program's code.
constexpr uint16_t kFirstFreeSegment = 0x1800;
// From here on: video memory and ROM, never given out.
constexpr uint16_t kEndOfFreeSegments = 0xA000;

// A block of conventional memory, paragraph aligned: its physical address is segment * 16.
struct MemoryBlock {
  uint16_t segment = 0;
  uint32_t lengthBytes = 0;
  uint32_t physicalAddress() const { return uint32_t{segment} * 16; }
};

class ConventionalMemory {
 public:
  ConventionalMemory();

  uint8_t read(uint32_t address) const { return bytes_[address & (kConventionalMemoryBytes - 1)]; }
  void write(uint32_t address, uint8_t value) {
    bytes_[address & (kConventionalMemoryBytes - 1)] = value;
  }
  uint8_t* at(uint32_t address) { return &bytes_[address & (kConventionalMemoryBytes - 1)]; }

  // First fit over the free paragraphs; raises ErrorCode 7 when no block is large enough.
  MemoryBlock allocate(uint32_t lengthBytes);
  // The same for a DMA buffer: the block never crosses a 64 KiB physical boundary, since the
  // DMA controller's address does not carry into its page register.
  MemoryBlock allocateWithinDmaPage(uint32_t lengthBytes);
  // Places a block at a chosen segment (tests arranging a physical address); raises 7 if taken.
  MemoryBlock allocateAt(uint16_t segment, uint32_t lengthBytes);
  void release(const MemoryBlock& block);
  int32_t freeBytes() const;

 private:
  static uint32_t paragraphs(uint32_t lengthBytes) { return (lengthBytes + 15) / 16; }
  MemoryBlock allocateFirstFit(uint32_t lengthBytes, bool withinDmaPage);
  std::vector<uint8_t> bytes_;
  std::map<uint16_t, uint32_t> used_;  // segment -> paragraphs
};

}  // namespace platform
