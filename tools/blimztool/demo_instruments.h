// The instruments of the demo bank by number, as the demo songs use them.
#pragma once
#include <cstdint>

namespace blimztool {

enum Instrument : uint8_t {
  kSilence = 0,  // also what a key-off cell puts into its channel
  kPiano,
  kBass,
  kLead,
  kStrings,
  kBell,
  kBrass,
  kOrgan,
  kKick,
  kSnare,
  kHiHat,
  kTom,
  kFlute,
  kHarp,
  kClav,
  kSynthBass,
  kChoir,
  kMarimba,
  kCymbal,
  kSoftPad,
  kPluck,
  kDesignedInstruments  // the first of the variants that fill the rest of the bank
};

}  // namespace blimztool
