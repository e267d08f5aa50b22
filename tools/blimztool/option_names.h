// What the thirteen options of the demo set stand for: the labels of the options screen
// and the words the MAINGAME.EXE stand-in prints.
#pragma once
#include <array>
#include <string_view>

namespace blimztool {

struct OptionMeaning {
  std::string_view label;
  int lowest, highest;  // the values the options screen can give
  bool onOff;           // 0 = off, 1 = on
};

inline constexpr std::array<OptionMeaning, 13> kOptionMeanings{{
    {"Skill level", 0, 5, false},
    {"Engine sound", 0, 1, true},
    {"Wind gusts", 0, 1, true},
    {"Rival airships", 0, 10, false},
    {"Night flights", 0, 1, true},
    {"Hull damage", 0, 1, true},
    {"Auto trim", 0, 1, true},
    {"Ballast (kg)", 0, 800, false},
    {"Laps", 0, 50, false},
    {"Radar map", 0, 1, true},
    {"Cockpit view", 0, 1, true},
    {"Cloud detail", 0, 2, false},
    {"Practice mode", 0, 1, true},
}};

}  // namespace blimztool
