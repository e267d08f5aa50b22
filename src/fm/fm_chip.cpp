// FM chip access: register writes with their status-read delays, the timer-1 test that tells
// whether a chip answers, and the reset that zeroes the registers.
//
// Ports: 0x388 write = register select, read = status (0x80 IRQ, 0x40 timer 1 expired,
// 0x20 timer 2 expired); 0x389 write = data for the selected register.
#include "fm/fm_chip.h"

#include "platform/platform.h"

int16_t musicEnabled = 0;

namespace {

constexpr uint16_t kFmAddressPort = 0x388;  // write: register number; read: status
constexpr uint16_t kFmDataPort = 0x389;

// The delays between chip accesses are counted in status reads, not in time.
constexpr int kReadsAfterRegister = 6;
constexpr int kReadsAfterValue = 25;
constexpr int kReadsWaitingForTimer = 181;

constexpr int16_t kTimerControl = 0x04;
constexpr int16_t kTimer1Preset = 0x02;
constexpr int16_t kStopAndMaskTimers = 0x60;
constexpr int16_t kClearTimerFlags = 0x80;
constexpr int16_t kStartTimer1 = 0x21;
constexpr int16_t kTimer1OneStepBeforeExpiry = 0xFF;

constexpr uint8_t kStatusFlagsMask = 0xE0;  // IRQ and both timer flags, compared together
constexpr uint8_t kStatusIdle = 0x00;
constexpr uint8_t kStatusTimer1Expired = 0xC0;  // IRQ + timer 1

// 0x00..0xF4: 245 registers, one short of 0xF5, as the program always did.
constexpr int16_t kLastRegisterReset = 0xF4;

uint8_t lowByte(int16_t value) { return static_cast<uint8_t>(value & 0xFF); }

void readStatusTimes(int count) {
  for (int i = 0; i < count; ++i) readPort(kFmAddressPort);
}

}  // namespace

void writeFmRegister(int16_t reg, int16_t value) {
  if (musicEnabled == 0) return;
  writePort(kFmAddressPort, lowByte(reg));
  readStatusTimes(kReadsAfterRegister);
  writePort(kFmDataPort, lowByte(value));
  readStatusTimes(kReadsAfterValue);
}

int16_t detectFmChip() {
  musicEnabled = 1;
  writeFmRegister(kTimerControl, kStopAndMaskTimers);
  writeFmRegister(kTimerControl, kClearTimerFlags);
  const uint8_t firstStatus = readPort(kFmAddressPort);
  writeFmRegister(kTimer1Preset, kTimer1OneStepBeforeExpiry);
  writeFmRegister(kTimerControl, kStartTimer1);
  readStatusTimes(kReadsWaitingForTimer);
  const uint8_t secondStatus = readPort(kFmAddressPort);
  writeFmRegister(kTimerControl, kStopAndMaskTimers);
  writeFmRegister(kTimerControl, kClearTimerFlags);
  musicEnabled = 0;
  int16_t result = 0;
  if ((firstStatus & kStatusFlagsMask) == kStatusIdle &&
      (secondStatus & kStatusFlagsMask) == kStatusTimer1Expired) {
    result = 1;
    musicEnabled = 1;
  }
  return result;
}

void resetFmChip() {
  if (detectFmChip() == 0) return;
  for (int16_t reg = 0; reg <= kLastRegisterReset; ++reg) writeFmRegister(reg, 0);
}

void resetFmChipState() { musicEnabled = 0; }
