// Set-1 make codes of a US PC keyboard.
#include "host/key_names.h"

#include <cctype>
#include <cstring>
#include <map>

namespace host {
namespace {

// Unshifted and shifted characters of the keys that type one, by make code.
struct CharacterKey {
  uint8_t scanCode;
  char plain;
  char shifted;
};
// No character stands in two rows, so the first match of a search is the only one. Esc, Backspace,
// Tab and Enter have no row, so a look-up that supports them must answer before it searches.
constexpr CharacterKey kCharacterKeys[] = {
    {2, '1', '!'},  {3, '2', '@'},  {4, '3', '#'},  {5, '4', '$'},  {6, '5', '%'},   {7, '6', '^'},
    {8, '7', '&'},  {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'}, {12, '-', '_'},  {13, '=', '+'},
    {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'}, {19, 'r', 'R'}, {20, 't', 'T'},  {21, 'y', 'Y'},
    {22, 'u', 'U'}, {23, 'i', 'I'}, {24, 'o', 'O'}, {25, 'p', 'P'}, {26, '[', '{'},  {27, ']', '}'},
    {30, 'a', 'A'}, {31, 's', 'S'}, {32, 'd', 'D'}, {33, 'f', 'F'}, {34, 'g', 'G'},  {35, 'h', 'H'},
    {36, 'j', 'J'}, {37, 'k', 'K'}, {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'}, {41, '`', '~'},
    {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'}, {47, 'v', 'V'}, {48, 'b', 'B'},
    {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'}, {52, '.', '>'}, {53, '/', '?'},  {57, ' ', ' '},
};

}  // namespace

// The result carries the character but no Shift flag: 'a' and 'A' both give make code 30, with 97
// or 65 as the character. Esc (27) is not covered and gives nothing.
std::optional<platform::Key> keyForCharacter(char c) {
  // Both line endings become Enter with 13, so a line feed is never delivered as 10.
  if (c == '\r' || c == '\n') return platform::Key{28, false, 13};
  if (c == '\b') return platform::Key{14, false, 8};
  if (c == '\t') return platform::Key{15, false, 9};
  for (const auto& k : kCharacterKeys)
    if (k.plain == c || k.shifted == c) return platform::Key{k.scanCode, false, static_cast<uint8_t>(c)};
  return std::nullopt;
}

platform::Key keyForMakeCode(uint8_t makeCode, bool extended, bool shifted) {
  // Has to come before the switch: an extended 28 carries character 0 here, not Enter's 13.
  if (extended) return platform::Key{makeCode, true, 0};
  switch (makeCode) {
    case 1: return {1, false, 27};
    case 14: return {14, false, 8};
    case 15: return {15, false, 9};
    case 28: return {28, false, 13};
    default: break;
  }
  for (const auto& k : kCharacterKeys)
    if (k.scanCode == makeCode) return platform::Key{makeCode, false, static_cast<uint8_t>(shifted ? k.shifted : k.plain)};
  // Keys without a character keep their make code and carry 0, such as F1 with 59.
  return platform::Key{makeCode, false, 0};
}

std::optional<platform::Key> keyByName(const std::string& name) {
  static const std::map<std::string, platform::Key> named = {
      {"Esc", {1, false, 27}},      {"Enter", {28, false, 13}},  {"Space", {57, false, 32}},
      {"Backspace", {14, false, 8}}, {"Tab", {15, false, 9}},     {"Up", {72, true, 0}},
      {"Down", {80, true, 0}},      {"Left", {75, true, 0}},     {"Right", {77, true, 0}},
  };
  if (const auto it = named.find(name); it != named.end()) return it->second;
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    const int n = std::atoi(name.c_str() + 1);
    // F1 to F10 have make codes 59 to 68, so "F10" gives 58 + 10 = 68. Rebuilding the name rejects
    // what atoi lets through, such as "F01" or "F1x"; "F11" is out of range.
    if (n >= 1 && n <= 10 && name == "F" + std::to_string(n)) return platform::Key{static_cast<uint8_t>(58 + n), false, 0};
  }
  if (name.size() == 1) {
    const char c = name[0];
    // A letter key by itself types its small letter, as an unshifted key does.
    if (std::isupper(static_cast<unsigned char>(c))) return keyForCharacter(static_cast<char>(std::tolower(c)));
    return keyForCharacter(c);
  }
  return std::nullopt;
}

}  // namespace host
