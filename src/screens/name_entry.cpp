// The name entry: typed characters read from the system keyboard buffer, limited by their
// width in the bitmap font.
#include "screens/name_entry.h"

#include <cstdint>

#include "digital/sample_playback.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "keyboard/keyboard_module.h"
#include "platform/platform.h"
#include "screen/bitmap_font.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kBlank = 32;
constexpr uint8_t kFirstGlyph = 33;  // "!"
constexpr uint8_t kLastGlyph = 90;   // "Z"
constexpr int16_t kBlankWidth = 8;
constexpr int16_t kMaxNameWidth = 200;  // a name stays narrower than this
constexpr int16_t kSampleTimeConstant = 100;
constexpr int16_t kNameLineY = 40;
constexpr int16_t kPromptY = 0;
constexpr int16_t kQuestionY = 20;
const char* const kClick = "click.snd";
const char* const kBuzz = "buy.snd";
// Three blanks behind the name erase what a removed character left on the line.
const char* const kEraser = "   ";

struct NameLine {
  std::string name;
  int16_t nameWidth = 0;
};

int16_t widthOf(uint8_t code) {
  return code == kBlank ? kBlankWidth : glyphWidth(static_cast<int16_t>(code - kFirstGlyph));
}

void drawPrompts() {
  int16_t x = 0;
  std::string prompt = "So ... you want to have a name ?";
  drawText(x, kPromptY, prompt);
  x = 0;
  std::string question = "What'll it be ???";
  drawText(x, kQuestionY, question);
}

void redrawNameLine(const NameLine& line) {
  int16_t x = 0;
  std::string text = line.name + kEraser;
  drawText(x, kNameLineY, text);
}

void removeLastCharacter(NameLine& line) {
  playSample(kBuzz, kSampleTimeConstant);
  if (!line.name.empty()) {
    line.nameWidth -= widthOf(static_cast<uint8_t>(line.name.back()));
    line.name.pop_back();
  }
  redrawNameLine(line);
}

// A character that would make the name 200 pixels wide or more is refused with a buzz,
// after the click that every accepted key gives.
void appendCharacter(NameLine& line, uint8_t code) {
  playSample(kClick, kSampleTimeConstant);
  const int16_t width = widthOf(code);
  if (line.nameWidth + width < kMaxNameWidth) {
    line.name += static_cast<char>(code);
    line.nameWidth += width;
  } else {
    playSample(kBuzz, kSampleTimeConstant);
  }
  redrawNameLine(line);
}

uint8_t upperCase(uint8_t code) { return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code; }

// One key from the buffer; returns true when Enter ends the entry.
bool takeKey(NameLine& line, const std::string& key) {
  const uint8_t n = upperCase(static_cast<uint8_t>(key[0]));
  if (n == kBackspace) {
    removeLastCharacter(line);
  } else if (n == kEnter) {
    return true;
  } else if (n == kBlank || (n >= kFirstGlyph && n <= kLastGlyph)) {
    appendCharacter(line, n);
  }
  return false;
}

}  // namespace

std::string enterName() {
  removeKeyboardModule();
  loadSong("hbeat.ztk");
  buildBitmapFont();
  drawPrompts();
  NameLine line;
  bool done = false;
  // No retrace wait: the music tick and the buffer read are both polls of the platform, so
  // an idle loop waits for the next event instead of spinning.
  while (!done) {
    musicTick();
    const std::string key = readTypedKey();
    if (key.empty()) continue;
    done = takeKey(line, key);
  }
  reinstallKeyboardModule();
  return line.name;
}
