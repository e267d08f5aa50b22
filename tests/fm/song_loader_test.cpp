// The song loader against small hand-made files: header, order list, pattern slots and
// channel streams, each failure with its code, and what stays from an earlier song.
#include "fm/song_loader.h"

#include <gtest/gtest.h>

#include <random>

#include "fm/sequencer.h"
#include "support/fm_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// These tests write small song files into the fixture's sound folder, call loadSong and compare
// the returned error code and the shared song and sequencer state with what the bytes should give.
// songCases supplies the byte strings for the parameterised test, and the fixture first fills the
// pattern tables with kOld, so that a cell the loader left alone differs from one it cleared to 0.
// The remaining tests use the same fixture for what one byte string can't show: two loads in a
// row, missing files and folders, and random bodies.
const std::string kMagic = "This is Zonkotrack!";
constexpr int16_t kOld = 99;  // what the tables held before the load

std::string repeated(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

// An absent slot is a single byte with no body behind it, so a string of N moves the loader on by
// that many slots.
std::string emptySlots(int count) { return std::string(static_cast<size_t>(count), 'N'); }

// An expected kOld means the load never wrote the cell, 0 that it emptied it.
struct Cell {
  int pattern, row, channel;
  int16_t instrument, note;
};

// The cells are checked after failed loads too, which pins down how much was stored before the
// error.
struct SongCase {
  const char* name;
  std::string bytes;
  int16_t error;
  std::vector<Cell> cells;      // cells to check after the load
  int16_t lastOrderIndex = -1;  // -1: not checked
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SongCase. Failures then show the name instead of the raw bytes.
void PrintTo(const SongCase& c, std::ostream* os) { *os << c.name; }

// The bytes follow the loader's order: magic, two skipped bytes, last order index, order entries,
// then one flag per slot, with eight channel streams behind a 'Y'. Strings containing a zero byte
// are built with an explicit length, since a plain literal would end at that zero.
std::vector<SongCase> songCases() {
  const std::string oneOrder = songHeader({0});
  // A stream begins with a count of empty rows. 0x40 is 64, the whole channel, so eight of these
  // bytes make one empty pattern.
  const std::string eightEmpty = repeated("\x40", 8);
  // Each event is an empty-row count, an instrument and a note. With a count of 0 the events
  // follow without gaps, so the notes run from 12 in row 0 to 75 in row 63.
  std::string everyRow;
  for (int row = 0; row < 64; ++row)
    everyRow += std::string{'\0', '\x01', static_cast<char>(row + 12)};
  // Entries 0 to 50 fill the order list. A last index of 51 needs a 52nd byte: if it is there the
  // load fails with 9, if the file ends before it with 5, so the read comes before the range
  // check.
  std::string orders51(51, '\x03');
  return {
      {"minimal", oneOrder, 0, {{0, 0, 0, kOld, kOld}, {15, 63, 7, kOld, kOld}}, 0},
      {"headerCase", "This is ZonkoTrack!" + std::string(3, '\0') + "Y", 53, {}},
      {"headerShort", "This is Zonko", 53, {}},
      {"skippedBytesMissing", kMagic + "\x01", 5, {}},
      {"lastOrderIndexMissing", kMagic + "\x01\x02", 5, {}},
      {"orderEntryMissing", kMagic + std::string("\0\0\x02\x00\x01", 5), 5, {}},
      {"lastOrderIndex50", kMagic + std::string("\0\0\x32", 3) + orders51, 0, {}, 50},
      {"lastOrderIndex51",
       kMagic + std::string("\0\0\x33", 3) + orders51 + "\x03" + "Y" + eightEmpty,
       9,
       {{0, 0, 0, kOld, kOld}}},
      {"lastOrderIndex51Short", kMagic + std::string("\0\0\x33", 3) + orders51, 5, {}},
      {"firstRowEvent",
       oneOrder + "Y" + std::string("\x00\x05\x30\x3F", 4) + repeated("\x40", 7),
       0,
       {{0, 0, 0, 5, 48}, {0, 1, 0, 0, 0}, {0, 63, 0, 0, 0}, {0, 0, 1, 0, 0}}},
      {"lastRowEvent",
       oneOrder + "Y" + "\x3F\x02\x18" + repeated("\x40", 7),
       0,
       {{0, 62, 0, 0, 0}, {0, 63, 0, 2, 24}}},
      {"everyRowAnEvent",
       oneOrder + "Y" + everyRow + repeated("\xFF", 7),
       0,
       {{0, 0, 0, 1, 12}, {0, 63, 0, 1, 75}, {0, 0, 1, 0, 0}}},
      // k = 10 after row 60 empties 61..63; the next byte starts channel 1.
      {"runPastRow63",
       oneOrder + "Y" + std::string("\x3C\x04\x07\x0A", 4) + std::string("\x00\x06\x09\x3F", 4) +
           repeated("\x40", 6),
       0,
       {{0, 60, 0, 4, 7}, {0, 61, 0, 0, 0}, {0, 63, 0, 0, 0}, {0, 0, 1, 6, 9}, {0, 1, 1, 0, 0}}},
      {"lowerCaseFlagIsAbsent",
       oneOrder + "y" + "Y" + eightEmpty,
       0,
       {{0, 0, 0, kOld, kOld}, {1, 0, 0, 0, 0}, {2, 0, 0, kOld, kOld}}},
      {"slot15Present",
       oneOrder + emptySlots(15) + "Y" + eightEmpty,
       0,
       {{15, 5, 5, 0, 0}, {14, 5, 5, kOld, kOld}}},
      {"slot16Present",
       oneOrder + "Y" + std::string("\x00\x07\x08\x3F", 4) + repeated("\x40", 7) + emptySlots(15) +
           "Y" + eightEmpty,
       9,
       {{0, 0, 0, 7, 8}, {0, 1, 0, 0, 0}}},
      {"streamCutShort", oneOrder + "Y" + std::string("\x00\x05", 2), 5, {{0, 0, 0, 5, kOld}}},
      {"channelMissing",
       oneOrder + "Y" + repeated("\x40", 7),
       5,
       {{0, 0, 6, 0, 0}, {0, 0, 7, kOld, kOld}}},
      {"orderEntry16", songHeader({16, 255}), 0, {}, 1},
  };
}

class SongFile : public MachineTest, public ::testing::WithParamInterface<SongCase> {
 protected:
  // The tables outlive a single load, so they are refilled before every test.
  void SetUp() override {
    MachineTest::SetUp();
    song.patternInstruments.fill(kOld);
    song.patternNotes.fill(kOld);
  }
};

TEST_P(SongFile, LoadsOrFailsWithItsCode) {
  const SongCase& c = GetParam();
  dir.write("sound/test.ztk", c.bytes);
  // Row 17 and instrument 3 are values the load has to replace. Starting from 0, the checks below
  // would pass even if loadSong left the sequencer alone.
  sequencer.currentRow = 17;
  for (int ch = 0; ch <= 7; ++ch) sequencer.channelInstrument[ch] = 3;
  EXPECT_EQ(errorCodeOf([] { loadSong("test.ztk"); }), c.error);
  for (const auto& cell : c.cells) {
    EXPECT_EQ(song.patternInstruments(cell.pattern, cell.row, cell.channel), cell.instrument)
        << cell.pattern << "/" << cell.row << "/" << cell.channel;
    EXPECT_EQ(song.patternNotes(cell.pattern, cell.row, cell.channel), cell.note)
        << cell.pattern << "/" << cell.row << "/" << cell.channel;
  }
  if (c.lastOrderIndex >= 0) {
    EXPECT_EQ(song.lastOrderIndex, c.lastOrderIndex);
  }
  // The channels are silenced before anything is read, whatever follows.
  for (int ch = 0; ch <= 7; ++ch) EXPECT_EQ(sequencer.channelInstrument[ch], 0);
  if (c.error == 0) {
    EXPECT_EQ(sequencer.orderPosition, 0);
    EXPECT_EQ(sequencer.currentPattern, song.orderList[0]);
    EXPECT_EQ(sequencer.currentRow, 0);
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, SongFile, ::testing::ValuesIn(songCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongFile, OrderEntriesUpTo50AreStoredBeforeThe51stFails) {
  std::string orders;
  // Entry i holds i + 1, so an entry stored one place off would show. The 52nd byte has to exist,
  // or the load would end with 5 instead of 9.
  for (int i = 0; i <= 51; ++i) orders += static_cast<char>(i + 1);
  dir.write("sound/test.ztk", kMagic + std::string("\0\0\x33", 3) + orders);
  EXPECT_EQ(errorCodeOf([] { loadSong("test.ztk"); }), 9);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(song.orderList[i], i + 1);
}

TEST_F(SongFile, UnmarkedSlotsKeepTheEarlierSongsPatterns) {
  std::string six = songHeader({0});
  for (int slot = 0; slot < 6; ++slot) six += patternSlot({{{10, 2, static_cast<uint8_t>(slot)}}});
  dir.write("sound/six.ztk", six);
  // This file marks slots 0 and 1 alone. Slot 1 is therefore cleared, while slots 2 to 5 keep row
  // 10 from six.ztk.
  dir.write("sound/two.ztk", songHeader({1, 0}) + patternSlot({}) + patternSlot({}));
  loadSong("six.ztk");
  loadSong("two.ztk");
  EXPECT_EQ(song.patternInstruments(1, 10, 0), 0);
  for (int slot = 2; slot < 6; ++slot) {
    EXPECT_EQ(song.patternInstruments(slot, 10, 0), 2);
    EXPECT_EQ(song.patternNotes(slot, 10, 0), slot);
  }
  EXPECT_EQ(song.lastOrderIndex, 1);
  EXPECT_EQ(sequencer.currentPattern, 1);
}

TEST_F(SongFile, MissingFileIsCreatedEmptyAndFailsTheHeader) {
  // Writing any file creates the sound folder. Without the folder the load would stop with 76, as
  // in the next test.
  dir.write("sound/other.ztk", "");
  EXPECT_EQ(errorCodeOf([] { loadSong("nothere.ztk"); }), 53);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sound" / "nothere.ztk"));
}

TEST_F(SongFile, MissingFolderFailsWith76) {
  EXPECT_EQ(errorCodeOf([] { loadSong("pinapple.ztk"); }), 76);
}

// Garbage behind a valid header either loads or fails with 5 or 9; the sanitizer build
// shows that it never reads or writes outside a table.
TEST_F(SongFile, GarbageBodiesFailCleanly) {
  // The fixed seed gives the same 300 files in every run, so the number in a failure message
  // identifies a repeatable file.
  std::mt19937 random(12345);
  int loaded = 0;
  for (int n = 0; n < 300; ++n) {
    std::string bytes = kMagic + std::string(2, '\0');
    const int length = static_cast<int>(random() % 600);
    for (int i = 0; i < length; ++i)
      bytes += static_cast<char>(random() % 4 == 0 ? 'Y' : random() % 256);
    dir.write("sound/junk.ztk", bytes);
    const int16_t error = errorCodeOf([] { loadSong("junk.ztk"); });
    ASSERT_TRUE(error == 0 || error == 5 || error == 9) << n << ": " << error;
    if (error == 0) ++loaded;
  }
  // Guards the test itself: if every random file were rejected, the loop above would prove little
  // about the pattern reader.
  EXPECT_GT(loaded, 0);
}

}  // namespace
