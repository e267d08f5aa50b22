// Screen services over the VGA adapter: modes, text at the cursor, palette, retrace.
#include "screen/screen_services.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

TextState textState;

namespace {

constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;
constexpr int kPaletteFileBytes = 768;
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

// The screen moves up one row when the cursor passes the last one.
void scrollUp() {
  auto& vga = vgaAdapter();
  if (vga.mode() == ScreenMode::Text80x25) {
    for (int r = 1; r < platform::kTextRows; ++r)
      for (int c = 0; c < platform::kTextColumns; ++c) vga.cell(r - 1, c) = vga.cell(r, c);
    const uint8_t attribute = static_cast<uint8_t>((textState.background & 7) * 16 + (textState.foreground & 15));
    for (int c = 0; c < platform::kTextColumns; ++c) vga.cell(platform::kTextRows - 1, c) = {' ', attribute};
  } else if (vga.mode() == ScreenMode::Graphics320x200) {
    const int rowBytes = platform::kScreenWidth * kCellPixels;
    std::copy(vga.videoMemory.begin() + rowBytes, vga.videoMemory.begin() + 64000, vga.videoMemory.begin());
    std::fill(vga.videoMemory.begin() + 64000 - rowBytes, vga.videoMemory.begin() + 64000, 0);
    spendVideoBytes(2 * 64000);
  }
  textState.row = platform::kTextRows;
}

void newLine() {
  textState.column = 1;
  if (++textState.row > platform::kTextRows) scrollUp();
}

void putCharacter(uint8_t ch) {
  auto& vga = vgaAdapter();
  if (textState.column > columnsOf(vga.mode())) newLine();
  const int row = textState.row - 1, column = textState.column - 1;
  if (vga.mode() == ScreenMode::Text80x25) {
    vga.cell(row, column) = {ch, static_cast<uint8_t>((textState.background & 7) * 16 + (textState.foreground & 15))};
  } else if (vga.mode() == ScreenMode::Graphics320x200) {
    for (int y = 0; y < kCellPixels; ++y) {
      const uint8_t bits = platform::kRomFont8x8[ch][y];
      for (int x = 0; x < kCellPixels; ++x) {
        const bool ink = bits & (0x80 >> x);
        vga.videoMemory[(row * kCellPixels + y) * platform::kScreenWidth + column * kCellPixels + x] =
            ink ? static_cast<uint8_t>(textState.foreground) : 0;
      }
    }
    spendVideoBytes(kCellPixels * kCellPixels);
  }
  ++textState.column;
}

std::string withSign(bool negative, const std::string& digits) {
  return std::string(negative ? "-" : " ") + digits + " ";
}

}  // namespace

std::string consoleNumber(int32_t value) {
  const int64_t v = value;
  return withSign(v < 0, std::to_string(v < 0 ? -v : v));
}

std::string consoleNumber(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) return withSign(value < 0, std::to_string(static_cast<int64_t>(std::fabs(value))));
  // Seven significant digits, as a single-precision real is written.
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", std::fabs(value));
  std::string digits = text;
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
  return withSign(value < 0, digits);
}

void setScreenMode(ScreenMode mode) {
  auto& vga = vgaAdapter();
  if (vga.mode() == mode) return;
  vga.setMode(mode);
  spendVideoBytes(platform::kVideoMemoryBytes);
  textState.row = 1;
  textState.column = 1;
  defaultTextColours(mode);
}

ScreenMode currentScreenMode() { return vgaAdapter().mode(); }

void restoreTextScreen() {
  setScreenMode(ScreenMode::Graphics640x480);
  setScreenMode(ScreenMode::Text80x25);
}

void clearScreen() {
  auto& vga = vgaAdapter();
  if (vga.mode() == ScreenMode::Graphics320x200) {
    std::fill(vga.videoMemory.begin(), vga.videoMemory.begin() + 64000, 0);
    spendVideoBytes(64000);
  } else if (vga.mode() == ScreenMode::Text80x25) {
    const uint8_t attribute = static_cast<uint8_t>((textState.background & 7) * 16 + (textState.foreground & 15));
    vga.text.fill(platform::TextCell{' ', attribute});
  } else {
    vga.videoMemory.fill(0);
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

void blackPalette() {
  for (int index = 0; index < 256; ++index) {
    writePort(kDacWriteIndex, static_cast<uint8_t>(index));
    for (int component = 0; component < 3; ++component) writePort(kDacData, 0);
  }
}

void restoreDefaultPalette() { vgaAdapter().dac = platform::defaultVgaPalette(); }

void setPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue) {
  const auto component = [](int16_t v) { return v >= 0 && v <= 63; };
  if (index < 0 || index > 255 || !component(red) || !component(green) || !component(blue))
    raiseError(kIllegalFunctionCall);
  writePort(kDacWriteIndex, static_cast<uint8_t>(index));
  writePort(kDacData, static_cast<uint8_t>(red));
  writePort(kDacData, static_cast<uint8_t>(green));
  writePort(kDacData, static_cast<uint8_t>(blue));
}

void waitVerticalRetrace() {
  while ((readPort(kInputStatus) & kRetraceBit) == 0) {
  }
}

void resetScreenServices() { textState = TextState{}; }
