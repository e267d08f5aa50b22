// The instrument bank, read from sound\instrmnt.dat: 251 records of 23 bytes, each a 12-byte
// block that is skipped and the eleven register values. Instruments 251 and 252 are never loaded.
#include "fm/instrument_bank.h"

#include <array>

#include "platform/platform.h"

InstrumentBank instrumentBank;

namespace {

const char* const kBankFile = "sound\\instrmnt.dat";
constexpr int kLastLoadedInstrument = 250;
constexpr int kSkippedBytesPerRecord = 12;
constexpr int kValuesPerInstrument = 11;

}  // namespace

void loadInstrumentBank() {
  const int16_t handle = openRaw(kBankFile);
  for (int i = 0; i <= kLastLoadedInstrument; ++i) {
    // A short block at the end of the file is no failure; the next value byte is.
    std::array<uint8_t, kSkippedBytesPerRecord> skipped{};
    readFileBytes(handle, skipped.data(), kSkippedBytesPerRecord);
    for (int j = 0; j < kValuesPerInstrument; ++j) instrumentBank(i, j) = takeFileByte(handle);
  }
  closeFile(handle);
}

void resetInstrumentBank() { instrumentBank.fill(0); }
