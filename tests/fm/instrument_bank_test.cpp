// The instrument bank file: complete, short and over-long files, a missing file or folder.
#include "fm/instrument_bank.h"

#include <gtest/gtest.h>

#include "support/fm_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Distinct values per instrument and index, 0xFF among them.
int fileValue(int instrument, int value) { return (instrument * 11 + value * 37 + 0xFF) & 0xFF; }

// Lies outside the range of a byte, so an entry that was not loaded cannot be mistaken for one
// from the file.
constexpr int16_t kOldValue = -7;

struct BankCase {
  const char* name;
  int length;
  int16_t error;
  int valuesLoaded;  // instrument values loaded, counted in file order
};

void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }

class BankFile : public MachineTest, public ::testing::WithParamInterface<BankCase> {};

// Loading has no rollback: when the file ends early the error is raised, but the values read up to
// then stay in the bank and the rest keep what they had.
TEST_P(BankFile, LoadsWhatTheFileHoldsAndKeepsTheRest) {
  dir.write("sound/instrmnt.dat", instrumentBankBytes(GetParam().length, fileValue));
  for (int i = 0; i <= 250; ++i)
    for (int j = 0; j <= 10; ++j) instrumentBank(i, j) = kOldValue;
  EXPECT_EQ(errorCodeOf([] { loadInstrumentBank(); }), GetParam().error);
  for (int i = 0; i <= 250; ++i)
    for (int j = 0; j <= 10; ++j) {
      // Counts the values in file order. With 7 * 11 + 4 = 81 loaded, instrument 7 has index 3
      // (number 80) from the file and index 4 (number 81) still old.
      const bool loaded = i * 11 + j < GetParam().valuesLoaded;
      ASSERT_EQ(instrumentBank(i, j), loaded ? fileValue(i, j) : kOldValue) << i << " " << j;
    }
  // The bank has room for two more instruments than the file fills; they must stay zero.
  for (int i = 251; i <= 252; ++i)
    for (int j = 0; j <= 10; ++j) EXPECT_EQ(instrumentBank(i, j), 0);
}

// Each instrument takes 23 bytes, a block of 12 and then 11 values, so 251 of them make 5773.
// Extra records behind them are ignored, while a single missing byte gives code 5.
INSTANTIATE_TEST_SUITE_P(Lengths, BankFile,
                         ::testing::Values(BankCase{"complete", 5773, 0, 251 * 11},
                                           BankCase{"longer", 5773 + 2 * 23, 0, 251 * 11},
                                           BankCase{"lastByteMissing", 5772, 5, 251 * 11 - 1},
                                           BankCase{"midRecord", 23 * 7 + 12 + 4, 5, 7 * 11 + 4},
                                           BankCase{"blockOnly", 12, 5, 0},
                                           BankCase{"blockCutShort", 5, 5, 0},
                                           BankCase{"empty", 0, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The byte must be widened without a sign, or 0xFF would arrive as -1.
TEST_F(BankFile, ByteFFIsStoredAs255) {
  dir.write("sound/instrmnt.dat",
            instrumentBankBytes(kBankFileBytes, [](int, int) { return 0xFF; }));
  loadInstrumentBank();
  EXPECT_EQ(instrumentBank(0, 0), 255);
  EXPECT_EQ(instrumentBank(250, 10), 255);
}

TEST_F(BankFile, MissingFileIsCreatedEmptyAndFailsWith5) {
  // Written only so that the sound folder exists; the bank file is then created by the attempt to
  // open it, and reading from it fails as for an empty file.
  dir.write("sound/other.dat", "");
  EXPECT_EQ(errorCodeOf([] { loadInstrumentBank(); }), 5);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sound" / "instrmnt.dat"));
}

// Nothing has been written to the sound folder here, so it does not exist and the file cannot be
// created either.
TEST_F(BankFile, MissingFolderFailsWith76) {
  EXPECT_EQ(errorCodeOf([] { loadInstrumentBank(); }), 76);
}

}  // namespace
