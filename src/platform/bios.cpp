// The BIOS: the timer tick over the data area, the clock reading and the pause's length.
#include "platform/bios.h"

#include "platform/machine_clock.h"

namespace platform {

// Keeps the day's tick count twice: as four bytes in the data area, low byte first, which
// timerTick reads back and continues from even after a write there, and as startTicks_ plus
// ticks_, which timeOfDay uses and memory writes do not touch.
Bios::Bios(ConventionalMemory& memory, KeyboardDevice& keyboard, int64_t startTimeOfDayUs)
    : memory_(memory), keyboard_(keyboard) {
  startTicks_ = startTimeOfDayUs * kPitHz / kTickDivisor / 1000000;
  const uint32_t t = static_cast<uint32_t>(startTicks_);
  for (int i = 0; i < 4; ++i)
    memory_.write(kTickCountAddress + i, static_cast<uint8_t>(t >> (8 * i)));
}

int64_t Bios::timerTick() {
  ++ticks_;
  const uint8_t motor = memory_.read(kMotorCountAddress);
  if (motor != 0) memory_.write(kMotorCountAddress, motor - 1);
  uint32_t today = 0;
  for (int i = 0; i < 4; ++i) today |= uint32_t{memory_.read(kTickCountAddress + i)} << (8 * i);
  if (++today >= kTicksPerDay) {
    today = 0;
    memory_.write(kMidnightFlagAddress, 1);
  }
  for (int i = 0; i < 4; ++i)
    memory_.write(kTickCountAddress + i, static_cast<uint8_t>(today >> (8 * i)));
  // Worked out from the tick number, not by adding a rounded period, so the truncation to whole
  // microseconds does not build up.
  return tickTimeUs(ticks_ + 1);
}

float Bios::timeOfDay() const {
  const int64_t hundredths = ticksToday() * kTickDivisor * 100 / kPitHz;
  const int64_t seconds = hundredths / 100;
  return static_cast<float>(seconds) + static_cast<float>(hundredths % 100) / 100.0f;
}

int64_t Bios::pauseEndTick(int16_t seconds) const {
  // Rounds up to whole ticks: one second is about 18.2 ticks and gives ticks_ + 19, while zero
  // seconds gives the current tick.
  return ticks_ + (seconds * kPitHz + kTickDivisor - 1) / kTickDivisor;
}

int64_t Bios::memoryStableUntil(uint32_t address, int64_t nowUs) {
  return address >= kBiosDataFirst && address <= kBiosDataLast ? kUntilNextEvent : nowUs;
}

}  // namespace platform
