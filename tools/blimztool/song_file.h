// Song files read back the way the song loader reads them, for the checker, the listing
// and the renderer.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "blimztool/game_formats.h"

namespace blimztool {

struct Cell {
  uint8_t instrument = 0, note = 0;  // (0, 0) empty; (0, not 0) key off
  bool empty() const { return instrument == 0 && note == 0; }
  bool keyOff() const { return instrument == 0 && note != 0; }
};
using Pattern = std::array<std::array<Cell, kSongChannels>, kPatternRows>;

struct SongFile {
  bool loads = false;  // the loader reads it without an error
  std::vector<std::string> problems;
  std::vector<uint8_t> order;  // entries 0..lastOrderIndex
  std::array<bool, kSongPatterns> present{};
  std::array<Pattern, kSongPatterns> patterns{};
};

SongFile readSongFile(const Bytes& bytes);

// "intro" for the octave/semitone of a song note, for listings: "4:07".
std::string noteName(uint8_t note);

}  // namespace blimztool
