// Little-endian numbers in byte buffers, lowest byte first, as the PC keeps them in memory and
// its file formats (WAV, DRO, ImageBlock words) store them.
#pragma once
#include <cstdint>

// The low `bytes` bytes of `value` at `at`.
inline void putLittleEndian(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t littleEndianAt(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}
