// Checks of the pictures: the title picture and its palette, the font sheet (cut exactly
// as the font builder cuts it), the options screen and the recording-options picture.
#include <cmath>
#include <string>

#include "blimztool/check.h"

namespace blimztool {

namespace {

// Below this difference in brightness (of 63) a text is hard to read on its background.
constexpr double kReadableContrast = 12.0;

std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// A column counts as empty when every tested row is colour 0; off the screen is ink.
bool columnEmpty(const Bytes& screen, const FontBand& band, int x) {
  // Counting the outside as ink stops the loop in cutBand that skips empty columns at the right
  // edge, and keeps pixelOf from reading into a neighbouring row.
  if (x < 0 || x >= kScreenWidth) return false;
  for (int y = band.testTop; y <= band.testBottom; ++y)
    if (pixelOf(screen, x, y) != 0) return false;
  return true;
}

// The band is held by reference and must outlive this struct.
struct BandCut {
  const FontBand& band;
  const char* name;
};

// Cuts one band the way the font builder does, erasing each glyph's captured rows as it
// goes, and notes every glyph that would not come out right.
// The widths of the glyphs cut, all of them or none.
std::vector<int> cutBand(Findings& findings, Bytes& screen, const BandCut& cut) {
  const FontBand& band = cut.band;
  const std::string where = std::string(cut.name) + " band (rows " + std::to_string(band.testTop) +
                            ".." + std::to_string(band.testBottom) + "): ";
  const int glyphs = band.last - band.first + 1;
  // The cut starts at column 0 whether or not it is inked, and the loop below steps on before its
  // first test, so an empty column 0 would become part of the first glyph.
  if (columnEmpty(screen, band, 0))
    findings.problem(kFontSheet, where + "column 0 is empty, so the block of " +
                                     describeCharacter(static_cast<uint8_t>(band.first)) +
                                     " begins with blank columns");
  std::vector<int> widths;
  int x = 0;
  for (int j = 0; j < glyphs; ++j) {
    const auto character = static_cast<uint8_t>(band.first + j);
    const int start = x;
    // Stepping before testing gives each glyph at least one column. With ink in columns 0 to 4 and
    // column 5 empty, x stops at 5.
    do ++x;
    while (!columnEmpty(screen, band, x) && x < kScreenWidth);
    if (x >= kScreenWidth) {
      findings.problem(kFontSheet, where + "holds only " + std::to_string(j) + " of its " +
                                       std::to_string(glyphs) + " glyphs; no empty column ends " +
                                       describeCharacter(character) + " before the right edge");
      // An empty result also drops the widths already found, because a partial list would make
      // drawnWidth index past its end.
      return {};
    }
    // With start 0 and x 5 the block is 6 wide: five inked columns and the empty one.
    const int width = x - start + 1;  // the block takes the empty column along
    widths.push_back(width);
    // A block that is too wide is only noted; the cut goes on, so later glyphs are still checked.
    if (width > band.maxWidth)
      findings.problem(kFontSheet, where + describeCharacter(character) + " at columns " +
                                       std::to_string(start) + ".." + std::to_string(x - 1) +
                                       " makes a block " + std::to_string(width) +
                                       " pixels wide; a glyph slot holds at most " +
                                       std::to_string(band.maxWidth) + " at this height");
    // The rows tested for empty columns and the rows captured are set separately in the band, so a
    // glyph can have ink that ends up outside its block. Clearing changes the caller's sheet, and
    // whatever this band captures is gone when the next one is cut.
    bool inked = false;
    for (int y = band.captureTop; y <= band.captureBottom; ++y)
      for (int i = start; i <= x; ++i) {
        // The pixel must be read before the next line clears it, or every glyph would seem to have
        // no ink.
        inked = inked || pixelOf(screen, i, y) != 0;
        screen[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(i)] = 0;
      }
    if (!inked)
      findings.problem(kFontSheet, where + describeCharacter(character) + " has no ink in rows " +
                                       std::to_string(band.captureTop) + ".." +
                                       std::to_string(band.captureBottom) +
                                       ": it draws as an empty box");
    while (columnEmpty(screen, band, x)) ++x;
  }
  // The last skip over empty columns ended either at the right edge or at more ink; the second
  // means there is a glyph too many. The widths are still returned, since all expected glyphs were
  // found.
  if (x < kScreenWidth)
    findings.problem(kFontSheet, where + "ink at column " + std::to_string(x) + " after " +
                                     describeCharacter(static_cast<uint8_t>(band.last)) +
                                     ": the band holds more glyphs than its characters");
  return widths;
}

// How wide a text comes out in the font: glyph blocks, 8 for each blank.
int drawnWidth(const std::string& text, const std::vector<int>& widths) {
  // The widths of both bands stand in one list, indexed from the upper band's first character.
  // This relies on the lower band's characters following directly on the upper's, and on the texts
  // using no others.
  int width = 0;
  for (char c : upperCase(text))
    width += c <= ' ' ? kBlankAdvance : widths[static_cast<size_t>(c - kUpperBand.first)];
  return width;
}

// The widths must cover both bands in full. A prompt may fill all 320 pixels, as it starts at x 0,
// while a label also has to stay within the area that is wiped.
void checkScreenTexts(Findings& findings, const std::vector<int>& widths) {
  for (const std::string& prompt : kNamePrompts) {
    const int width = drawnWidth(prompt, widths);
    if (width > kScreenWidth)
      findings.problem(kFontSheet, "the name entry's prompt \"" + upperCase(prompt) +
                                       "\" comes out " + std::to_string(width) +
                                       " pixels wide; drawn from x 0 it runs off "
                                       "the 320-pixel screen (error 5)");
  }
  for (const std::string& label : kMenuLabels) {
    const int width = drawnWidth(label, widths);
    // With the wipe starting at column 5, a 310 pixel label starts at 5 and passes, and one of 312
    // starts at 4 and is noted. Beyond 320 the start is still below the limit, so the same test
    // catches labels that run off the screen.
    const int x = (kScreenWidth - width) / 2;
    if (x < kLabelWipeLeft)
      findings.problem(
          kFontSheet,
          "the menu label \"" + label + "\" comes out " + std::to_string(width) +
              " pixels wide; centred it starts at column " + std::to_string(x) +
              (width > kScreenWidth ? " and runs off the screen (error 5)"
                                    : ", in columns 0..4 that the label wipe never clears"));
  }
}

// The colour indices of the glyphs' ink, one entry per inked pixel.
std::vector<uint8_t> glyphInk(const Bytes& sheet) {
  std::vector<uint8_t> ink;
  for (const FontBand& band : {kUpperBand, kLowerBand})
    for (int y = band.captureTop; y <= band.captureBottom; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (pixelOf(sheet, x, y) != 0) ink.push_back(pixelOf(sheet, x, y));
  return ink;
}

// Mean brightness of the ink against the background, with every index XORed by flip (the
// main menu flips bit 1 of its label and scroller text).
double contrast(const std::vector<uint8_t>& ink, const Palette& palette, uint8_t flip) {
  // No ink gives a contrast of 0, which checkContrast reports as unreadable.
  if (ink.empty()) return 0;
  double sum = 0;
  for (uint8_t c : ink) sum += luminance(palette[c ^ flip]);
  // Background pixels are index 0, and 0 XOR flip is flip, so that is the entry to compare with.
  // With flip 2, ink of index 1 shows as entry 3 on a background of entry 2. The absolute value
  // accepts light text on dark and dark on light alike.
  return std::abs(sum / static_cast<double>(ink.size()) - luminance(palette[flip]));
}

void checkContrast(Findings& findings, const std::vector<uint8_t>& ink, const Palette& palette,
                   const std::string& file, const std::string& shownAs, uint8_t flip) {
  // The number in the message is cut to a whole one: 11.9 is noted as 11, so a reported value
  // stays below the limit it is compared with.
  const double value = contrast(ink, palette, flip);
  if (value < kReadableContrast)
    findings.problem(file, "the font's colours " + shownAs + " differ from their background by " +
                               std::to_string(static_cast<int>(value)) +
                               " of 63 in brightness; text "
                               "needs about " +
                               std::to_string(static_cast<int>(kReadableContrast)) +
                               " to be readable");
}

// The areas the menu draws over must be plain colour 0, the colour of the wipe boxes and
// of the glyph backgrounds, or the texts sit in black boxes on the picture.
void checkPlainArea(Findings& findings, const Bytes& title, int x1, int y1, int x2, int y2,
                    const std::string& name) {
  // Both corners belong to the area. However many pixels are wrong, one problem is noted, with the
  // count and the first pixel in reading order.
  int count = 0, firstX = 0, firstY = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (pixelOf(title, x, y) != 0 && count++ == 0) firstX = x, firstY = y;
  if (count > 0)
    findings.problem(kTitlePicture,
                     "the " + name + " " + at(x1, y1) + "-" + at(x2, y2) + " has " +
                         std::to_string(count) + " pixels other than colour 0, the first at " +
                         at(firstX, firstY) + "; the texts drawn there have colour-0 backgrounds");
}

}  // namespace

// The title's areas, the font sheet and the palette are checked apart as far as possible: a title
// picture that cannot be loaded does not stop the font checks, and a bad palette only leaves out
// the contrasts that need it.
void checkTitleAndFont(Findings& findings) {
  const auto titlePalette = checkedPalette(findings, kTitlePalette);
  const auto title = checkedPicture(findings, kTitlePicture);
  if (title) {
    checkPlainArea(findings, *title, kLabelWipeLeft, kLabelTop, kScreenWidth - 1, kLabelBottom,
                   "menu label band");
    checkPlainArea(findings, *title, kScrollEntryX, kScrollTop, kScreenWidth - 1, kScrollBottom,
                   "scroller's entry");
  }
  auto sheet = checkedPicture(findings, kFontSheet);
  if (!sheet) return;
  // The ink has to be collected before the two cuts, which clear the glyphs from the sheet.
  const std::vector<uint8_t> ink = glyphInk(*sheet);
  std::vector<int> widths = cutBand(findings, *sheet, {kUpperBand, "upper"});
  const std::vector<int> lower = cutBand(findings, *sheet, {kLowerBand, "lower"});
  // If either band failed, the joined list would have gaps or end too early, so the text widths
  // are not worked out at all. The contrast checks need only the ink and still run.
  if (!widths.empty() && !lower.empty()) {
    widths.insert(widths.end(), lower.begin(), lower.end());
    checkScreenTexts(findings, widths);
  }
  // The standard palette is fixed, so poor contrast here is put down to the font sheet; below, it
  // is put down to the title palette file.
  checkContrast(findings, ink, defaultVgaPalette(), kFontSheet,
                "in the standard palette (name entry)", 0);
  if (titlePalette) {
    checkContrast(findings, ink, *titlePalette, kTitlePalette, "in this palette (menu label)", 0);
    checkContrast(findings, ink, *titlePalette, kTitlePalette,
                  "in this palette, flipped by the marker column (menu label and scroller)",
                  kMarkerColour);
  }
}

void checkOptionsScreens(Findings& findings) {
  if (const auto menu = checkedPicture(findings, kOptionsPicture)) {
    bool cursorInk = false, trail = false;
    for (int y = kCursorTop; y <= kCursorBottom; ++y)
      for (int x = kCursorLeft; x <= kCursorRight; ++x) {
        // Ink in the top or bottom row sets both flags, so a cursor drawn only there is noted for
        // its trail and not as missing.
        cursorInk = cursorInk || pixelOf(*menu, x, y) != 0;
        trail = trail || ((y == kCursorTop || y == kCursorBottom) && pixelOf(*menu, x, y) != 0);
      }
    const std::string cursor =
        "the cursor " + at(kCursorLeft, kCursorTop) + "-" + at(kCursorRight, kCursorBottom);
    if (!cursorInk) findings.problem(kOptionsPicture, cursor + " is all colour 0: no cursor shows");
    if (trail)
      findings.problem(kOptionsPicture,
                       cursor +
                           " has ink in its top or bottom row; it moves one "
                           "row a frame, and those rows must wipe the row it leaves");
    // The pieces are one pixel wide, and the picture holds the filled one at row 0's slider and
    // the empty one at row 1's. One differing pixel is enough to pass.
    bool piecesDiffer = false;
    for (int i = 0; i < kSliderHeight; ++i)
      piecesDiffer = piecesDiffer || pixelOf(*menu, kSliderLeft, sliderTop(0) + i) !=
                                         pixelOf(*menu, kSliderLeft, sliderTop(1) + i);
    if (!piecesDiffer)
      findings.problem(kOptionsPicture,
                       "the filled slider piece " + at(kSliderLeft, sliderTop(0)) + "-" +
                           at(kSliderLeft, sliderTop(0) + kSliderHeight - 1) +
                           " and the empty one " + at(kSliderLeft, sliderTop(1)) + "-" +
                           at(kSliderLeft, sliderTop(1) + kSliderHeight - 1) +
                           " are the same: the sliders would show no position");
    // The screen shows the picture in the standard palette with colour 0 made dark blue.
    Palette shown = defaultVgaPalette();
    // This must come before the contrast is measured, because with flip 0 contrast() takes entry 0
    // as the background.
    shown[0] = kOptionsBackground;
    std::vector<uint8_t> labelInk;
    for (int row = 0; row < kOptionRows; ++row) {
      const int option = kRowOption[static_cast<size_t>(row)];
      // A 0 in the table marks a row without an option, which needs no label.
      if (option == 0) continue;
      bool label = false;
      // The label is looked for from four rows above the slider piece to one row below it: a piece
      // 10 high at y 50 gives rows 46 to 60. The ink of all rows goes into one list, so the labels
      // are judged by a common mean.
      for (int y = sliderTop(row) - 4; y <= sliderTop(row) + kSliderHeight; ++y)
        for (int x = 0; x < kSliderLeft - 2; ++x)
          if (pixelOf(*menu, x, y) != 0) label = true, labelInk.push_back(pixelOf(*menu, x, y));
      if (!label)
        findings.problem(kOptionsPicture, "row " + std::to_string(row) + " (option" +
                                              std::to_string(option) + ", slider at y " +
                                              std::to_string(sliderTop(row)) +
                                              ") has no label left of its slider");
    }
    // Without any label ink the contrast would be 0 and add a misleading problem to the missing
    // labels already noted.
    if (!labelInk.empty() && contrast(labelInk, shown, 0) < kReadableContrast)
      findings.problem(kOptionsPicture,
                       "the option labels differ from the dark blue background by only " +
                           std::to_string(static_cast<int>(contrast(labelInk, shown, 0))) +
                           " of 63 in brightness: hard to read");
  }
  // The pixels are not needed; the call is made for the problems it notes when the picture is
  // missing, broken or short.
  checkedPicture(findings, kRecordingPicture);
}

}  // namespace blimztool
