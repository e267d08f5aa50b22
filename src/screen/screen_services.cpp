// Screen services over the VGA adapter: modes, text at the cursor, palette, retrace.
#include "screen/screen_services.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

// Draws text at a cursor, switches display modes and programs the DAC palette through its ports.
// Text passes from printText to putCharacter one character at a time, with newLine and scrollUp
// stepping in when a line or the screen is full. They share textState, whose cursor counts from 1
// and whose colours apply to whatever is printed next. The current video mode decides whether a
// character becomes a text cell or an 8x8 block of pixels; in 640x480 only the cursor moves.
TextState textState;

namespace {

constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;
constexpr uint8_t kCarriageReturn = 13;
constexpr int kGraphicsColumns = 40;
constexpr int kCellPixels = 8;

int columnsOf(ScreenMode mode) {
  return mode == ScreenMode::Text80x25 ? platform::kTextColumns : kGraphicsColumns;
}

void defaultTextColours(ScreenMode mode) {
  textState.foreground = mode == ScreenMode::Text80x25 ? 7 : 15;
  textState.background = 0;
}

// The masks keep the background to 0..7 and the foreground to 0..15: foreground 14 on background 1
// gives 1 * 16 + 14 = 30.
uint8_t textAttribute() {
  return static_cast<uint8_t>((textState.background & 7) * 16 + (textState.foreground & 15));
}

// The screen moves up one row when the cursor passes the last one.
void scrollUp() {
  const ScreenMode mode = videoMode();
  if (mode == ScreenMode::Text80x25) {
    // Going from the top down, each row is read before it is itself overwritten.
    for (int r = 1; r < platform::kTextRows; ++r)
      for (int c = 0; c < platform::kTextColumns; ++c) setTextCell(r - 1, c, textCell(r, c));
    for (int c = 0; c < platform::kTextColumns; ++c)
      setTextCell(platform::kTextRows - 1, c, {' ', textAttribute()});
  } else if (mode == ScreenMode::Graphics320x200) {
    // The whole picture is read and written back one text row higher.
    constexpr int kRowBytes = platform::kScreenWidth * kCellPixels;
    std::vector<uint8_t> picture(platform::kScreenBytes);
    videoMemory().copyOut(0, picture.data(), platform::kScreenBytes);
    // One text row is 320 * 8 = 2560 bytes, so 61440 bytes move up and the last 2560 are cleared
    // to colour 0, whatever the text background is.
    videoMemory().copyIn(0, picture.data() + kRowBytes, platform::kScreenBytes - kRowBytes);
    videoMemory().fill(platform::kScreenBytes - kRowBytes, 0, kRowBytes);
  }
  // newLine arrives here with row 26; the cursor goes back to the bottom row.
  textState.row = platform::kTextRows;
}

void newLine() {
  textState.column = 1;
  if (++textState.row > platform::kTextRows) scrollUp();
}

void putCharacter(uint8_t ch) {
  const ScreenMode mode = videoMode();
  // The wrap waits for the next character: printing in column 80 leaves the column at 81 without
  // scrolling, so text can fill the last line completely.
  if (textState.column > columnsOf(mode)) newLine();
  const int row = textState.row - 1, column = textState.column - 1;
  if (mode == ScreenMode::Text80x25) {
    setTextCell(row, column, {ch, textAttribute()});
  } else if (mode == ScreenMode::Graphics320x200) {
    uint8_t cell[kCellPixels * kCellPixels];
    for (int y = 0; y < kCellPixels; ++y) {
      // Bit 7 is the leftmost pixel. Clear bits are written as colour 0, so a character fully
      // replaces what its cell showed.
      const uint8_t bits = platform::kRomFont8x8[ch][y];
      for (int x = 0; x < kCellPixels; ++x)
        cell[y * kCellPixels + x] =
            (bits & (0x80 >> x)) ? static_cast<uint8_t>(textState.foreground) : 0;
    }
    // Zero-based row 2, column 3 starts at 16 * 320 + 24 = 5144.
    const uint32_t at = (row * kCellPixels) * platform::kScreenWidth + column * kCellPixels;
    videoMemory().copyIn(at, cell, kCellPixels, kCellPixels);
  }
  ++textState.column;
}

std::string withSign(bool negative, const std::string& digits) {
  return std::string(negative ? "-" : " ") + digits + " ";
}

}  // namespace

std::string consoleNumber(int32_t value) {
  // Widened first, because -2147483648 has no positive counterpart in 32 bits.
  const int64_t v = value;
  return withSign(v < 0, std::to_string(v < 0 ? -v : v));
}

