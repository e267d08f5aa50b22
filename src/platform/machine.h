// The simulated PC: its clock, port bus, memory and devices, built from the host's settings.
// There is one current machine; tests make a fresh one for each case.
#pragma once
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/conventional_memory.h"
#include "platform/dma_controller.h"
#include "platform/dos_files.h"
#include "platform/keyboard_device.h"
#include "platform/machine_clock.h"
#include "platform/opl2_chip.h"
#include "platform/port_bus.h"
#include "platform/program_control.h"
#include "platform/sound_blaster_dsp.h"
#include "platform/sound_mixer.h"
#include "platform/vga.h"

namespace platform {

// BIOS data area.
constexpr uint32_t kBiosDataFirst = 0x00400;
constexpr uint32_t kBiosDataLast = 0x004FF;
constexpr uint32_t kMotorCountAddress = 0x00440;  // counted down by each timer tick
constexpr uint32_t kTickCountAddress = 0x0046C;   // 32-bit ticks since midnight
constexpr uint32_t kMidnightFlagAddress = 0x00470;
// BIOS timer tick: 1,193,182 / 65,536 Hz; tick k falls at k * 65536e6 / 1193182 us.
constexpr int64_t kPitHz = 1193182;
constexpr int64_t kTickDivisor = 65536;
constexpr int64_t kTicksPerDay = 0x1800B0;
constexpr int64_t kNoonUs = 12LL * 3600 * 1000000;

struct MachineConfig {
  Pacing pacing = Pacing::Fast;
  bool exactTime = false;  // no idle skipping
  std::filesystem::path gameDir = ".";
  std::string commandLine;                         // the DOS command-line text
  std::map<std::string, std::string> environment;  // the DOS environment
  int64_t startTimeOfDayUs = kNoonUs;
  bool fmPresent = true;
  std::string oplSynth;  // the emulator that renders the FM chip; empty: not rendered
  bool soundBlasterPresent = true;
  uint16_t soundBlasterPort = kSoundBlasterDefaultPort;  // the card's settings
  int soundBlasterIrq = kSoundBlasterDefaultIrq;
  int soundBlasterDma = kSoundBlasterDefaultDma;  // an 8-bit channel, 0..3
  bool verbose = false;  // diagnostics on standard error
  // How a diagnostic line reaches the person: the host's message writer; empty: nowhere.
  std::function<void(const std::string&)> writeMessage;
  // The host's stop request (a signal's number, 0 while there is none): the run ends with
  // host-quit and status 128 + the number at the next refresh.
  const volatile std::sig_atomic_t* stopSignal = nullptr;
  std::string gameCommand;  // how a DOS program is started at launch (host words)
};

// What the host does at each retrace start: show the picture, take in its input events.
class HostLink {
 public:
  virtual ~HostLink() = default;
  virtual void retraceStarted() = 0;
};

class Machine {
  MachineConfig config_;  // private, and first: the devices are built after it

 public:
  explicit Machine(const MachineConfig& config);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }

  MachineClock clock;
  PortBus ports;
  ConventionalMemory memory;
  Vga vga;
  KeyboardDevice keyboard;
  DosFiles files;
  SoundMixer mixer;
  Opl2Chip opl2;
  DmaController dma;
  SoundBlasterDsp soundBlaster;
  void setHostLink(HostLink* link) { host_ = link; }
  // Who starts a program in this one's place; none: no program can be started.
  void setProgramStarter(ProgramStarter* starter) { starter_ = starter; }
  ProgramStarter* programStarter() const { return starter_; }
  int64_t ticksSinceStart() const { return ticks_; }
  // Ticks since midnight at program start.
  int64_t startTicks() const { return startTicks_; }

  // Until when a memory byte read now keeps its value, for idle skipping: the BIOS data area
  // changes only at the timer tick; other memory makes no promise.
  int64_t memoryStableUntil(uint32_t address, int64_t nowUs) const;

  static int64_t tickTimeUs(int64_t k) { return k * kTickDivisor * 1000000 / kPitHz; }

 private:
  int64_t timerTick();
  int64_t retraceStart();

  HostLink* host_ = nullptr;
  ProgramStarter* starter_ = nullptr;
  int64_t ticks_ = 0;
  int64_t startTicks_ = 0;
  int64_t refresh_ = 0;
};

Machine& machine();
bool machineExists();
Machine& createMachine(const MachineConfig& config);
void destroyMachine();

}  // namespace platform
