// The name entry: typed characters read from the system keyboard buffer, limited by their
// width in the bitmap font.
#include "screens/name_entry.h"

#include "digital/sample_playback.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "keyboard/keyboard_module.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/bitmap_font.h"

NameEntryState nameEntryState;

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kBlank = 32;
constexpr uint8_t kLastGlyph = 90;      // "Z"
constexpr int16_t kMaxNameWidth = 200;  // a name stays narrower than this
constexpr int16_t kSampleTimeConstant = 100;
constexpr int16_t kPromptY = 0;
constexpr int16_t kQuestionY = 20;
constexpr int16_t kNameLineY = 40;
const char* const kClick = "click.snd";
const char* const kBuzz = "buy.snd";
// Three blanks behind the name erase what a removed character left on the line.
const char* const kEraser = "   ";

void drawAt(int16_t y, std::string text) {
  int16_t x = 0;
  drawText(x, y, text);
}

void redrawNameLine(const NameEntryState& entry) { drawAt(kNameLineY, entry.name + kEraser); }

void removeLastCharacter(NameEntryState& entry) {
  playSample(kBuzz, kSampleTimeConstant);
  if (!entry.name.empty()) {
    entry.nameWidth -= characterAdvance(static_cast<uint8_t>(entry.name.back()));
    entry.name.pop_back();
  }
  redrawNameLine(entry);
}

// Every character key clicks; one that would make the name 200 pixels wide or more is
// refused with a buzz after the click.
void appendCharacter(NameEntryState& entry, uint8_t code) {
  playSample(kClick, kSampleTimeConstant);
  const int16_t width = characterAdvance(code);
  if (entry.nameWidth + width < kMaxNameWidth) {
    entry.name += static_cast<char>(code);
    entry.nameWidth += width;
  } else {
    playSample(kBuzz, kSampleTimeConstant);
  }
  redrawNameLine(entry);
}

// One typed key; true when Enter ends the entry. Keys without a character (code 0, then the
// scan code), the other control codes and everything above "Z" are ignored.
bool takeKey(NameEntryState& entry, const std::string& key) {
  const auto n = static_cast<uint8_t>(platform::upperCaseLetter(key[0]));
  if (n == kBackspace) {
    removeLastCharacter(entry);
  } else if (n == kEnter) {
    return true;
  } else if (n == kBlank || (n >= kFirstGlyphCode && n <= kLastGlyph)) {
    appendCharacter(entry, n);
  }
  return false;
}

}  // namespace

std::string enterName() {
  NameEntryState& entry = nameEntryState;
  entry = NameEntryState{};
  removeKeyboardModule();
  loadSong("hbeat.ztk");
  buildBitmapFont();
  drawAt(kPromptY, "So ... you want to have a name ?");
  drawAt(kQuestionY, "What'll it be ???");
  bool done = false;
  // No retrace wait: the music tick's read of the pacing byte and the key-buffer read are
  // both polls, so while nothing happens the machine moves straight to its next event (and
  // sleeps until then in realtime pacing) instead of spinning.
  while (!done) {
    musicTick();
    const std::string key = readTypedKey();
    if (key.empty()) continue;
    done = takeKey(entry, key);
  }
  std::string result = entry.name;
  reinstallKeyboardModule();
  return result;
}

void resetNameEntry() { nameEntryState = NameEntryState{}; }
