// Reads a song file byte by byte in the song loader's order, noting where it would fail,
// then what would go wrong when it plays.
#include "blimztool/song_file.h"

#include <algorithm>

namespace blimztool {

namespace {

// Decodes a song file into order list and patterns while collecting readable problems instead of
// throwing. readSongFile() moves one Reader through header, order list and slots, and hands each
// channel stream to readChannel(). The first error that would stop loading ends the read with
// loads still false, leaving what was decoded so far in the result. Only a file read to its end is
// passed to checkPlaying(), whose findings are added to the same problem list but leave loads
// true.
constexpr size_t kSkippedBytes = 2;
constexpr uint8_t kPresentSlot = 'Y';
constexpr int kHighestInstrument = 252;
constexpr int kCellProblemsListed = 5;

// A cursor over bytes it does not own, so they must outlive it. next() does not check the end;
// callers ask atEnd() first. skip() stops at the end instead of passing it.
class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
  bool atEnd() const { return position_ >= bytes_.size(); }
  size_t position() const { return position_; }
  uint8_t next() { return bytes_[position_++]; }
  void skip(size_t count) { position_ = std::min(bytes_.size(), position_ + count); }

 private:
  const Bytes& bytes_;
  size_t position_ = 0;
};

std::string place(int pattern, int row, int channel) {
  return "pattern " + std::to_string(pattern) + ", row " + std::to_string(row) + ", channel " +
         std::to_string(channel);
}

// One channel stream of run bytes and (instrument, note) events; false when it runs out.
bool readChannel(Reader& in, Pattern& pattern, int slot, int channel, SongFile& song) {
  // Holds the last row filled, so -1 means none yet. The bytes 0, 5, 46, 3, 5, 48 put instrument 5
  // in row 0 and, after three empty rows, in row 4.
  int row = -1;
  while (true) {
    if (in.atEnd()) break;
    const int run = in.next();
    // Reaching the last row ends the channel even in the middle of a run, so a run that is too
    // long cannot write outside the pattern. It also guarantees that the event after a run still
    // has a row to go to.
    for (int i = 0; i < run; ++i) {
      pattern[static_cast<size_t>(++row)][static_cast<size_t>(channel)] = {};
      if (row == kPatternRows - 1) return true;
    }
    ++row;
    if (in.atEnd()) break;
    const uint8_t instrument = in.next();
    if (in.atEnd()) break;
    pattern[static_cast<size_t>(row)][static_cast<size_t>(channel)] = {instrument, in.next()};
    // An event in the last row closes the stream with no run byte after it, just as
    // appendChannel() writes it.
    if (row == kPatternRows - 1) return true;
  }
  // The row is still -1 when the stream lacks even its first run byte, hence the lower limit of 0.
  song.problems.push_back("the file ends inside " + place(slot, std::max(row, 0), channel) +
                          " at byte " + std::to_string(in.position()) + " (error 5)");
  return false;
}

void checkPlaying(SongFile& song) {
  for (size_t i = 0; i < song.order.size(); ++i) {
    const int pattern = song.order[i];
    // This test must come first, as the number is used as an index into present in the next one.
    if (pattern >= kSongPatterns)
      song.problems.push_back("order entry " + std::to_string(i) + " names pattern " +
                              std::to_string(pattern) +
                              "; patterns are 0..15 (error 9 when it plays)");
    else if (!song.present[static_cast<size_t>(pattern)])
      song.problems.push_back(
          "order entry " + std::to_string(i) + " plays pattern " + std::to_string(pattern) +
          ", which the file does not hold (it would play what an earlier song left there)");
  }
  int cellProblems = 0;
  for (int p = 0; p < kSongPatterns; ++p) {
    // Patterns the file holds are checked even if the order list never plays them.
    if (!song.present[static_cast<size_t>(p)]) continue;
    for (int row = 0; row < kPatternRows; ++row)
      for (int channel = 0; channel < kSongChannels; ++channel) {
        const Cell& cell = song.patterns[static_cast<size_t>(p)][static_cast<size_t>(row)]
                                        [static_cast<size_t>(channel)];
        std::string what;
        if (cell.instrument > kHighestInstrument)
          what = "instrument " + std::to_string(cell.instrument) +
                 "; the bank holds 0..252 (error 9 when it plays)";
        else if (cell.instrument != 0 && cell.note > kHighestPlayableNote)
          what = "note " + std::to_string(cell.note) +
                 " lies above octave 7; the chip plays it in a wrong octave";
        if (what.empty()) continue;
        // The counter goes on past the limit so that the closing line can give the rest: 8 bad
        // cells give five lines and "and 3 more cells like these".
        if (cellProblems++ < kCellProblemsListed)
          song.problems.push_back(place(p, row, channel) + ": " + what);
      }
  }
  if (cellProblems > kCellProblemsListed)
    song.problems.push_back("and " + std::to_string(cellProblems - kCellProblemsListed) +
                            " more cells like these");
}

}  // namespace

SongFile readSongFile(const Bytes& bytes) {
  SongFile song;
  if (bytes.size() < kSongMagic.size() ||
      !std::equal(kSongMagic.begin(), kSongMagic.end(), bytes.begin())) {
    song.problems.push_back("does not begin with the header text \"" + kSongMagic +
                            "\" (exact letter case; error 53)");
    return song;
  }
  Reader in(bytes);
  in.skip(kSongMagic.size() + kSkippedBytes);
  if (in.atEnd()) {
    song.problems.push_back("ends before the last order index at byte 21 (error 5)");
    return song;
  }
  const int lastOrderIndex = in.next();
  if (lastOrderIndex > kMaxLastOrderIndex) {
    song.problems.push_back("byte 21: the last order index is " + std::to_string(lastOrderIndex) +
                            "; the order list holds at most 51 entries, 0..50 (error 9)");
    return song;
  }
  // The stored number is the last index, so the loop includes it; 0 still means one entry.
  for (int i = 0; i <= lastOrderIndex; ++i) {
    if (in.atEnd()) {
      song.problems.push_back("ends inside the order list, at entry " + std::to_string(i) +
                              " (error 5)");
      return song;
    }
    song.order.push_back(in.next());
  }
  // Running out of bytes between slots is no error: the slots left over simply count as absent.
  for (int slot = 0; slot < kSongSlots && !in.atEnd(); ++slot) {
    const size_t flagAt = in.position();
    // Any byte other than the present mark means an empty slot, and no channel data follows it.
    if (in.next() != kPresentSlot) continue;
    if (slot >= kSongPatterns) {
      song.problems.push_back("byte " + std::to_string(flagAt) + ": slot " + std::to_string(slot) +
                              " is marked \"Y\"; only slots 0..15 may hold a pattern (error 9)");
      return song;
    }
    Pattern& pattern = song.patterns[static_cast<size_t>(slot)];
    for (int channel = 0; channel < kSongChannels; ++channel)
      if (!readChannel(in, pattern, slot, channel, song)) return song;
    // Set only after every channel was read, so a pattern cut short is never marked as present.
    song.present[static_cast<size_t>(slot)] = true;
  }
  song.loads = true;
  checkPlaying(song);
  return song;
}

// MIDI octaves start at -1, hence the subtraction: song note 46 is MIDI 60, 60 / 12 - 1 = 4, and
// the text is "C-4".
std::string noteName(uint8_t note) {
  static const char* const kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                         "F#", "G-", "G#", "A-", "A#", "B-"};
  const int midi = note + kSongNoteToMidi;
  return kNames[midi % 12] + std::to_string(midi / 12 - 1);
}

}  // namespace blimztool
