// The bitmap font: 58 glyphs "!".."Z" cut out of the two bottom bands of graphics\buy.bin by a
// column scan, and the texts drawn with them.
#include "screen/bitmap_font.h"

#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"

BitmapFont bitmapFont;

namespace {

constexpr int kSlotWords = kFontSlotWords;
constexpr int kSlotBytes = kSlotWords * 2;
constexpr uint8_t kBlankCode = ' ';
constexpr int kScreenColumns = platform::kScreenWidth;
constexpr int kLastScreenRow = platform::kScreenHeight - 1;

constexpr int16_t kBlankAdvance = 8;
constexpr int16_t kBlankBoxWidth = 8;    // the box runs from x to x + 8: nine columns
constexpr int16_t kBlankBoxHeight = 16;  // from y to y + 16: seventeen rows

const char* const kFontSheet = "graphics\\buy.bin";

struct Band {
  int16_t firstRow;
  int16_t lastTestedRow;
  int16_t lastCapturedRow;
  int firstGlyph;
  int glyphs;
};
constexpr Band kUpperBand{164, 181, 178, 0, 32};
constexpr Band kLowerBand{183, 199, 199, 32, 26};

ByteBuffer glyphTable() { return bytesOf(bitmapFont.glyphImages, 0, kFontSlots * kSlotWords); }

// Sums and positions are 16-bit numbers; one that does not fit is an overflow.
int16_t add16(int16_t a, int32_t b) {
  const int32_t sum = a + b;
  if (sum < INT16_MIN || sum > INT16_MAX) raiseError(kOverflow);
  return static_cast<int16_t>(sum);
}

bool columnIsEmpty(int16_t x, const Band& band) {
  for (int16_t row = band.firstRow; row <= band.lastTestedRow; ++row)
    if (readPixel(x, row) != 0) return false;
  return true;
}

void cutBand(const Band& band) {
  int16_t x = 0;
  for (int j = 0; j < band.glyphs; ++j) {
    const int16_t start = x;
    do {
      ++x;
      // Off the screen every column reads as ink, so a band with too few glyphs would scan
      // for ever: it ends here as a column outside the sheet.
      if (x >= kScreenColumns) raiseError(kSubscriptOutOfRange);
    } while (!columnIsEmpty(x, band));
    const int width = x - start + 1;
    const int height = band.lastCapturedRow - band.firstRow + 1;
    // A glyph must fit its own slot; a larger one would spill into the next glyph's slot.
    if (kBlockHeaderBytes + width * height > kSlotBytes) raiseError(kIllegalFunctionCall);
    const int slot = band.firstGlyph + j;
    captureBlock(start, band.firstRow, x, band.lastCapturedRow, glyphTable(), slot * kSlotWords);
    bitmapFont.glyphWidths[slot] = static_cast<int16_t>(width);
    drawBlock(start, band.firstRow, glyphTable(), slot * kSlotWords, DrawAction::ExclusiveOr);
    // The next glyph starts at the next inked column; off the screen counts as ink.
    do {
      ++x;
    } while (columnIsEmpty(x, band));
  }
}

}  // namespace

void buildBitmapFont() {
  setScreenMode(ScreenMode::Graphics320x200);
  blackPalette();
  loadPicture(kFontSheet);
  cutBand(kUpperBand);
  cutBand(kLowerBand);
  fillBox(0, 0, kScreenColumns - 1, kLastScreenRow, 0);
  restoreDefaultPalette();
}

void drawText(int16_t& x, int16_t y, std::string& text) {
  platform::upperCaseLetters(text);
  for (unsigned char n : text) {
    if (n >= kFirstGlyphCode) {
      const int slot = n - kFirstGlyphCode;
      // A code with no slot is outside the glyph table before anything is drawn.
      if (!bitmapFont.glyphImages.inBounds(slot * kSlotWords)) raiseError(kSubscriptOutOfRange);
      drawBlock(x, y, glyphTable(), slot * kSlotWords, DrawAction::Copy);
      x = add16(x, bitmapFont.glyphWidths[slot]);
    } else {
      fillBox(x, y, add16(x, kBlankBoxWidth), add16(y, kBlankBoxHeight), 0);
      x = add16(x, kBlankAdvance);
    }
  }
}

int16_t centredX(std::string& text) {
  platform::upperCaseLetters(text);
  int16_t total = 0;
  for (unsigned char n : text)
    total = add16(
        total, n >= kFirstGlyphCode ? bitmapFont.glyphWidths[n - kFirstGlyphCode] : kBlankAdvance);
  return static_cast<int16_t>((kScreenColumns - total) / 2);
}

int16_t glyphWidth(int16_t glyphIndex) { return bitmapFont.glyphWidths[glyphIndex]; }

int16_t characterAdvance(uint8_t code) {
  return code == kBlankCode ? kBlankAdvance : bitmapFont.glyphWidths[code - kFirstGlyphCode];
}

void resetBitmapFont() {
  bitmapFont.glyphImages.fill(0);
  bitmapFont.glyphWidths.fill(0);
}
