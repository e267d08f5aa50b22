// The FM load the sound benchmarks share: eight voices keyed on through any register writer.
#pragma once
#include <cstdint>

// Eight voices with feedback and modulation, so no emulator can take a silent shortcut.
template <typename Write>
void keyEightChannels(Write write) {
  constexpr uint8_t kModulator[8] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11};
  for (int ch = 0; ch < 8; ++ch) {
    const uint8_t op = kModulator[ch];
    for (uint8_t slot : {op, static_cast<uint8_t>(op + 3)}) {
      write(0x20 + slot, 0x21);
      write(0x40 + slot, slot == op ? 0x10 : 0x00);
      write(0x60 + slot, 0xF2);
      write(0x80 + slot, 0x25);
    }
    write(0xC0 + ch, 0x0C);
    const int fNumber = 0x157 + 24 * ch;
    write(0xA0 + ch, fNumber & 0xFF);
    write(0xB0 + ch, 0x20 | 4 << 2 | fNumber >> 8);
  }
}
