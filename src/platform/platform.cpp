// The platform interfaces over the current machine, each with its cost in machine time.
#include "platform/platform.h"

#include <cstdio>

#include "platform/machine.h"

using platform::machine;

namespace {

// With --verbose, a failing file call names its file before the failure goes on.
template <typename F>
auto reportingFailure(F&& call) {
  try {
    return call();
  } catch (const ErrorCode& failure) {
    const std::string& name = machine().files().lastFileName();
    diagnostic(name + ": " + errorMessage(failure.code) + " (" + std::to_string(failure.code) +
               ")");
    throw;
  }
}

}  // namespace

// Every read a wait loop may repeat is a poll; the device or the BIOS says how long its
// answer holds, and the clock skips only rounds of a loop that could not have seen a change.
uint8_t readPort(uint16_t port) {
  auto& m = machine();
  m.clock().startPoll(platform::pollSource(platform::PollKind::Port, port),
                      platform::kPortAccessUs);
  const int64_t now = m.clock().nowUs();
  const uint8_t value = m.ports().read(port, now);
  m.clock().finishPoll(value, m.ports().answerStableUntil(port, now));
  return value;
}

void writePort(uint16_t port, uint8_t value) {
  auto& m = machine();
  m.clock().spend(platform::kPortAccessUs);
  m.ports().write(port, value, m.clock().nowUs());
}

uint8_t readMemoryByte(uint32_t address) {
  auto& m = machine();
  m.clock().startPoll(platform::pollSource(platform::PollKind::Memory, address),
                      platform::kMemoryAccessUs);
  const uint8_t value = m.memory().read(address);
  m.clock().finishPoll(value, platform::Bios::memoryStableUntil(address, m.clock().nowUs()));
  return value;
}

void writeMemoryByte(uint32_t address, uint8_t value) {
  auto& m = machine();
  m.clock().spend(platform::kMemoryAccessUs);
  m.memory().write(address, value);
}

platform::MemoryBlock allocateMemoryBlock(uint32_t lengthBytes) {
  return machine().memory().allocate(lengthBytes);
}

platform::MemoryBlock allocateDmaBlock(uint32_t lengthBytes) {
  return machine().memory().allocateWithinDmaPage(lengthBytes);
}

void freeMemoryBlock(const platform::MemoryBlock& block) { machine().memory().release(block); }

uint8_t* memoryBlockBytes(const platform::MemoryBlock& block) {
  return machine().memory().at(block.physicalAddress());
}

float timeOfDay() {
  auto& m = machine();
  m.clock().startPoll(platform::pollSource(platform::PollKind::TimeOfDay), platform::kBiosCallUs);
  // The time of day moves only at the timer tick.
  m.clock().finishPoll(static_cast<uint32_t>(m.bios().ticksToday()), platform::kUntilNextEvent);
  return m.bios().timeOfDay();
}

int64_t clockSteps() {
  auto& m = machine();
  // Read as the time of day is, at the same cost; it moves at the same tick.
  m.clock().startPoll(platform::pollSource(platform::PollKind::TimeOfDay), platform::kBiosCallUs);
  m.clock().finishPoll(static_cast<uint32_t>(m.bios().ticksSinceStart()),
                       platform::kUntilNextEvent);
  return m.bios().ticksSinceStart();
}

float secondsOfClockSteps(int64_t steps) {
  return static_cast<float>(static_cast<double>(steps) * platform::kTickDivisor / platform::kPitHz);
}

std::string readTypedKey() {
  auto& m = machine();
  m.clock().startPoll(platform::pollSource(platform::PollKind::TypedKey), platform::kBiosCallUs);
  std::string key = m.bios().readTypedKey();
  // An empty buffer stays empty until a key event; a key taken out is a change in itself.
  m.clock().finishPoll(0, key.empty() ? platform::kUntilNextEvent : m.clock().nowUs());
  return key;
}

void pauseSeconds(int16_t seconds) {
  auto& m = machine();
  m.clock().spend(platform::kBiosCallUs);
  if (seconds <= 0) return;
  // Counted in clock steps: the wait ends on the tick that completes the time.
  const int64_t endTick = m.bios().pauseEndTick(seconds);
  const uint64_t presses = m.bios().keyPresses();
  while (m.bios().ticksSinceStart() < endTick && m.bios().keyPresses() == presses) {
    m.clock().idleUntilEventOr(platform::Bios::tickTimeUs(endTick));
  }
}

int32_t freeMemory() {
  machine().clock().spend(platform::kBiosCallUs);
  return machine().memory().freeBytes();
}

void idlePoll() {
  auto& clock = machine().clock();
  clock.startPoll(platform::pollSource(platform::PollKind::KeyTable), platform::kMemoryAccessUs);
  // The key-state table changes only in the keyboard interrupt, at a key event.
  clock.finishPoll(0, platform::kUntilNextEvent);
}

void installKeyboardHandler(KeyboardHandler handler) {
  machine().keyboard().installHandler(handler);
}

void removeKeyboardHandler() { machine().keyboard().removeHandler(); }

int16_t openTextRead(const std::string& name) {
  machine().clock().spend(platform::kFileCallUs);
  diagnostic("openTextRead " + name);
  return reportingFailure([&] { return machine().files().openTextRead(name); });
}

int16_t openTextWrite(const std::string& name) {
  machine().clock().spend(platform::kFileCallUs);
  diagnostic("openTextWrite " + name);
  return reportingFailure([&] { return machine().files().openTextWrite(name); });
}

int16_t openRaw(const std::string& name) {
  machine().clock().spend(platform::kFileCallUs);
  diagnostic("openRaw " + name);
  return reportingFailure([&] { return machine().files().openRaw(name); });
}

int32_t fileLength(int16_t handle) {
  machine().clock().spend(platform::kFileCallUs);
  return machine().files().length(handle);
}

int32_t readFileBytes(int16_t handle, uint8_t* into, int32_t count) {
  machine().clock().spend(platform::kFileCallUs);
  return machine().files().read(handle, into, count);
}

uint8_t takeFileByte(int16_t handle) {
  uint8_t byte = 0;
  if (readFileBytes(handle, &byte, 1) < 1) raiseError(kIllegalFunctionCall);
  return byte;
}

void writeFileBytes(int16_t handle, const uint8_t* from, int32_t count) {
  machine().clock().spend(platform::kFileCallUs);
  reportingFailure([&] { machine().files().write(handle, from, count); });
}

void closeFile(int16_t handle) {
  machine().clock().spend(platform::kFileCallUs);
  reportingFailure([&] { machine().files().close(handle); });
}

void closeAllFiles() {
  machine().clock().spend(platform::kFileCallUs);
  // A replacement that could not take its old file's place fails as its own close would.
  if (!machine().files().closeAll()) raiseError(kPathFileAccessError);
}

void deleteFile(const std::string& name) {
  machine().clock().spend(platform::kFileCallUs);
  reportingFailure([&] { machine().files().remove(name); });
}

std::string commandLineText() { return machine().config().commandLine; }

std::string environmentText(const std::string& name) {
  const auto& env = machine().config().environment;
  const auto it = env.find(name);
  return it == env.end() ? "" : it->second;
}

void diagnostic(const std::string& text) {
  const auto& config = machine().config();
  if (config.verbose && config.writeMessage) config.writeMessage(text);
}

void endProgram(int16_t exitCode, platform::Ending how, int16_t errorCode) {
  machine().files().closeAll();
  throw platform::RunEnded{how, exitCode, errorCode, {}};
}