std::string consoleNumber(double value) {
  // Whole numbers print in full, without an exponent; the limit also keeps the cast within 64
  // bits.
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return withSign(value < 0, std::to_string(static_cast<int64_t>(std::fabs(value))));
  // Seven significant digits, as a single-precision real is written.
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", std::fabs(value));
  std::string digits = text;
  // The zero before the point is dropped: 0.5 prints as " .5 " and -0.25 as "-.25 ".
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  return withSign(value < 0, digits);
}

void setScreenMode(ScreenMode mode) {
  // Asking for the mode already set keeps the picture, cursor and colours.
  if (videoMode() == mode) return;
  setVideoMode(mode);
  textState.row = 1;
  textState.column = 1;
  defaultTextColours(mode);
}

ScreenMode currentScreenMode() { return videoMode(); }

void restoreTextScreen() {
  // The detour through another mode forces a real mode set even when the text screen is already
  // showing, since setScreenMode would otherwise return early.
  setScreenMode(ScreenMode::Graphics640x480);
  setScreenMode(ScreenMode::Text80x25);
}

void clearScreen() {
  const ScreenMode mode = videoMode();
  if (mode == ScreenMode::Graphics320x200) {
    videoMemory().fill(0, 0, platform::kScreenBytes);
  } else if (mode == ScreenMode::Text80x25) {
    fillTextCells({' ', textAttribute()});
  } else {
    videoMemory().fill(0, 0, platform::kVideoMemoryBytes);
  }
  textState.row = 1;
  textState.column = 1;
}

void setTextColour(int16_t foreground) { textState.foreground = foreground; }

void setTextColour(int16_t foreground, int16_t background) {
  textState.foreground = foreground;
  textState.background = background;
}

void setCursor(int16_t row, int16_t column) {
  textState.row = row;
  textState.column = column;
}

void printText(const std::string& text, bool lineEnd) {
  for (unsigned char ch : text) {
    if (ch == kCarriageReturn) {
      newLine();
    } else {
      putCharacter(ch);
    }
  }
  if (lineEnd) newLine();
}

void printNumber(int16_t value, bool lineEnd) { printText(consoleNumber(int32_t{value}), lineEnd); }
void printNumber(int32_t value, bool lineEnd) { printText(consoleNumber(value), lineEnd); }
void printNumber(double value, bool lineEnd) { printText(consoleNumber(value), lineEnd); }

void loadPalette(const std::string& name) {
  const int16_t file = openRaw(name);
  std::vector<uint8_t> bytes(kPaletteFileBytes);
  // Cut to the bytes actually read, so a short file raises an error in the loop below; the entries
  // before the gap have by then reached the DAC.
  bytes.resize(static_cast<size_t>(readFileBytes(file, bytes.data(), kPaletteFileBytes)));
  size_t next = 0;
  for (int index = 0; index < 256; ++index) {
    writePort(kDacWriteIndex, static_cast<uint8_t>(index));
    for (int component = 0; component < 3; ++component) {
      if (next >= bytes.size()) raiseError(kIllegalFunctionCall);
      writePort(kDacData, bytes[next++]);
    }
  }
  closeFile(file);
}

// Video memory is untouched, so a picture can be loaded and worked on unseen until a palette is
// set again.
void blackPalette() {
  for (int index = 0; index < 256; ++index) {
    writePort(kDacWriteIndex, static_cast<uint8_t>(index));
    for (int component = 0; component < 3; ++component) writePort(kDacData, 0);
  }
}

void restoreDefaultPalette() { loadDefaultDac(); }

void setPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue) {
  const auto component = [](int16_t v) { return v >= 0 && v <= 63; };
  // Everything is checked before the first port write, so a refused call leaves the DAC as it was.
  if (index < 0 || index > 255 || !component(red) || !component(green) || !component(blue))
    raiseError(kIllegalFunctionCall);
  writePort(kDacWriteIndex, static_cast<uint8_t>(index));
  writePort(kDacData, static_cast<uint8_t>(red));
  writePort(kDacData, static_cast<uint8_t>(green));
  writePort(kDacData, static_cast<uint8_t>(blue));
}

void waitVerticalRetrace() {
  // Returns at once when the pulse is already under way, so two calls within one pulse do not wait
  // for separate refreshes.
  while ((readPort(kInputStatus) & kRetraceBit) == 0) {
  }
}

void resetScreenServices() { textState = TextState{}; }
