// Builders of instrument bank and song files for tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/run_blimz.h"

namespace testing_support {

constexpr int kBankFileBytes = 5773;  // 251 records of 23 bytes

// The bank's file bytes: each record a 12-byte block of `skippedByte`, then value j of
// instrument i = valueOf(i, j).
std::string instrumentBankBytes(int length, int (*valueOf)(int instrument, int value),
                                uint8_t skippedByte = 0xEE);

// A complete all-zero bank at sound\instrmnt.dat: what every start needs.
void writeInstrumentBank(const TempDir& game);

// "This is Zonkotrack!", two skipped bytes, L = orders.size() - 1 and the order bytes.
std::string songHeader(const std::vector<uint8_t>& orders);

// One channel stream of events (row, instrument, note), rows ascending, closed by a run
// that empties the rows after the last event.
struct SongEvent {
  int row;
  uint8_t instrument;
  uint8_t note;
};
std::string channelStream(const std::vector<SongEvent>& events);

// A present pattern slot: "Y" and eight channel streams (empty channels where none given).
std::string patternSlot(const std::vector<std::vector<SongEvent>>& channels);

}  // namespace testing_support
