// Notes, chords, score parsing and the song file encoder.
#include "blimztool/song_composer.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace blimztool {

namespace {

// Must not be 0: instrument 0 with note 0 is an empty cell, while instrument 0 with any other note
// is a key off.
constexpr uint8_t kKeyOffNote = 1;
constexpr uint8_t kPresentSlot = 'Y', kAbsentSlot = 'N';

// note and keyOff call this before they index the pattern, and the other writers place their
// events through those two. A score that runs too long therefore throws instead of writing outside
// the array.
void checkPlace(int channel, int row) {
  if (channel < 0 || channel >= kSongChannels || row < 0 || row >= kPatternRows)
    throw std::runtime_error("score outside the pattern: channel " + std::to_string(channel) +
                             ", row " + std::to_string(row));
}

// Indexes past the last tone wrap round an octave higher: with tones {0, 4, 7}, index 4 gives root
// + 4 + 12. The index must not be negative.
int chordTone(const Chord& chord, int index) {
  const int size = static_cast<int>(chord.tones.size());
  return chord.root + chord.tones[static_cast<size_t>(index % size)] + 12 * (index / size);
}

// Channel stream: (run, instrument, note) triples, closed by a lone run byte when the
// last rows are empty.
void appendChannel(Bytes& out, const Pattern& pattern, int channel) {
  // Starting at -1 makes the first run count from row 0. Events on rows 0 and 4 get the runs 0 and
  // 3, the number of empty rows before each.
  int lastRow = -1;
  for (int row = 0; row < kPatternRows; ++row) {
    const Cell& cell = pattern[static_cast<size_t>(row)][static_cast<size_t>(channel)];
    if (cell.instrument == 0 && cell.note == 0) continue;
    out.push_back(static_cast<uint8_t>(row - lastRow - 1));
    out.push_back(cell.instrument);
    out.push_back(cell.note);
    lastRow = row;
  }
  // An event in the last row needs no closing byte. A channel with no events is this byte alone,
  // with the value kPatternRows.
  if (lastRow < kPatternRows - 1) out.push_back(static_cast<uint8_t>(kPatternRows - 1 - lastRow));
}

}  // namespace

// Letters must be capitals, as a small b is read as the flat sign. "Bb3" is 11 - 1 = 10 in octave
// 3, so 12 * 4 + 10 = 58.
int midiNote(std::string_view name) {
  static const std::map<char, int> kLetters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.empty() || !kLetters.count(name[0])) throw std::runtime_error("bad note name");
  int semitone = kLetters.at(name[0]);
  size_t at = 1;
  if (at < name.size() && name[at] == '#') ++semitone, ++at;
  if (at < name.size() && name[at] == 'b') --semitone, ++at;
  // With no digits left atoi gives 0, so a bare "C" is octave 0, MIDI 12.
  const int octave = std::atoi(std::string(name.substr(at)).c_str());
  return 12 * (octave + 1) + semitone;
}

// The range is checked before the narrowing to a byte, so a note that is too low or too high
// throws instead of wrapping round to another pitch.
uint8_t songNote(int midi) {
  const int note = midi - kSongNoteToMidi;
  if (note < 0 || note > kHighestPlayableNote)
    throw std::runtime_error("note outside the chip's eight octaves: MIDI " + std::to_string(midi));
  return static_cast<uint8_t>(note);
}

// The symbol must not be empty. An accidental right after the letter belongs to the root and the
// rest has to match a quality exactly: "Bb7" splits into "Bb" and "7", with the root at Bb3, MIDI
// 58.
Chord chordNamed(std::string_view symbol) {
  size_t at = 1;
  std::string rootName(1, symbol[0]);
  if (at < symbol.size() && (symbol[at] == '#' || symbol[at] == 'b')) rootName += symbol[at++];
  const std::string quality(symbol.substr(at));
  // bass reads entries 1 and 2 as its third and fifth, so each quality needs at least three tones,
  // in this order. For sus4 the '3' of a figure therefore plays the fourth.
  static const std::map<std::string, std::vector<int>> kQualities{
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}, {"dim", {0, 3, 6}},   {"add9", {0, 4, 7, 14}}};
  if (!kQualities.count(quality)) throw std::runtime_error("unknown chord " + std::string(symbol));
  return {midiNote(rootName + "3"), kQualities.at(quality)};
}

