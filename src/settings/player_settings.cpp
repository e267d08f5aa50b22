// The player settings record and user.cfg: reading its 24 items and writing its 24 lines.
#include "settings/player_settings.h"

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "fm/fm_chip.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "settings/config_items.h"

PlayerSettings playerSettings;

namespace {

const char* const kUserConfig = "user.cfg";
const char* const kLineEnd = "\r\n";

void readItems(ConfigItemReader& items) {
  auto& s = playerSettings;
  s.playerName = items.textItem();
  s.option1 = items.shortItem();
  s.option2 = items.shortItem();
  s.option3 = items.shortItem();
  s.option4 = items.shortItem();
  s.option5 = items.shortItem();
  s.option6 = items.shortItem();
  s.option7 = items.shortItem();
  s.option8 = items.shortItem();
  s.option9 = items.shortItem();
  // Lines 11 and 12 come back in the options screen's order, the reverse of the writer's.
  s.option10 = items.shortItem();
  s.option11 = items.shortItem();
  s.option12 = items.shortItem();
  s.option13 = items.shortItem();
  s.startCash = items.longItem();
  s.skipValue = items.shortItem();
  digitalSoundDisabled = items.shortItem();
  musicEnabled = items.shortItem();
  auto& sb = soundBlasterConfig;
  sb.irq = items.shortItem();
  sb.dmaChannel = items.shortItem();
  sb.basePort = items.shortItem();
  sb.dmaPagePort = items.shortItem();
  sb.dmaCountPort = items.shortItem();
  sb.dmaAddressPort = items.shortItem();
}

std::string numberLine(int32_t value) { return consoleNumber(value) + kLineEnd; }

// A name that would not read back as itself (a comma or carriage return in it, a blank at
// either end, a double quote first) goes in double quotes, which the reader takes as they
// stand; every other name is written byte for byte. A name that needs quotes and holds a
// double quote has no such form and is written as it is.
std::string nameLine(const std::string& name) {
  const bool readsBack =
      name.find_first_of(",\r") == std::string::npos &&
      (name.empty() || (name.front() != ' ' && name.front() != '"' && name.back() != ' '));
  if (readsBack || name.find('"') != std::string::npos) return name + kLineEnd;
  return '"' + name + '"' + kLineEnd;
}

std::string userConfigText() {
  const auto& s = playerSettings;
  const auto& sb = soundBlasterConfig;
  std::string text = nameLine(s.playerName);
  for (const int32_t value :
       {int32_t{s.option1}, int32_t{s.option2}, int32_t{s.option3}, int32_t{s.option4},
        int32_t{s.option5}, int32_t{s.option6}, int32_t{s.option7}, int32_t{s.option8},
        int32_t{s.option9},
        // option11 before option10: the reader takes them the other way round.
        int32_t{s.option11}, int32_t{s.option10}, int32_t{s.option12}, int32_t{s.option13},
        s.startCash, int32_t{s.skipValue}, int32_t{digitalSoundDisabled}, int32_t{musicEnabled},
        int32_t{sb.irq}, int32_t{sb.dmaChannel}, int32_t{sb.basePort}, int32_t{sb.dmaPagePort},
        int32_t{sb.dmaCountPort}, int32_t{sb.dmaAddressPort}})
    text += numberLine(value);
  return text;
}

}  // namespace

void applyFreeStartCash() {
  constexpr int32_t kFreeStartCash = 5000000;
  if (playerSettings.option1 == 0) playerSettings.startCash = kFreeStartCash;
}

void readUserConfig() {
  const int16_t file = openTextRead(kUserConfig);
  SequentialInput input = SequentialInput::ofFile(file);
  ConfigItemReader items(input);
  try {
    readItems(items);
  } catch (const ErrorCode&) {
    closeFile(file);
    throw;
  }
  closeFile(file);
}

void writeUserConfig() {
  const std::string text = userConfigText();
  const int16_t file = openTextWrite(kUserConfig);
  writeFileBytes(file, reinterpret_cast<const uint8_t*>(text.data()),
                 static_cast<int32_t>(text.size()));
  closeFile(file);
}

void resetPlayerSettings() { playerSettings = PlayerSettings{}; }
