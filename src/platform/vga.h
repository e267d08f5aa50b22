// The VGA adapter: display modes, VideoMemory, the text grid, the DAC and the retrace.
//
// Ports:
//   0x3C7  write: DAC read index
//   0x3C8  write: DAC write index; read: the write index
//   0x3C9  write: red, green, blue of the entry at the write index, then the index moves on;
//          only the low 6 bits of each take effect. read: the same from the read index.
//   0x3DA  read: input status 1. bit 3 set during the vertical retrace pulse, bit 0 set while
//          the display is blanked (here: the retrace pulse too).
#pragma once
#include <array>
#include <cstdint>

#include "platform/port_bus.h"
#include "platform/video.h"

namespace platform {

// Refresh of 70.086 Hz, kept as an exact ratio: refresh k starts at k * 10^9 / 70086 us.
constexpr int64_t kRefreshNumeratorUs = 1000000000;
constexpr int64_t kRefreshDenominator = 70086;
constexpr int64_t kRetracePulseUs = 64;

class Vga : public PortDevice {
 public:
  Vga();

  // A BIOS mode set: memory cleared, the default palette loaded.
  void setMode(ScreenMode mode);
  ScreenMode mode() const { return mode_; }

  std::array<uint8_t, kVideoMemoryBytes> videoMemory{};
  std::array<TextCell, kTextColumns * kTextRows> text{};
  Palette dac{};

  TextCell& cell(int row, int column) { return text[row * kTextColumns + column]; }

  static int64_t refreshStartUs(int64_t k) { return k * kRefreshNumeratorUs / kRefreshDenominator; }
  // Index of the refresh that is under way at `us`.
  static int64_t refreshAt(int64_t us);
  bool inRetrace(int64_t nowUs) const;

  uint8_t readPort(uint16_t port, int64_t nowUs) override;
  void writePort(uint16_t port, uint8_t value, int64_t nowUs) override;
  // The input status port changes only at the edges of the retrace pulse.
  int64_t answerStableUntil(uint16_t port, int64_t nowUs) const override;

 private:
  ScreenMode mode_ = ScreenMode::Text80x25;
  uint8_t writeIndex_ = 0, readIndex_ = 0;
  int writeComponent_ = 0, readComponent_ = 0;
};

}  // namespace platform
