// The player settings record and its file user.cfg.
#pragma once
#include <cstdint>
#include <string>

struct PlayerSettings {
  std::string playerName;
  int16_t option1 = 0, option2 = 0, option3 = 0, option4 = 0, option5 = 0, option6 = 0, option7 = 0;
  int16_t option8 = 0, option9 = 0, option10 = 0, option11 = 0, option12 = 0, option13 = 0;
  int32_t startCash = 0;
  int16_t skipValue = 0;
};
extern PlayerSettings playerSettings;

// Option 1 at 0 is a game with free money: the start cash is then 5,000,000, whatever it was.
void applyFreeStartCash();

void readUserConfig();
void writeUserConfig();

void resetPlayerSettings();
