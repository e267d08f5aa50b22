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
    : config_(config),
      clock(config.pacing, config.exactTime),
      ports(mixer),
      bios(memory, keyboard, config.startTimeOfDayUs),
      files(config.gameDir),
      dma(memory),
      soundBlaster(config.soundBlasterPort, config.soundBlasterDma, dma) {
  ports.claim(0x3C7, 0x3C9, &vga);
  ports.claim(0x3DA, 0x3DA, &vga);
  if (config.fmPresent) {
    ports.claim(kOplAddressPort, kOplDataPort, &opl2, SoundSync::Writes);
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
  clock.addPeriodic(Bios::tickTimeUs(1), [this] { return bios.timerTick(); });
  clock.addPeriodic(0, [this] { return retraceStart(); });
}

Machine::~Machine() = default;

int64_t Machine::retraceStart() {
  mixer.advanceTo(clock.nowUs());
  if (config_.stopSignal && *config_.stopSignal != 0)
    throw RunEnded{Ending::HostQuit, kSignalStatusBase + *config_.stopSignal, 0, {}};
  if (host_) host_->retraceStarted();
  ++refresh_;
  return Vga::refreshStartUs(refresh_);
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
