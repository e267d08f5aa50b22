// The sequencer: plays one row of the current pattern whenever the BIOS has counted the pacing
// byte down by two ticks, and turns each cell into OPL2 register writes.
#include "fm/sequencer.h"

#include <cmath>

#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "fm/song_loader.h"
#include "platform/platform.h"

Sequencer sequencer;

namespace {

constexpr int kChannels = 8;
constexpr int kSemitones = 12;

// The BIOS counts this byte down once a tick; a row plays once it is two ticks below 250.
constexpr uint32_t kPacingByte = 0x00440;
constexpr uint8_t kPacingStart = 250;
constexpr uint8_t kPacingDue = 248;

constexpr int16_t kFrequencyLow = 0xA0;
constexpr int16_t kKeyOnBlock = 0xB0;
constexpr int16_t kKeyOn = 0x20;
constexpr int16_t kChannelFeedback = 0xC0;
constexpr int16_t kCarrier = 3;

// Operator registers, modulator first; each instrument value goes to one of them.
struct OperatorRegister {
  int16_t base;
  int16_t value;
};
constexpr OperatorRegister kInstrumentRegisters[] = {
    {0x20, 0},
    {0x40, 2},
    {0x60, 4},
    {0x80, 6},
    {0xE0, 8},
    {0x20 + kCarrier, 1},
    {0x40 + kCarrier, 3},
    {0x60 + kCarrier, 5},
    {0x80 + kCarrier, 7},
    {0xE0 + kCarrier, 9},
};
constexpr int kChannelValue = 10;

// The base frequency number is a single-precision constant and the semitone ratio a double;
// the power and product are taken in extended precision and rounded to the nearest integer.
Table<int16_t, 0, kSemitones - 1> makeFNumbers() {
  Table<int16_t, 0, kSemitones - 1> numbers;
  const long double base = static_cast<long double>(384.45f);
  const long double semitoneRatio = static_cast<long double>(1.0594633094);
  for (int s = 0; s < kSemitones; ++s)
    numbers[s] = static_cast<int16_t>(
        std::llrint(base * std::pow(semitoneRatio, static_cast<long double>(s))));
  return numbers;
}

const Table<int16_t, 0, kSemitones - 1> kFNumbers = makeFNumbers();

int16_t operatorOffset(int16_t channel) {
  return static_cast<int16_t>((channel / 3) * 8 + channel % 3);
}

void keyOff(int16_t channel) {
  writeFmRegister(kFrequencyLow + channel, 0);
  writeFmRegister(kKeyOnBlock + channel, 0);
}

void writeInstrument(int16_t channel, int16_t instrument) {
  const int16_t op = operatorOffset(channel);
  for (const auto& r : kInstrumentRegisters)
    writeFmRegister(r.base + op, instrumentBank(instrument, r.value));
  writeFmRegister(kChannelFeedback + channel, instrumentBank(instrument, kChannelValue));
}

void keyOn(int16_t channel, int16_t note) {
  const int16_t octave = note / kSemitones;
  const int16_t number = fNumber(note % kSemitones);
  writeFmRegister(kFrequencyLow + channel, number & 0xFF);
  writeFmRegister(kKeyOnBlock + channel, (octave * 4) | kKeyOn | (number / 256));
}

void playRow() {
  for (int16_t channel = 0; channel < kChannels; ++channel) {
    const int16_t instrument =
        song.patternInstruments(sequencer.currentPattern, sequencer.currentRow, channel);
    const int16_t note = song.patternNotes(sequencer.currentPattern, sequencer.currentRow, channel);
    if (instrument != 0) {
      playNote(channel, note, instrument);
    } else if (note != 0) {
      playNote(channel, -1, 0);
    }
  }
}

void advanceRow() {
  ++sequencer.currentRow;
  if (sequencer.currentRow < kRowsPerPattern) return;
  sequencer.currentRow = 0;
  ++sequencer.orderPosition;
  if (sequencer.orderPosition > song.lastOrderIndex) sequencer.orderPosition = 0;
  sequencer.currentPattern = song.orderList[sequencer.orderPosition];
}

}  // namespace

int16_t fNumber(int16_t semitone) { return kFNumbers[semitone]; }

void musicTick() {
  if (musicEnabled == 0) return;
  if (readMemoryByte(kPacingByte) > kPacingDue) return;
  writeMemoryByte(kPacingByte, kPacingStart);
  playRow();
  advanceRow();
}

void playNote(int16_t channel, int16_t note, int16_t instrument) {
  keyOff(channel);
  if (sequencer.channelInstrument[channel] != instrument) writeInstrument(channel, instrument);
  sequencer.channelInstrument[channel] = instrument;
  if (note >= 0) {
    keyOn(channel, note);
  } else {
    keyOff(channel);
  }
}

void silenceAllChannels() {
  for (int16_t channel = 0; channel < kChannels; ++channel) playNote(channel, -1, 0);
}

void resetSequencer() {
  sequencer.orderPosition = 0;
  sequencer.currentPattern = 0;
  sequencer.currentRow = 0;
  sequencer.channelInstrument.fill(0);
}
