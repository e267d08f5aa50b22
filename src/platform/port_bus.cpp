// Port dispatch, the port trace and its observer.
#include "platform/port_bus.h"

#include <cinttypes>

namespace platform {

namespace {
bool syncsReads(SoundSync sync) { return sync == SoundSync::ReadsAndWrites; }
bool syncsWrites(SoundSync sync) { return sync != SoundSync::None; }
}  // namespace

void PortBus::claim(uint16_t first, uint16_t last, PortDevice* device, SoundSync sync) {
  // The counter is wider than a port number: with last at 0xFFFF a 16-bit one would wrap to 0 and
  // the loop would never end.
  for (uint32_t p = first; p <= last; ++p) {
    // A later claim of the same port replaces both the earlier device and its sync mode.
    devices_[p] = device;
    sync_[p] = sync;
  }
}

uint8_t PortBus::read(uint16_t port, int64_t nowUs) {
  PortDevice* device = devices_[port];
  if (syncsReads(sync_[port])) soundMixer_.advanceTo(nowUs);
  const uint8_t value = device ? device->readPort(port, nowUs) : 0xFF;
  // Traced after the device has answered, since the line carries the value read.
  if (trace_) std::fprintf(trace_, "%" PRId64 " R %04X %02X\n", nowUs, port, value);
  if (observer_) observer_->portAccessed(nowUs, false, port, value);
  return value;
}

int64_t PortBus::answerStableUntil(uint16_t port, int64_t nowUs) const {
  const PortDevice* device = devices_[port];
  return device ? device->answerStableUntil(port, nowUs) : nowUs;
}

void PortBus::write(uint16_t port, uint8_t value, int64_t nowUs) {
  if (trace_) std::fprintf(trace_, "%" PRId64 " W %04X %02X\n", nowUs, port, value);
  if (observer_) observer_->portAccessed(nowUs, true, port, value);
  // Must come before the device call: Opl2Chip hands a write straight to its synth, so samples
  // still unrendered would sound with the new register value.
  if (syncsWrites(sync_[port])) soundMixer_.advanceTo(nowUs);
  if (PortDevice* device = devices_[port]) device->writePort(port, value, nowUs);
}

}  // namespace platform
