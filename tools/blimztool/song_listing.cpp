// The song verb: a song file listed as text, its order list, the patterns and channels it
// uses, how long its held notes ring, and every row of every pattern.
#include <cstdio>
#include <set>
#include <stdexcept>

#include "blimztool/song_file.h"
#include "blimztool/verbs.h"

namespace blimztool {

namespace {

constexpr size_t kCarrierCharacter = 1;  // register 0x23 + op of an instrument record
constexpr uint8_t kSustainBit = 0x20;    // the envelope holds until the key goes off

struct HeldNote {
  int rows = 0, channel = 0, order = 0, row = 0;
};

// Whether each instrument's carrier holds its note until a key off.
std::vector<bool> sustainingInstruments(const std::filesystem::path& gameDir) {
  std::vector<bool> sustains(kBankInstruments, false);
  const auto bank = readGameFile(gameDir, kInstrumentFile);
  if (!bank) throw std::runtime_error("no " + kInstrumentFile + " in " + gameDir.string());
  for (int i = 0; i < kInstrumentRecords; ++i) {
    const size_t at =
        static_cast<size_t>(i) * kInstrumentRecordBytes + kInstrumentNameBytes + kCarrierCharacter;
    if (at < bank->size()) sustains[static_cast<size_t>(i)] = ((*bank)[at] & kSustainBit) != 0;
  }
  return sustains;
}

// The longest a sustaining note rings before its channel's next event, over two passes
// through the order list (so that notes held across the loop count too).
HeldNote longestHeldNote(const SongFile& song, const std::vector<bool>& sustains) {
  HeldNote longest;
  for (int channel = 0; channel < kSongChannels; ++channel) {
    bool ringing = false;
    HeldNote current;
    const int orders = static_cast<int>(song.order.size());
    for (int pass = 0; pass < 2 * orders; ++pass) {
      const int pattern = song.order[static_cast<size_t>(pass % orders)];
      if (pattern >= kSongPatterns) continue;
      for (int row = 0; row < kPatternRows; ++row) {
        const Cell& cell = song.patterns[static_cast<size_t>(pattern)][static_cast<size_t>(row)]
                                        [static_cast<size_t>(channel)];
        if (!cell.empty()) {
          if (ringing && current.rows > longest.rows) longest = current;
          ringing = cell.instrument != 0 && cell.instrument < sustains.size() &&
                    sustains[cell.instrument];
          current = {0, channel, pass % orders, row};
        }
        ++current.rows;
      }
    }
  }
  return longest;
}

std::string cellText(const Cell& cell) {
  if (cell.empty()) return "---    ";
  if (cell.keyOff()) return "off    ";
  char text[16];
  std::snprintf(text, sizeof text, "%s %3d", noteName(cell.note).c_str(), cell.instrument);
  return text;
}

}  // namespace

int runSong(const Arguments& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: blimztool song GAMEDIR SONG\n");
    return 2;
  }
  const std::string name = "sound\\" + args[1];
  const auto bytes = readGameFile(args[0], name);
  if (!bytes) throw std::runtime_error("no " + name + " in " + args[0]);
  const SongFile song = readSongFile(*bytes);
  for (const std::string& problem : song.problems) std::printf("problem: %s\n", problem.c_str());
  if (!song.loads) return 1;
  std::printf("%s\norder:", name.c_str());
  for (uint8_t pattern : song.order) std::printf(" %d", pattern);
  std::printf(" (%zu entries, then again from the first)\npatterns:", song.order.size());
  std::set<int> channels;
  for (int p = 0; p < kSongPatterns; ++p) {
    if (!song.present[static_cast<size_t>(p)]) continue;
    std::printf(" %d", p);
    for (const auto& row : song.patterns[static_cast<size_t>(p)])
      for (int c = 0; c < kSongChannels; ++c)
        if (!row[static_cast<size_t>(c)].empty()) channels.insert(c);
  }
  std::printf("\nchannels used:");
  for (int c : channels) std::printf(" %d", c);
  const HeldNote held = longestHeldNote(song, sustainingInstruments(args[0]));
  std::printf("\nlongest held note: %d rows (channel %d, order entry %d, row %d)\n", held.rows,
              held.channel, held.order, held.row);
  for (int p = 0; p < kSongPatterns; ++p) {
    if (!song.present[static_cast<size_t>(p)]) continue;
    std::printf("\npattern %d\nrow", p);
    for (int c = 0; c < kSongChannels; ++c) std::printf("  channel%d", c);
    std::printf("\n");
    for (int row = 0; row < kPatternRows; ++row) {
      std::printf(" %02d", row);
      for (const Cell& cell : song.patterns[static_cast<size_t>(p)][static_cast<size_t>(row)])
        std::printf("  %s  ", cellText(cell).c_str());
      std::printf("\n");
    }
  }
  return 0;
}

}  // namespace blimztool
