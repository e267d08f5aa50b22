// Builders of instrument bank and song files for tests.
#include "support/fm_files.h"

namespace testing_support {

std::string instrumentBankBytes(int length, int (*valueOf)(int, int), uint8_t skippedByte) {
  std::string bytes;
  // Adds whole records of 12 + 11 = 23 bytes until the length is reached.
  for (int i = 0; static_cast<int>(bytes.size()) < length; ++i) {
    bytes.append(12, static_cast<char>(skippedByte));
    for (int j = 0; j < 11; ++j) bytes += static_cast<char>(valueOf(i, j));
  }
  // Cuts the last record short when the length is no multiple of 23; 5773 is exactly 251 records.
  bytes.resize(static_cast<size_t>(length));
  return bytes;
}

void writeInstrumentBank(const TempDir& game) {
  game.write("sound/instrmnt.dat", instrumentBankBytes(kBankFileBytes, [](int, int) { return 0; }));
}

std::string songHeader(const std::vector<uint8_t>& orders) {
  std::string bytes = "This is Zonkotrack!";
  bytes += std::string("\x01\x02", 2);
  // Holds the last index, not the count, in one byte: three orders give 2. The list must not be
  // empty.
  bytes += static_cast<char>(orders.size() - 1);
  for (uint8_t order : orders) bytes += static_cast<char>(order);
  return bytes;
}

std::string channelStream(const std::vector<SongEvent>& events) {
  std::string bytes;
  int nextRow = 0;
  for (const auto& e : events) {
    // The number of empty rows before the event: events at rows 5 and 9 give 5 and then 9 - 6 = 3.
    bytes += static_cast<char>(e.row - nextRow);
    bytes += static_cast<char>(e.instrument);
    bytes += static_cast<char>(e.note);
    nextRow = e.row + 1;
  }
  // An event at row 63 leaves nothing to close; a channel without events is a single 64.
  if (nextRow <= 63) bytes += static_cast<char>(64 - nextRow);
  return bytes;
}

std::string patternSlot(const std::vector<std::vector<SongEvent>>& channels) {
  std::string bytes = "Y";
  for (size_t ch = 0; ch < 8; ++ch)
    bytes += channelStream(ch < channels.size() ? channels[ch] : std::vector<SongEvent>{});
  return bytes;
}

}  // namespace testing_support
