// The state dump: how the run ended, the machine time, the screen and palette, the key table,
// the sound flags and settings, the sequencer and each front-end screen's state, as one JSON
// object.
#include "host/outputs/state_dump.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "driver/startup_screen.h"
#include "fm/fm_chip.h"
#include "fm/sequencer.h"
#include "host/outputs/messages.h"
#include "keyboard/keyboard_module.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "screen/screen_services.h"
#include "screens/game_options.h"
#include "screens/main_menu.h"
#include "screens/name_entry.h"
#include "settings/player_settings.h"

namespace host {
namespace {

using nlohmann::json;

// Gathers the state of the machine and the program's global tables into one JSON object and writes
// it to a file as a line of text. Small helpers each build one section from those globals, and
// stateDumpJson joins them with the ending it is given. The display's contents take a form that
// depends on the screen mode: rows of text with attributes, or video memory as base64. Nothing is
// locked here, so the state must not change while it is being read.
std::string base64(const uint8_t* data, size_t size) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    // Bytes missing from the last group count as zero and their digits become '=', so a lone byte
    // 0x4D gives "TQ==".
    const uint32_t n = (uint32_t{data[i]} << 16) | (i + 1 < size ? uint32_t{data[i + 1]} << 8 : 0) |
                       (i + 2 < size ? data[i + 2] : 0);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < size ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < size ? alphabet[n & 63] : '=';
  }
  return out;
}

