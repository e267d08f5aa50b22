// sound\instrmnt.dat: two-operator OPL2 voices designed for the demo songs, and the rest
// of the 251 records filled with darker variants of them.
//
// The front end never enables the waveform-select bit of the chip, so every operator
// stays a sine wave; the colour of each voice comes from modulation depth, frequency
// multiples and feedback.
#include <algorithm>
#include <array>
#include <string>

#include "blimztool/demo_instruments.h"
#include "blimztool/mkdemo.h"

namespace blimztool {

namespace {

struct Operator {
  bool tremolo = false, vibrato = false, sustained = false, keyScaleRate = false;
  uint8_t multiple = 1;  // 0 = half, 1..15
  uint8_t keyScaleLevel = 0;
  uint8_t attenuation = 0;  // total level, 0 loudest .. 63 silent
  uint8_t attack = 15, decay = 0, sustainLevel = 0, release = 0;
};

struct Voice {
  const char* name;  // 12 characters at most: the ignored head of the record
  Operator modulator, carrier;
  uint8_t feedback = 0;
  bool additive = false;  // both operators heard instead of the modulator driving the carrier
};

uint8_t characterByte(const Operator& op) {
  return static_cast<uint8_t>((op.tremolo ? 0x80 : 0) | (op.vibrato ? 0x40 : 0) |
                              (op.sustained ? 0x20 : 0) | (op.keyScaleRate ? 0x10 : 0) |
                              (op.multiple & 0x0F));
}
uint8_t levelByte(const Operator& op) {
  return static_cast<uint8_t>((op.keyScaleLevel << 6) | (op.attenuation & 0x3F));
}
uint8_t attackDecayByte(const Operator& op) {
  return static_cast<uint8_t>((op.attack << 4) | (op.decay & 0x0F));
}
uint8_t sustainReleaseByte(const Operator& op) {
  return static_cast<uint8_t>((op.sustainLevel << 4) | (op.release & 0x0F));
}

// The record: 12 name bytes, then the 11 register values in bank order (modulator and
// carrier alternating per register, the channel's feedback/connection last).
Bytes record(const Voice& v) {
  Bytes out(kInstrumentNameBytes, ' ');
  const std::string name = v.name;
  std::copy(name.begin(), name.begin() + std::min<size_t>(name.size(), kInstrumentNameBytes),
            out.begin());
  for (auto byteOf : {characterByte, levelByte, attackDecayByte, sustainReleaseByte}) {
    out.push_back(byteOf(v.modulator));
    out.push_back(byteOf(v.carrier));
  }
  out.push_back(0);  // wave select, modulator
  out.push_back(0);  // wave select, carrier
  out.push_back(static_cast<uint8_t>((v.feedback << 1) | (v.additive ? 1 : 0)));
  return out;
}

Operator op(uint8_t multiple, uint8_t attenuation, uint8_t attack, uint8_t decay,
            uint8_t sustainLevel, uint8_t release, bool sustained = false, bool vibrato = false) {
  Operator o;
  o.multiple = multiple, o.attenuation = attenuation, o.attack = attack, o.decay = decay;
  o.sustainLevel = sustainLevel, o.release = release, o.sustained = sustained;
  o.vibrato = vibrato, o.keyScaleRate = true;
  return o;
}

// The same envelope at every pitch: for a voice played high (the hi-hat), whose envelope
// would otherwise run several times faster than at middle pitch.
Operator unscaled(Operator o) {
  o.keyScaleRate = false;
  return o;
}

// Designed by ear for the songs: envelopes of held voices sustain (the songs key them
// off), struck and plucked voices decay by themselves.
std::array<Voice, kDesignedInstruments> designedVoices() {
  std::array<Voice, kDesignedInstruments> v{};
  v[kSilence] = {"(none)", op(1, 63, 15, 15, 15, 15), op(1, 63, 15, 15, 15, 15)};
  v[kPiano] = {"E.PIANO", op(1, 30, 15, 4, 6, 4), op(1, 0, 15, 4, 5, 5), 3};
  v[kBass] = {"BASS", op(1, 24, 15, 5, 6, 7), op(1, 0, 15, 3, 4, 7), 5};
  v[kLead] = {"SAW LEAD", op(1, 16, 15, 1, 2, 5, true), op(1, 0, 13, 2, 2, 5, true, true), 6};
  v[kStrings] = {"STRINGS", op(1, 26, 6, 1, 2, 5, true, true), op(1, 2, 5, 1, 1, 5, true, true), 3};
  v[kBell] = {"BELL", op(7, 22, 15, 5, 8, 5), op(2, 0, 15, 4, 9, 4), 0};
  v[kBrass] = {"BRASS", op(1, 18, 6, 2, 1, 6, true), op(1, 0, 9, 2, 1, 6, true, true), 6};
  v[kOrgan] = {"ORGAN", op(1, 8, 15, 0, 0, 8, true), op(2, 6, 15, 0, 0, 8, true), 4, true};
  v[kKick] = {"KICK", op(1, 12, 15, 10, 15, 10), op(1, 0, 15, 7, 15, 8), 0};
  v[kSnare] = {"SNARE", op(15, 0, 15, 7, 15, 7), op(1, 0, 15, 7, 15, 8), 7};
  v[kHiHat] = {"HI-HAT", unscaled(op(15, 0, 15, 9, 15, 9)), unscaled(op(15, 2, 15, 8, 15, 8)), 7};
  v[kTom] = {"TOM", op(1, 20, 15, 8, 15, 8), op(1, 0, 15, 6, 15, 7), 2};
  v[kFlute] = {"FLUTE", op(1, 40, 7, 1, 1, 6, true, true), op(1, 0, 7, 1, 1, 6, true, true), 2};
  v[kHarp] = {"HARP", op(1, 30, 15, 4, 10, 6), op(1, 0, 15, 4, 12, 5), 2};
  v[kClav] = {"CLAVINET", op(3, 20, 15, 6, 9, 7), op(1, 0, 15, 5, 9, 7), 4};
  v[kSynthBass] = {"SYNTH BASS", op(1, 16, 15, 7, 8, 8), op(1, 0, 15, 4, 5, 8), 6};
  v[kChoir] = {"CHOIR", op(2, 34, 5, 1, 2, 5, true, true), op(1, 0, 5, 1, 1, 5, true, true), 1};
  v[kMarimba] = {"MARIMBA", op(4, 26, 15, 8, 15, 8), op(1, 0, 15, 6, 15, 7), 0};
  v[kCymbal] = {"CYMBAL", op(15, 0, 15, 5, 15, 5), op(13, 2, 15, 5, 15, 5), 7};
  v[kSoftPad] = {"SOFT PAD", op(2, 20, 5, 1, 1, 5, true, true), op(1, 0, 4, 1, 1, 5, true, true), 0,
                 true};
  v[kPluck] = {"PLUCK", op(2, 20, 15, 6, 10, 6), op(1, 0, 15, 5, 11, 6), 5};
  return v;
}

// A variant of a designed voice: less modulation, so a darker and rounder sound.
Voice variant(const Voice& base, int generation) {
  Voice v = base;
  v.modulator.attenuation =
      static_cast<uint8_t>(std::min(63, base.modulator.attenuation + 4 * generation));
  return v;
}

}  // namespace

void writeInstruments(const std::filesystem::path& dir) {
  const auto designed = designedVoices();
  Bytes bank;
  for (int i = 0; i < kInstrumentRecords; ++i) {
    if (i < kDesignedInstruments) {
      const Bytes r = record(designed[static_cast<size_t>(i)]);
      bank.insert(bank.end(), r.begin(), r.end());
      continue;
    }
    const int designedVoicesOnly = kDesignedInstruments - 1;  // the silence is not varied
    const int k = i - kDesignedInstruments;
    const Bytes r = record(variant(designed[static_cast<size_t>(1 + k % designedVoicesOnly)],
                                   1 + k / designedVoicesOnly));
    bank.insert(bank.end(), r.begin(), r.end());
  }
  writeGameFile(dir, kInstrumentFile, bank);
}

}  // namespace blimztool
