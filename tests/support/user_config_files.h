// user.cfg files for the tests, written line by line as the program writes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A number line: the sign position, the digits, one blank and the line end.
std::string numberLine(int32_t value);

// The 24 lines of a user.cfg: the name, then one number a line. The defaults are a fresh
// player's: no name, every option 0, music on, the card of "A220 I7 D1" with its ports.
struct UserConfigFile {
  std::string playerName;
  std::vector<int16_t> optionLines;  // lines 2..14 in file order; missing ones 0
  int32_t startCash = 0;
  int16_t skipValue = 0;
  int16_t digitalSoundDisabled = 0, musicEnabled = 1;
  int16_t irq = 7, dmaChannel = 1, basePort = 0x220;
  int16_t dmaPagePort = 0x83, dmaCountPort = 3, dmaAddressPort = 2;

  std::string text() const;
};

// A fresh player's user.cfg with a name and option lines.
std::string freshUserConfig(const std::string& playerName = "",
                            const std::vector<int16_t>& optionLines = {});

// user.cfg of a previous run: name "Ann", option lines 1..13, cash 5,000,000, skip 9, both
// sound flags, and a card at 0x240, IRQ 5, channel 3 with its ports.
std::string previousUserConfig();

}  // namespace testing_support
