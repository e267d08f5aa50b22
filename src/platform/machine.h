// The simulated PC: its clock, port bus, memory and devices, built from the host's settings.
// There is one current machine; tests make a fresh one for each case.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/bios.h"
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
  bool verbose = false;                           // diagnostics on standard error
  // How a diagnostic line reaches the person: the host's message writer; empty: nowhere.
  std::function<void(const std::string&)> writeMessage;
  // The host's stop request (a signal's number, 0 while there is none): the run ends with
  // host-quit and status 128 + the number at the machine moment after the call that sees it.
  // `stopWakeFd` turns readable when it is set, so that a wait for the host clock ends too.
  const std::atomic<int>* stopSignal = nullptr;
  int stopWakeFd = -1;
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
  // A new DOS environment for the programs run from here on; for the fuzzers, which keep one
  // machine for many environments.
  void setEnvironment(std::map<std::string, std::string> environment) {
    config_.environment = std::move(environment);
  }

  // The devices, for the platform calls and the host; the game logic reaches them only
  // through platform.h.
  MachineClock& clock() { return clock_; }
  const MachineClock& clock() const { return clock_; }
  SoundMixer& mixer() { return mixer_; }
  const SoundMixer& mixer() const { return mixer_; }
  PortBus& ports() { return ports_; }
  const PortBus& ports() const { return ports_; }
  ConventionalMemory& memory() { return memory_; }
  const ConventionalMemory& memory() const { return memory_; }
  Vga& vga() { return vga_; }
  const Vga& vga() const { return vga_; }
  KeyboardDevice& keyboard() { return keyboard_; }
  const KeyboardDevice& keyboard() const { return keyboard_; }
  Bios& bios() { return bios_; }
  const Bios& bios() const { return bios_; }
  DosFiles& files() { return files_; }
  const DosFiles& files() const { return files_; }
  Opl2Chip& opl2() { return opl2_; }
  const Opl2Chip& opl2() const { return opl2_; }
  DmaController& dma() { return dma_; }
  const DmaController& dma() const { return dma_; }
  SoundBlasterDsp& soundBlaster() { return soundBlaster_; }
  const SoundBlasterDsp& soundBlaster() const { return soundBlaster_; }
  void setHostLink(HostLink* link) { host_ = link; }
  // Who starts a program in this one's place; none: no program can be started.
  void setProgramStarter(ProgramStarter* starter) { starter_ = starter; }
  ProgramStarter* programStarter() const { return starter_; }
  int64_t ticksSinceStart() const { return bios_.ticksSinceStart(); }
  static int64_t tickTimeUs(int64_t k) { return Bios::tickTimeUs(k); }

 private:
  int64_t retraceStart();

  MachineClock clock_;
  SoundMixer mixer_;  // declared before the bus, which renders the sound before some accesses
  PortBus ports_;
  ConventionalMemory memory_;
  Vga vga_;
  KeyboardDevice keyboard_;
  Bios bios_;
  DosFiles files_;
  Opl2Chip opl2_;
  DmaController dma_;
  SoundBlasterDsp soundBlaster_;
  HostLink* host_ = nullptr;
  ProgramStarter* starter_ = nullptr;
  int64_t refresh_ = 0;
};

Machine& machine();
bool machineExists();
Machine& createMachine(const MachineConfig& config);
void destroyMachine();

}  // namespace platform
