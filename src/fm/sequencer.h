// The sequencer: rows of the Song played on eight FM channels, paced by the BIOS tick.
#pragma once
#include <cstdint>

#include "common/bounded_table.h"

constexpr int kRowsPerPattern = 64;

struct Sequencer {
  int16_t orderPosition = 0;
  int16_t currentPattern = 0;
  int16_t currentRow = 0;
  Table<int16_t, 0, 8> channelInstrument;
};
extern Sequencer sequencer;

void musicTick();
void playNote(int16_t channel, int16_t note, int16_t instrument);
void silenceAllChannels();

// The frequency number of a semitone 0..11 (octave 0).
int16_t fNumber(int16_t semitone);

void resetSequencer();
