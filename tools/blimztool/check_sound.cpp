// Checks of the sound files: the instrument bank, the four songs and the five samples.
#include "blimztool/check.h"
#include "blimztool/song_file.h"

namespace blimztool {

// Holds the instrument bank and the samples to their sizes and passes each song through the song
// reader, noting its problems under the song's file name. A file that cannot be read is noted by
// Findings, and the remaining ones are still checked.
void checkInstrumentsAndSongs(Findings& findings) {
  if (const auto bank = findings.read(kInstrumentFile,
                                      "the bank loads as an empty file and fails with error 5")) {
    const size_t needed = static_cast<size_t>(kInstrumentRecords) * kInstrumentRecordBytes;
    // Just a short bank is a problem; extra bytes at the end are accepted.
    if (bank->size() < needed) {
      // 5000 bytes are 217 whole records of 23 and 9 bytes more, so instrument 217, counted from
      // 0, is named.
      const size_t record = bank->size() / kInstrumentRecordBytes;
      const size_t inRecord = bank->size() % kInstrumentRecordBytes;
      // A break inside the name counts as value 0, which also keeps the unsigned subtraction from
      // wrapping.
      const size_t value = inRecord < kInstrumentNameBytes ? 0 : inRecord - kInstrumentNameBytes;
      findings.problem(kInstrumentFile,
                       std::to_string(bank->size()) + " bytes; 251 instruments of 23 bytes take " +
                           std::to_string(needed) + ", loading fails with error 5 at value " +
                           std::to_string(value) + " of instrument " + std::to_string(record));
    }
  }
  for (const SongUse& use : songUses()) {
    const auto bytes = findings.read(use.file, "the " + use.screen + " fails with error 53");
    if (!bytes) continue;
    for (const std::string& text : readSongFile(*bytes).problems) findings.problem(use.file, text);
  }
}

void checkSamples(Findings& findings) {
  for (const SampleUse& use : sampleUses()) {
    const auto bytes = findings.read(use.file, "playing it would create it empty");
    if (!bytes) continue;
    if (bytes->empty())
      findings.problem(use.file, "empty; a sample holds 1 to 32767 bytes");
    else if (bytes->size() > kMaxSampleBytes)
      findings.problem(use.file,
                       std::to_string(bytes->size()) +
                           " bytes; a sample holds at most 32767 (error 5 when it is played)");
  }
}

}  // namespace blimztool
