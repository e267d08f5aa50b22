// The BIOS of the simulated PC: its data area, the timer tick that counts the pacing byte
// down and the day's ticks up, the time of day, pauses, and the typed-key buffer.
#pragma once
#include <cstdint>
#include <string>

#include "platform/conventional_memory.h"
#include "platform/keyboard_device.h"

namespace platform {

// BIOS data area.
constexpr uint32_t kBiosDataFirst = 0x00400;
constexpr uint32_t kBiosDataLast = 0x004FF;
constexpr uint32_t kMotorCountAddress = 0x00440;  // the pacing byte: counted down by each tick
constexpr uint32_t kTickCountAddress = 0x0046C;   // 32-bit ticks since midnight
constexpr uint32_t kMidnightFlagAddress = 0x00470;
// BIOS timer tick: 1,193,182 / 65,536 Hz; tick k falls at k * 65536e6 / 1193182 us.
constexpr int64_t kPitHz = 1193182;
constexpr int64_t kTickDivisor = 65536;
constexpr int64_t kTicksPerDay = 0x1800B0;
constexpr int64_t kNoonUs = 12LL * 3600 * 1000000;

class Bios {
 public:
  Bios(ConventionalMemory& memory, KeyboardDevice& keyboard, int64_t startTimeOfDayUs);

  // The timer interrupt; returns the machine time of the next one.
  int64_t timerTick();
  static int64_t tickTimeUs(int64_t k) { return k * kTickDivisor * 1000000 / kPitHz; }
  int64_t ticksSinceStart() const { return ticks_; }
  // Ticks since midnight at program start.
  int64_t startTicks() const { return startTicks_; }
  // Ticks since midnight now: what the time of day is made of.
  int64_t ticksToday() const { return (startTicks_ + ticks_) % kTicksPerDay; }
  // Seconds since midnight as DOS gives them: hours, minutes, seconds and hundredths.
  float timeOfDay() const;
  // The tick that ends a pause of `seconds` begun now: the one that completes the time.
  int64_t pauseEndTick(int16_t seconds) const;
  // Key presses the keyboard interrupt has put in the buffer, for pauses ended by a key.
  uint64_t keyPresses() const { return keyboard_.biosPressCount(); }
  // The next typed key without waiting: "", one character, or character 0 and the scan code.
  std::string readTypedKey() { return keyboard_.readTypedKey(); }

  // Until when a memory byte read now keeps its value, for idle skipping: the data area
  // changes only at the timer tick; other memory makes no promise.
  static int64_t memoryStableUntil(uint32_t address, int64_t nowUs);

 private:
  ConventionalMemory& memory_;
  KeyboardDevice& keyboard_;
  int64_t ticks_ = 0;
  int64_t startTicks_ = 0;
};

}  // namespace platform