// Replaces whatever the cell held, so when two scores meet on one channel and row, the later call
// wins.
void PatternWriter::note(int channel, int row, Instrument instrument, int midi) {
  checkPlace(channel, row);
  pattern_[static_cast<size_t>(row)][static_cast<size_t>(channel)] = {instrument, songNote(midi)};
}

void PatternWriter::keyOff(int channel, int row) {
  checkPlace(channel, row);
  pattern_[static_cast<size_t>(row)][static_cast<size_t>(channel)] = {0, kKeyOffNote};
}

// From row 0, "D4:4 .:2 E4" strikes D4 on row 0, keys off on row 4 and strikes E4 on row 6.
void PatternWriter::melody(int channel, int startRow, Instrument instrument,
                           std::string_view score) {
  std::istringstream tokens{std::string(score)};
  std::string token;
  int row = startRow;
  while (tokens >> token) {
    const size_t colon = token.find(':');
    const std::string what = token.substr(0, colon);
    // A token without a colon lasts one row; find then returns npos, and substr above has taken
    // the whole token.
    const int rows = colon == std::string::npos ? 1 : std::stoi(token.substr(colon + 1));
    // "~" writes no cell and only moves the row on, so the note before it keeps sounding. Only the
    // other two cases have their row checked.
    if (what == ".")
      keyOff(channel, row);
    else if (what != "~")
      note(channel, row, instrument, midiNote(what));
    row += rows;
  }
}

// The grid must not be empty, since the row is taken modulo its length. "x..." over 8 rows strikes
// on rows 0 and 4.
void PatternWriter::hits(int channel, int startRow, int rows, Instrument instrument, int midi,
                         std::string_view grid) {
  for (int i = 0; i < rows; ++i)
    if (grid[static_cast<size_t>(i) % grid.size()] == 'x')
      note(channel, startRow + i, instrument, midi);
}

// Voices choose in turn, each taking the free chord tone nearest to its last note. The positions
// live in padVoices_, which pad and stabs share, so a later call carries on from the voicing of
// the earlier one and the order of calls affects the notes.
std::vector<int> PatternWriter::voiceChord(std::string_view symbol, size_t voices, int lowest,
                                           int highest) {
  // A new number of voices starts afresh, spread evenly over the range: three voices in 48..72
  // start at 48, 56 and 64.
  if (padVoices_.size() != voices) {
    padVoices_.clear();
    for (size_t v = 0; v < voices; ++v)
      padVoices_.push_back(lowest +
                           static_cast<int>(v) * (highest - lowest) / static_cast<int>(voices));
  }
  const Chord chord = chordNamed(symbol);
  std::vector<int> taken;
  for (size_t v = 0; v < voices; ++v) {
    int best = -1;
    for (int midi = lowest; midi <= highest; ++midi) {
      bool inChord = false;
      // The difference may be negative below the root, but the remainder is still 0 for whole
      // octaves, so tones match in any octave.
      for (int tone : chord.tones) inChord = inChord || (midi - chord.root - tone) % 12 == 0;
      bool used = false;
      // Compares pitch classes, so no two voices double a tone even an octave apart. More voices
      // than the chord has tones thus ends in the throw below.
      for (int t : taken) used = used || t % 12 == midi % 12;
      if (!inChord || used) continue;
      // The scan goes upwards and the test is strict, so of two equally near tones the lower one
      // wins.
      if (best < 0 || std::abs(midi - padVoices_[v]) < std::abs(best - padVoices_[v])) best = midi;
    }
    if (best < 0) throw std::runtime_error("no chord tone for a voice in " + std::string(symbol));
    taken.push_back(best);
    padVoices_[v] = best;
  }
  return taken;
}

// Writes one note per channel on the first row of each chord and no key off, not even after the
// last chord.
void PatternWriter::pad(const std::vector<int>& channels, int startRow, int rowsPerChord,
                        Instrument instrument, const std::vector<std::string_view>& chords,
                        int lowest, int highest) {
  int row = startRow;
  for (std::string_view symbol : chords) {
    const std::vector<int> voicing = voiceChord(symbol, channels.size(), lowest, highest);
    for (size_t v = 0; v < channels.size(); ++v) note(channels[v], row, instrument, voicing[v]);
    row += rowsPerChord;
  }
}

