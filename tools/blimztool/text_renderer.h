// Text set with FreeType from the DejaVu fonts of Debian's fonts-dejavu-core package.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blimztool/canvas.h"

namespace blimztool {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;                   // from the pen position to the first column
  int top = 0;                    // from the baseline up to the first row
  int advance = 0;                // pen advance in whole pixels
  std::vector<uint8_t> coverage;  // 0..255, row by row
  uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y * width + x)]; }
};

enum class FontFace { SansBold, Sans };

class TextRenderer {
 public:
  // emPixels: the font's em size in pixels; condense scales glyphs horizontally.
  TextRenderer(FontFace face, int emPixels, double condense = 1.0);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The em size whose capital H is capHeight pixels tall.
  static int emForCapHeight(FontFace face, int capHeight, double condense = 1.0);

  GlyphBitmap glyph(char c) const;
  int textWidth(const std::string& text, int extraSpacing = 0) const;
  // Calls paint for every pixel with some coverage; the baseline is at y.
  void draw(int x, int baselineY, const std::string& text, int extraSpacing,
            const std::function<void(int x, int y, uint8_t coverage)>& paint) const;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

// Paints text into a canvas: pixels covered at least half take the colour from inkAt.
void drawText(Canvas& canvas, const TextRenderer& font, int x, int baselineY,
              const std::string& text, const std::function<uint8_t(int x, int y)>& inkAt,
              int extraSpacing = 0);

}  // namespace blimztool
