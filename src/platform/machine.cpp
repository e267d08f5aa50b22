// Building the machine and its periodic events: the BIOS timer tick and the retrace.
#include "platform/machine.h"

#include <stdexcept>

#include "platform/opl_synth.h"

namespace platform {
namespace {
std::unique_ptr<Machine> current;
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      clock_(config.pacing, config.exactTime),
      ports_(mixer_),
      bios_(memory_, keyboard_, config.startTimeOfDayUs),
      files_(config.gameDir),
      dma_(memory_),
      soundBlaster_(config.soundBlasterPort, config.soundBlasterDma, dma_) {
  ports_.claim(0x3C7, 0x3C9, &vga_);
  ports_.claim(0x3DA, 0x3DA, &vga_);
  if (config.fmPresent) {
    ports_.claim(kOplAddressPort, kOplDataPort, &opl2_, SoundSync::Writes);
    mixer_.addSource(&opl2_);
    if (!config.oplSynth.empty()) {
      auto synth = makeOplSynth(config.oplSynth);
      if (!synth) throw std::invalid_argument("no FM emulator named " + config.oplSynth);
      opl2_.setSynth(std::move(synth));
    }
  }
  // The DMA controllers are on the main board; the card is there when the host says so.
  dma_.claimPorts(ports_);
  if (config.soundBlasterPresent) {
    soundBlaster_.claimPorts(ports_);
    mixer_.addSource(&soundBlaster_);
  }
  clock_.setStopRequest(config.stopSignal, config.stopWakeFd);
  // When both sources are due at the same microsecond, the clock fires the one added first, so the
  // tick comes before the retrace.
  clock_.addPeriodic(Bios::tickTimeUs(1), [this] { return bios_.timerTick(); });
  // The first retrace is due at time 0; it raises refresh_ to 1 and returns refreshStartUs(1) as
  // its next time.
  clock_.addPeriodic(0, [this] { return retraceStart(); });
}

Machine::~Machine() = default;

// The next time comes from the refresh count, not from nowUs(), so a retrace delivered late does
// not shift the later ones.
int64_t Machine::retraceStart() {
  mixer_.advanceTo(clock_.nowUs());
  if (host_) host_->retraceStarted();
  ++refresh_;
  return Vga::refreshStartUs(refresh_);
}

// Needs a current machine: before createMachine() or after destroyMachine() the pointer is null.
Machine& machine() { return *current; }

bool machineExists() { return current != nullptr; }

Machine& createMachine(const MachineConfig& config) {
  // The old machine is destroyed before the new one is built, which ends references taken from it.
  // If the constructor throws, as for an unknown FM emulator, no current machine remains.
  current.reset();
  current = std::make_unique<Machine>(config);
  return *current;
}

void destroyMachine() { current.reset(); }

}  // namespace platform