// The chord is voiced once and reused for all its strikes, and the grid starts again from its
// first character at each chord.
void PatternWriter::stabs(const std::vector<int>& channels, int startRow, int rowsPerChord,
                          Instrument instrument, const std::vector<std::string_view>& chords,
                          int lowest, int highest, std::string_view grid) {
  int row = startRow;
  for (std::string_view symbol : chords) {
    const std::vector<int> voicing = voiceChord(symbol, channels.size(), lowest, highest);
    for (int i = 0; i < rowsPerChord; ++i) {
      const char c = grid[static_cast<size_t>(i) % grid.size()];
      for (size_t v = 0; v < channels.size(); ++v) {
        if (c == 'x') note(channels[v], row + i, instrument, voicing[v]);
        if (c == '-') keyOff(channels[v], row + i);
      }
    }
    row += rowsPerChord;
  }
}

// The division drops a remainder: 16 rows in steps of 3 give five notes, on rows 0 to 12, and the
// next chord still starts on row 16. The order list starts over with each chord; it must not be
// empty, nor stepRows zero.
void PatternWriter::arpeggio(int channel, int startRow, int rowsPerChord, Instrument instrument,
                             const std::vector<std::string_view>& chords,
                             const std::vector<int>& order, int stepRows, int octaveUp) {
  int row = startRow;
  for (std::string_view symbol : chords) {
    const Chord chord = chordNamed(symbol);
    for (int i = 0; i < rowsPerChord / stepRows; ++i)
      note(channel, row + i * stepRows, instrument,
           chordTone(chord, order[static_cast<size_t>(i) % order.size()]) + 12 * octaveUp);
    row += rowsPerChord;
  }
}

void PatternWriter::bass(int channel, int startRow, int rowsPerChord, Instrument instrument,
                         const std::vector<std::string_view>& chords, std::string_view figure,
                         int octaveUp) {
  int row = startRow;
  for (std::string_view symbol : chords) {
    const Chord chord = chordNamed(symbol);
    const int root = chord.root + 12 * octaveUp;
    for (int i = 0; i < rowsPerChord; ++i) {
      const char c = figure[static_cast<size_t>(i) % figure.size()];
      const int third = chord.tones[1], fifth = chord.tones[2];
      // A plain triad has no fourth tone, so '7' falls back to the minor seventh, 10 semitones up:
      // F over a G chord.
      const int seventh = chord.tones.size() > 3 ? chord.tones[3] : 10;
      if (c == 'R') note(channel, row + i, instrument, root);
      if (c == '3') note(channel, row + i, instrument, root + third);
      if (c == '5') note(channel, row + i, instrument, root + fifth);
      if (c == '7') note(channel, row + i, instrument, root + seventh);
      if (c == '8') note(channel, row + i, instrument, root + 12);
      if (c == '-') keyOff(channel, row + i);
    }
    row += rowsPerChord;
  }
}

// An empty order list is refused because the file stores the index of the last entry, not the
// count, and 0 - 1 would wrap.
Bytes songFileBytes(const std::vector<Pattern>& patterns, const std::vector<uint8_t>& order) {
  if (patterns.size() > static_cast<size_t>(kSongPatterns) || order.empty() ||
      order.size() > static_cast<size_t>(kMaxLastOrderIndex) + 1)
    throw std::runtime_error("song too large for the format");
  Bytes out(kSongMagic.begin(), kSongMagic.end());
  out.push_back(0);  // two bytes the loader skips
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(order.size() - 1));
  out.insert(out.end(), order.begin(), order.end());
  // Every slot gets a marker byte, even those beyond the given patterns; only a present slot is
  // followed by its channel streams.
  for (int slot = 0; slot < kSongSlots; ++slot) {
    if (slot >= static_cast<int>(patterns.size())) {
      out.push_back(kAbsentSlot);
      continue;
    }
    out.push_back(kPresentSlot);
    for (int channel = 0; channel < kSongChannels; ++channel)
      appendChannel(out, patterns[static_cast<size_t>(slot)], channel);
  }
  return out;
}

}  // namespace blimztool
