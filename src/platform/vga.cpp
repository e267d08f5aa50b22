// VGA: mode sets, the DAC ports, the input status port and the default palette.
#include "platform/vga.h"

namespace platform {
namespace {

// The DAC keeps six bits a component, so a written 0xFF is stored as 63.
constexpr uint8_t kSixBits = 0x3F;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kStatusRetrace = 0x08;
constexpr uint8_t kStatusBlanking = 0x01;

// The 16 text colours, a grey ramp, then nine runs of 24 hues: three intensities
// (63, 28, 16), each at high, medium and low saturation.
Palette buildDefaultPalette() {
  Palette p{};
  const Rgb text[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) p[i] = text[i];
  const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = {greys[i], greys[i], greys[i]};
  // Levels lo, a, b, c, hi of each run.
  const uint8_t runs[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                              {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                              {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Each hue as (red, green, blue) indices into the run's levels.
  const uint8_t hues[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                               {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                               {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                               {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  // Run r and hue h land at 32 + r * 24 + h: r = 1, h = 1 gives entry 57, whose indices {1, 0, 4}
  // pick {39, 31, 63}. The last entry filled is 32 + 8 * 24 + 23 = 247.
  for (int r = 0; r < 9; ++r)
    for (int h = 0; h < 24; ++h)
      p[32 + r * 24 + h] = {runs[r][hues[h][0]], runs[r][hues[h][1]], runs[r][hues[h][2]]};
  return p;  // 248..255 stay black
}

}  // namespace

const Palette& defaultVgaPalette() {
  // Built on the first call; later calls return the same object.
  static const Palette kPalette = buildDefaultPalette();
  return kPalette;
}

Vga::Vga() { setMode(ScreenMode::Text80x25); }

void Vga::setMode(ScreenMode mode) {
  mode_ = mode;
  videoMemory.fill(0);
  text.fill(TextCell{});
  dac = defaultVgaPalette();
  // Both component counters go back to red, while the read and write indices keep their values.
  writeComponent_ = readComponent_ = 0;
}

int64_t Vga::refreshAt(int64_t us) {
  // The division only gives an estimate, because refreshStartUs() rounds down too. At 14268 us it
  // yields 0, yet refresh 1 already starts at 14268, so the first loop steps up. The second loop
  // steps down for negative times, where division truncates towards zero.
  int64_t k = us * kRefreshDenominator / kRefreshNumeratorUs;
  while (refreshStartUs(k + 1) <= us) ++k;
  while (refreshStartUs(k) > us) --k;
  return k;
}

bool Vga::inRetrace(int64_t nowUs) const {
  // The pulse opens each refresh and its end is exclusive: 63 us after the start is inside, 64 us
  // is outside.
  return nowUs - refreshStartUs(refreshAt(nowUs)) < kRetracePulseUs;
}

// The result is the first moment the answer may differ, so its edges must match inRetrace(): in
// refresh 0, time 10 gives 64 and time 64 gives 14268. For other ports it is nowUs, which promises
// no stable span.
int64_t Vga::answerStableUntil(uint16_t port, int64_t nowUs) const {
  if (port != kInputStatusPort) return nowUs;
  const int64_t refresh = refreshAt(nowUs);
  const int64_t pulseEnd = refreshStartUs(refresh) + kRetracePulseUs;
  return nowUs < pulseEnd ? pulseEnd : refreshStartUs(refresh + 1);
}

uint8_t Vga::readPort(uint16_t port, int64_t nowUs) {
  switch (port) {
    case 0x3C8:
      return writeIndex_;
    case 0x3C9: {
      const uint8_t v = dac[readIndex_][readComponent_];
      // After blue the 8-bit index moves on, wrapping from 255 to 0.
      if (++readComponent_ == 3) readComponent_ = 0, ++readIndex_;
      return v;
    }
    case kInputStatusPort:
      return inRetrace(nowUs) ? (kStatusRetrace | kStatusBlanking) : 0;
    default:
      return 0xFF;
  }
}

void Vga::writePort(uint16_t port, uint8_t value, int64_t /*nowUs*/) {
  switch (port) {
    case 0x3C7:
      // Setting an index restarts at red, even if the previous triple was left incomplete. Reading
      // and writing keep separate positions.
      readIndex_ = value, readComponent_ = 0;
      break;
    case 0x3C8:
      writeIndex_ = value, writeComponent_ = 0;
      break;
    case 0x3C9:
      // Each component takes effect at once, without waiting for the full triple.
      dac[writeIndex_][writeComponent_] = value & kSixBits;
      if (++writeComponent_ == 3) writeComponent_ = 0, ++writeIndex_;
      break;
    default:
      break;
  }
}

}  // namespace platform
