// user.cfg files for the tests.
#include "support/user_config_files.h"

namespace testing_support {

// Builds user.cfg texts from numbers, each on its own line with a sign position. Widening to 64
// bits before negating lets even the smallest int32_t be written, as its magnitude does not fit 32
// bits.
std::string numberLine(int32_t value) {
  const int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
  return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " \r\n";
}

std::string UserConfigFile::text() const {
  constexpr size_t kOptionLines = 13;
  std::string file = playerName + "\r\n";
  // Missing options become 0 and those past the 13th are left out, so the later numbers keep their
  // lines.
  for (size_t i = 0; i < kOptionLines; ++i)
    file += numberLine(i < optionLines.size() ? optionLines[i] : 0);
  // The order here is the order in the file. The casts give the braced list a single type.
  for (const int32_t value :
       {startCash, int32_t{skipValue}, int32_t{digitalSoundDisabled}, int32_t{musicEnabled},
        int32_t{irq}, int32_t{dmaChannel}, int32_t{basePort}, int32_t{dmaPagePort},
        int32_t{dmaCountPort}, int32_t{dmaAddressPort}})
    file += numberLine(value);
  return file;
}

std::string freshUserConfig(const std::string& playerName,
                            const std::vector<int16_t>& optionLines) {
  UserConfigFile file;
  file.playerName = playerName;
  file.optionLines = optionLines;
  return file.text();
}

std::string previousUserConfig() {
  UserConfigFile file;
  file.playerName = "Ann";
  file.optionLines = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  file.startCash = 5000000, file.skipValue = 9;
  file.digitalSoundDisabled = 1, file.musicEnabled = 0;
  // Numbers are written in decimal: 0x240 becomes 576.
  file.irq = 5, file.dmaChannel = 3, file.basePort = 0x240;
  file.dmaPagePort = 0x82, file.dmaCountPort = 7, file.dmaAddressPort = 6;
  return file.text();
}

}  // namespace testing_support