const char* modeName(platform::ScreenMode mode) {
  switch (mode) {
    case platform::ScreenMode::Text80x25:
      return "Text80x25";
    case platform::ScreenMode::Graphics320x200:
      return "Graphics320x200";
    case platform::ScreenMode::Graphics640x480:
      return "Graphics640x480";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

json playerSettingsJson() {
  const auto& s = playerSettings;
  // JSON strings must be UTF-8, and the library's dump throws on invalid bytes, so CP437 text is
  // converted first.
  return {{"playerName", platform::cp437ToUtf8(s.playerName)},
          {"option1", s.option1},
          {"option2", s.option2},
          {"option3", s.option3},
          {"option4", s.option4},
          {"option5", s.option5},
          {"option6", s.option6},
          {"option7", s.option7},
          {"option8", s.option8},
          {"option9", s.option9},
          {"option10", s.option10},
          {"option11", s.option11},
          {"option12", s.option12},
          {"option13", s.option13},
          {"startCash", s.startCash},
          {"skipValue", s.skipValue}};
}

// Works for a table with inclusive bounds kLow and kHigh. The array starts at 0, so entry i of the
// table is found at i - kLow.
template <typename TextTable>
json textsJson(const TextTable& table) {
  json texts = json::array();
  for (int i = TextTable::kLow; i <= TextTable::kHigh; ++i)
    texts.push_back(platform::cp437ToUtf8(table[i]));
  return texts;
}

json screenJson(const platform::Vga& vga) {
  json screen;
  screen["mode"] = modeName(vga.mode());
  // A braced list that does not consist of string-keyed pairs becomes an array, here [row,
  // column].
  screen["cursor"] = {textState.row, textState.column};
  screen["foreground"] = textState.foreground;
  screen["background"] = textState.background;
  // The mode decides which keys exist: text and attributes, or videoMemory. In Graphics640x480
  // neither is written, so a reader must not expect them.
  if (vga.mode() == platform::ScreenMode::Text80x25) {
    json text = json::array(), attributes = json::array();
    for (int row = 0; row < platform::kTextRows; ++row) {
      std::string chars, attrs;
      for (int column = 0; column < platform::kTextColumns; ++column) {
        const auto& cell = vga.text[row * platform::kTextColumns + column];
        // The row is gathered as raw CP437 bytes and converted once it is complete. One character
        // may then take several UTF-8 bytes, so a column is not a byte offset.
        chars += static_cast<char>(cell.character);
        // Two hex digits and the terminating zero.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", cell.attribute);
        // Attributes have a fixed width: the cell in column c has its digits at 2c and 2c + 1, and
        // 0x1F reads "1F".
        attrs += hex;
      }
      text.push_back(platform::cp437ToUtf8(chars));
      attributes.push_back(attrs);
    }
    screen["text"] = text;
    screen["attributes"] = attributes;
  } else if (vga.mode() == platform::ScreenMode::Graphics320x200) {
    screen["videoMemory"] = base64(vga.videoMemory.data(), vga.videoMemory.size());
  }
  return screen;
}

json soundBlasterConfigJson() {
  const SoundBlasterConfig& sb = soundBlasterConfig;
  return {{"basePort", sb.basePort},
          {"irq", sb.irq},
          {"dmaChannel", sb.dmaChannel},
          {"dmaPagePort", sb.dmaPagePort},
          {"dmaAddressPort", sb.dmaAddressPort},
          {"dmaCountPort", sb.dmaCountPort}};
}

json sequencerJson() {
  json instruments = json::array();
  // The bound is inclusive: nine channels, 0 to 8.
  for (int ch = 0; ch <= 8; ++ch) instruments.push_back(sequencer.channelInstrument[ch]);
  return {{"orderPosition", sequencer.orderPosition},
          {"currentPattern", sequencer.currentPattern},
          {"currentRow", sequencer.currentRow},
          {"channelInstrument", instruments}};
}

}  // namespace

std::string stateDumpJson(const platform::RunEnded& ending) {
  auto& m = platform::machine();
  json dump;
  json how = {{"how", platform::endingName(ending.how)}};
  // A run still going has no exit code, so the key is left out instead of holding a meaningless
  // number. The keys below likewise appear only where they apply, and readers must test for them.
  if (ending.how != platform::Ending::Running) how["exitCode"] = ending.exitCode;
  if (ending.how == platform::Ending::Trap || ending.how == platform::Ending::Untrapped)
    how["errorCode"] = ending.errorCode;
  if (ending.how == platform::Ending::Launch) how["launched"] = ending.launched;
  if (!ending.cause.empty()) how["cause"] = ending.cause;
  dump["ending"] = how;
  dump["machineTimeUs"] = m.clock().nowUs();
  dump["screen"] = screenJson(m.vga());
  json palette = json::array();
  // The components go out as the DAC holds them, without the eightBits conversion that the
  // window's pixels get.
  for (const auto& entry : m.vga().dac) palette.push_back({entry[0], entry[1], entry[2]});
  dump["palette"] = palette;
  json keys = json::array();
  // Both bounds are included, and the array's first entry belongs to key kLow.
  for (int k = KeyTable::kLow; k <= KeyTable::kHigh; ++k) keys.push_back(keyTable[k]);
  dump["keyTable"] = keys;
  dump["digitalSoundDisabled"] = digitalSoundDisabled;
  dump["musicEnabled"] = musicEnabled;
  dump["soundBlasterConfig"] = soundBlasterConfigJson();
  dump["sequencer"] = sequencerJson();
  dump["playerSettings"] = playerSettingsJson();
  dump["menuItems"] = textsJson(menuItems);
  dump["errorTexts"] = textsJson(errorTexts);
  dump["mainMenu"] = {{"scrollLength", mainMenuState.scrollLength},
                      {"scrollIndex", mainMenuState.scrollIndex},
                      {"pixelsLeft", mainMenuState.pixelsLeft},
                      {"labelState", mainMenuState.labelState},
                      {"selectedItem", mainMenuState.selectedItem}};
  dump["nameEntry"] = {{"name", platform::cp437ToUtf8(nameEntryState.name)},
                       {"nameWidth", nameEntryState.nameWidth}};
  json sliders = json::array();
  // Thirteen positions, 0 to 12.
  for (int i = 0; i <= 12; ++i) sliders.push_back(gameOptionsState.sliderPositions[i]);
  dump["gameOptions"] = {{"sliderPositions", sliders},
                         {"cursorY", gameOptionsState.cursorY},
                         {"cursorStep", gameOptionsState.cursorStep}};
  // Without an indent argument the result is a single line, and the library's default object type
  // sorts the keys by name, not by the order they were set in.
  return dump.dump();
}

bool writeStateDump(const std::string& path, const platform::RunEnded& ending) {
  // Opening truncates an existing file before the dump is built.
  std::ofstream out(path, std::ios::binary);
  out << stateDumpJson(ending) << "\n";
  // A stream that failed to open ignores the output and stays failed, so this test covers the open
  // as well.
  if (!out) {
    writeHostMessage("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace host
