// Songs: the one Song in memory and its loader.
#pragma once
#include <cstdint>
#include <string>

#include "common/bounded_table.h"

using PatternTable = Table3<int16_t, 0, 15, 0, 63, 0, 7>;

struct Song {
  int16_t lastOrderIndex = 0;
  Table<int16_t, 0, 50> orderList;
  PatternTable patternInstruments;
  PatternTable patternNotes;
};
extern Song song;

void loadSong(const std::string& name);

void resetSong();
