// Building the machine and its periodic events: the BIOS timer tick and the retrace.
#include "platform/machine.h"

#include <stdexcept>

#include "platform/ending.h"
#include "platform/opl_synth.h"

namespace platform {
namespace {
std::unique_ptr<Machine> current;
// A run ended by a signal exits as a shell reports it: 128 + the signal's number.
constexpr int kSignalStatusBase = 128;
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config), clock(config.pacing, config.exactTime), files(config.gameDir), opl2(clock.nowUsAddress(), mixer),
      dma(memory, clock.nowUsAddress(), mixer),
      soundBlaster(config.soundBlasterPort, config.soundBlasterDma, dma, clock.nowUsAddress(), mixer) {
  startTicks_ = config.startTimeOfDayUs * kPitHz / kTickDivisor / 1000000;
  const uint32_t t = static_cast<uint32_t>(startTicks_);
  for (int i = 0; i < 4; ++i) memory.write(kTickCountAddress + i, static_cast<uint8_t>(t >> (8 * i)));
  vga.setClockSource(clock.nowUsAddress());
  ports.claim(0x3C7, 0x3C9, &vga);
  ports.claim(0x3DA, 0x3DA, &vga);
  if (config.fmPresent) {
    ports.claim(kOplIndexPort, kOplDataPort, &opl2);
    mixer.addSource(&opl2);
    if (!config.oplSynth.empty()) {
      auto synth = makeOplSynth(config.oplSynth);
      if (!synth) throw std::invalid_argument("no FM emulator named " + config.oplSynth);
      opl2.setSynth(std::move(synth));
    }
  }
  // The DMA controllers are on the main board; the card is there when the host says so.
  dma.claimPorts(ports);
  if (config.soundBlasterPresent) {
    soundBlaster.claimPorts(ports);
    mixer.addSource(&soundBlaster);
  }
  clock.addPeriodic(tickTimeUs(1), [this] { return timerTick(); });
  clock.addPeriodic(0, [this] { return retraceStart(); });
}

Machine::~Machine() = default;

int64_t Machine::timerTick() {
  ++ticks_;
  const uint8_t motor = memory.read(kMotorCountAddress);
  if (motor != 0) memory.write(kMotorCountAddress, motor - 1);
  uint32_t today = 0;
  for (int i = 0; i < 4; ++i) today |= uint32_t{memory.read(kTickCountAddress + i)} << (8 * i);
  if (++today >= kTicksPerDay) {
    today = 0;
    memory.write(kMidnightFlagAddress, 1);
  }
  for (int i = 0; i < 4; ++i) memory.write(kTickCountAddress + i, static_cast<uint8_t>(today >> (8 * i)));
  return tickTimeUs(ticks_ + 1);
}

int64_t Machine::retraceStart() {
  mixer.advanceTo(clock.nowUs());
  if (config_.stopSignal && *config_.stopSignal != 0)
    throw RunEnded{Ending::HostQuit, kSignalStatusBase + *config_.stopSignal, 0, {}};
  if (host_) host_->retraceStarted();
  ++refresh_;
  return Vga::refreshStartUs(refresh_);
}

int64_t Machine::memoryStableUntil(uint32_t address, int64_t nowUs) const {
  return address >= kBiosDataFirst && address <= kBiosDataLast ? kUntilNextEvent : nowUs;
}

Machine& machine() { return *current; }

bool machineExists() { return current != nullptr; }

Machine& createMachine(const MachineConfig& config) {
  current.reset();
  current = std::make_unique<Machine>(config);
  return *current;
}

void destroyMachine() { current.reset(); }

}  // namespace platform
