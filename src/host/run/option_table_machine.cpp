// The host options of the simulated PC's cards, its clock and the game's start.
#include "host/run/command_words.h"
#include "host/run/option_table.h"
#include "host/run/option_values.h"
#include "platform/opl_synth.h"

namespace host {
namespace {

// A card's jumper settings: 0x210 to 0x280 in steps of 0x10.
constexpr long kLowestSbPort = 0x210;
// Both ends are allowed, which gives eight ports: 0x210, 0x220 and so on up to 0x280.
constexpr long kHighestSbPort = 0x280;
constexpr long kSbPortStep = 0x10;
// On a PC, IRQ 0 belongs to the timer and IRQ 1 to the keyboard, so a card's choice starts at 2.
constexpr long kLowestIrq = 2;
// The last line of the second interrupt controller.
constexpr long kHighestIrq = 15;
// The DSP's 8-bit transfers use a channel of the first DMA controller.
constexpr long kHighestDma8 = 3;

using O = HostOptions;
using V = const std::string&;

// The text is read as hexadecimal, so "220" means 0x220. The field is written only after every
// check has passed; a refused value leaves the earlier port.
bool setSbPort(O& o, V v) {
  const auto port = wholeValue(v, 16);
  // The emptiness test must come first, since the others read the value. Testing the remainder of
  // the port itself works because the lowest port is a multiple of the step: 0x225 leaves 5 and is
  // refused, 0x230 leaves 0.
  if (!port || *port < kLowestSbPort || *port > kHighestSbPort || *port % kSbPortStep) return false;
  o.machine.soundBlasterPort = static_cast<uint16_t>(*port);
  return true;
}

bool setTimeOfDay(O& o, V v) {
  const auto us = timeOfDayValue(v);
  // Stored in microseconds since midnight, the unit startTimeOfDayUs works in: 12:00:00 is 43200
  // seconds, or 43200000000. Once set, it takes precedence over the host's clock and over the
  // fixed noon of fast pacing. A malformed time leaves the option unset, or at its earlier value.
  if (us) o.timeOfDayUs = *us;
  return us.has_value();
}

// name, value, default, allowed, set in, replay, help, set, in force
const HostOptionDef kMachineOptions[] = {
    {"fm", "on|off", "on", "on, off", SetIn::Anywhere, Replay::WhenChanged,
     "an OPL2 chip is present", [](O& o, V v) { return setOnOff(o.machine.fmPresent, v); },
     [](const O& o) { return onOffText(o.machine.fmPresent); }},
    {"opl", "NAME", "marked in the list below", "a name from the list below", SetIn::Anywhere,
     Replay::NoEffect, "the FM synthesis emulator",
     [](O& o, V v) {
       // An empty oplName stands for the default synthesizer; the getter below and machineConfigOf
       // both make that substitution, so they must agree on it.
       o.oplName = v;
       return platform::hasOplSynth(v);
     },
     [](const O& o) { return o.oplName.empty() ? platform::defaultOplSynth() : o.oplName; }},
    {"sb", "on|off", "on", "on, off", SetIn::Anywhere, Replay::WhenChanged,
     "a Sound Blaster is present",
     [](O& o, V v) { return setOnOff(o.machine.soundBlasterPresent, v); },
     [](const O& o) { return onOffText(o.machine.soundBlasterPresent); }},
    {"sb-port", "HEX", "220", "210 to 280 in steps of 10", SetIn::Anywhere, Replay::WhenChanged,
     "the card's base port", setSbPort,
     [](const O& o) { return hexText(o.machine.soundBlasterPort); }},
    {"sb-irq", "N", "7", "2 to 15", SetIn::Anywhere, Replay::WhenChanged, "the card's IRQ",
     [](O& o, V v) { return setWhole(o.machine.soundBlasterIrq, v, 10, kLowestIrq, kHighestIrq); },
     [](const O& o) { return std::to_string(o.machine.soundBlasterIrq); }},
    {"sb-dma", "N", "1", "0 to 3", SetIn::Anywhere, Replay::WhenChanged,
     "the card's 8-bit DMA channel",
     [](O& o, V v) { return setWhole(o.machine.soundBlasterDma, v, 10, 0, kHighestDma8); },
     [](const O& o) { return std::to_string(o.machine.soundBlasterDma); }},
    {"time-of-day", "HH:MM:SS", "the host's, 12:00:00 headless", "00:00:00 to 23:59:59",
     SetIn::Anywhere, Replay::Always, "the time of day at start", setTimeOfDay,
     [](const O& o) { return o.timeOfDayUs ? timeOfDayText(*o.timeOfDayUs) : ""; }},
    {"game-command", "CMD", "dosbox -exit {exe}, with dosbox on PATH",
     "a command, words quoted as in a shell", SetIn::Anywhere, Replay::NoEffect,
     "how a DOS MAINGAME.EXE is started, for example 'dosbox {exe}':\n"
     "words quoted as in a shell but never expanded; {exe} is the\n"
     "program file, {dir} the game directory",
     [](O& o, V v) {
       // The command is kept as the one text that was given, and the getter returns it unchanged.
       // The split that follows serves only as a check that the quoting can be parsed; its words
       // are dropped.
       o.machine.gameCommand = v;
       return splitCommandWords(v).has_value();
     },
     [](const O& o) { return o.machine.gameCommand; }},
};

}  // namespace

// The span takes its length from the array, so an entry added above needs no count changed.
std::span<const HostOptionDef> machineOptionEntries() { return kMachineOptions; }

}  // namespace host
