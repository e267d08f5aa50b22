// Building blocks for writing the demo songs: notes by name, chords, and patterns filled
// from short scores, encoded in the song file format.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "blimztool/demo_instruments.h"
#include "blimztool/game_formats.h"
#include "blimztool/song_file.h"

namespace blimztool {

// MIDI note numbers ("C4" = 60, "Bb3", "F#5") and the song's own numbering: octave × 12 +
// semitone with semitone 0 about a D (fNumber 384 in block 4 is 291 Hz), so MIDI 60 is
// song note 46 (octave 3, semitone 10).
int midiNote(std::string_view name);
uint8_t songNote(int midi);

struct Chord {
  int root;                // MIDI note of the root, octave 3
  std::vector<int> tones;  // semitones above the root, root first
};
// "F", "Dm", "C7", "Em7", "Cmaj7", "Asus4", "Bdim"
Chord chordNamed(std::string_view symbol);

class PatternWriter {
 public:
  void note(int channel, int row, Instrument instrument, int midi);
  void keyOff(int channel, int row);
  // Space-separated "NOTE:ROWS" tokens from startRow on; NOTE is a name or "." for a rest
  // (the channel is keyed off) or "~" to hold the previous note longer.
  void melody(int channel, int startRow, Instrument instrument, std::string_view score);
  // One character per row, repeated to fill rows: 'x' strikes the note, anything else waits.
  void hits(int channel, int startRow, int rows, Instrument instrument, int midi,
            std::string_view grid);
  // Held chord tones, one channel per voice, moving to the nearest tones of each chord.
  void pad(const std::vector<int>& channels, int startRow, int rowsPerChord, Instrument instrument,
           const std::vector<std::string_view>& chords, int lowest, int highest);
  // Like pad, but the voiced chord is struck on every 'x' of the grid and keyed off on '-'.
  void stabs(const std::vector<int>& channels, int startRow, int rowsPerChord,
             Instrument instrument, const std::vector<std::string_view>& chords, int lowest,
             int highest, std::string_view grid);
  // The chord's tones picked by index (0 root, 1, 2 …; past the last tone an octave up),
  // one every stepRows, in the given octave offset from octave 3.
  void arpeggio(int channel, int startRow, int rowsPerChord, Instrument instrument,
                const std::vector<std::string_view>& chords, const std::vector<int>& order,
                int stepRows, int octaveUp);
  // Bass figure per chord: one character per row; 'R' root, '3' third, '5' fifth,
  // '7' seventh, '8' octave, '-' key off, anything else waits. octave offset from 3.
  void bass(int channel, int startRow, int rowsPerChord, Instrument instrument,
            const std::vector<std::string_view>& chords, std::string_view figure, int octaveUp);

  const Pattern& pattern() const { return pattern_; }

 private:
  std::vector<int> voiceChord(std::string_view symbol, size_t voices, int lowest, int highest);

  Pattern pattern_{};
  std::vector<int> padVoices_;
};

Bytes songFileBytes(const std::vector<Pattern>& patterns, const std::vector<uint8_t>& order);

}  // namespace blimztool
