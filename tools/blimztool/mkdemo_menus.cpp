// The two pictures shown in the standard palette: the options screen graphics\menu.bin
// (labels, slider tracks, the slider pieces and the cursor the screen cuts out of it) and
// the recording-options picture graphics\recmenu.bin.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "blimztool/mkdemo.h"
#include "blimztool/option_names.h"
#include "blimztool/text_renderer.h"
#include "platform/video.h"

namespace blimztool {

namespace {

// Standard palette entries used here.
constexpr uint8_t kBackground = 0;  // shown as dark blue on the options screen
constexpr uint8_t kBlue = 1, kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightCyan = 11;
constexpr uint8_t kWhite = 15, kYellow = 14, kPaleYellow = 44, kAmber = 43, kOrange = 42;
constexpr uint8_t kGreenTop = 10, kGreen = 48, kGreenDark = 2;
constexpr uint8_t kGreyDim = 18, kGreyMid = 20, kGreyLight = 24;
constexpr uint8_t kDarkBlue = 104, kNightBlue = 176;

const std::vector<uint8_t> kTitleRamp{kWhite, kYellow, kPaleYellow, kAmber, kOrange};

// Sets a line of text whose capital letters are capHeight rows tall, with its colour
// taken from a top-to-bottom ramp.
void drawLabel(Canvas& c, int x, int baseline, int capHeight, const std::string& text,
               const std::vector<uint8_t>& ramp, FontFace face = FontFace::SansBold) {
  const TextRenderer font(face, TextRenderer::emForCapHeight(face, capHeight));
  drawText(c, font, x, baseline, text, [&](int, int y) {
    const int step = (y - (baseline - capHeight)) * static_cast<int>(ramp.size()) / (capHeight + 1);
    return ramp[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(ramp.size()) - 1))];
  });
}

int labelWidth(int capHeight, const std::string& text, FontFace face = FontFace::SansBold) {
  const TextRenderer font(face, TextRenderer::emForCapHeight(face, capHeight));
  return font.textWidth(text);
}

// --- Options screen -------------------------------------------------------------------

constexpr int kLabelLeft = 10;
constexpr int kLabelCap = 7;
// One slider column, top row first: a lit green bar and a dark groove.
constexpr std::array<uint8_t, kSliderHeight> kFilledColumn{kGreenTop, kGreen, kGreen, kGreenDark,
                                                           kGreenDark};
constexpr std::array<uint8_t, kSliderHeight> kEmptyColumn{kGreyMid, kGreyDim, kGreyDim, kGreyDim,
                                                          kGreyMid};

void drawTrack(Canvas& c, int row, bool filled) {
  const int top = sliderTop(row);
  c.frameRect(kSliderLeft - 1, top - 1, kSliderRight + 1, top + kSliderHeight, kDarkGrey);
  for (int x = kSliderLeft; x <= kSliderRight; ++x)
    for (int i = 0; i < kSliderHeight; ++i)
      c.set(x, top + i, (filled && x < kSliderRight ? kFilledColumn : kEmptyColumn)[i]);
}

void drawLeader(Canvas& c, int fromX, int row) {
  const int y = sliderTop(row) + kSliderHeight - 1;
  for (int x = fromX + 3; x < kSliderLeft - 4; x += 3) c.set(x, y, kDarkGrey);
}

// An arrow pointing left at the slider, on the screen's background colour. The top and
// bottom rows stay background, since the block is moved one row a frame and each copy
// must cover the row its predecessor left behind.
Canvas cursorPicture() {
  const int width = kCursorRight - kCursorLeft + 1, height = kCursorBottom - kCursorTop + 1;
  Canvas cursor(width, height, kBackground);
  const int centre = sliderTop(0) + kSliderHeight / 2 - kCursorTop;  // level with the slider
  auto inArrow = [&](int x, int y) {
    const int dy = std::abs(y - centre);
    if (x >= 2 && x <= 12) return dy <= (x - 2) / 2 && dy <= 5;
    return x > 12 && x <= 24 && dy <= 2;
  };
  for (int y = 1; y < height - 1; ++y)
    for (int x = 0; x < width; ++x) {
      if (inArrow(x, y)) {
        cursor.set(x, y, y < centre ? kYellow : y == centre ? kPaleYellow : kAmber);
        continue;
      }
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = edge || inArrow(x + dx, y + dy);
      if (edge) cursor.set(x, y, kBrown);
    }
  return cursor;
}

// The VGA's own 8x8 character shapes, spaced by their ink: at 320x200 a line only 6 to 7
// pixels high reads only in a pixel font, where a smoothed one blurs "/" and ":" into dots.
constexpr int kPixelFontRows = 8, kPixelGap = 1, kPixelBlankAdvance = 4;

// The columns of a ROM character that hold ink (bit 7 is the left column): first, last.
std::pair<int, int> inkColumns(uint8_t character) {
  int first = 8, last = -1;
  for (int row = 0; row < kPixelFontRows; ++row)
    for (int column = 0; column < 8; ++column)
      if (platform::kRomFont8x8[character][row] & (0x80 >> column)) {
        first = std::min(first, column);
        last = std::max(last, column);
      }
  return {first, last};
}

int pixelTextWidth(const std::string& text) {
  int width = 0;
  for (const char ch : text) {
    const auto [first, last] = inkColumns(static_cast<uint8_t>(ch));
    width += last < first ? kPixelBlankAdvance : last - first + 1 + kPixelGap;
  }
  return width - kPixelGap;
}

void drawPixelText(Canvas& c, int x, int top, const std::string& text, uint8_t colour) {
  for (const char ch : text) {
    const auto character = static_cast<uint8_t>(ch);
    const auto [first, last] = inkColumns(character);
    if (last < first) {
      x += kPixelBlankAdvance;
      continue;
    }
    for (int row = 0; row < kPixelFontRows; ++row)
      for (int column = first; column <= last; ++column)
        if (platform::kRomFont8x8[character][row] & (0x80 >> column))
          c.set(x + column - first, top + row, colour);
    x += last - first + 1 + kPixelGap;
  }
}

Canvas optionsScreen() {
  Canvas c(kScreenWidth, kScreenHeight, kBackground);
  drawLabel(c, kLabelLeft, 17, 13, "GAME OPTIONS", kTitleRamp);
  c.hline(kLabelLeft, kSliderRight + 1, 21, kBlue);
  for (int row = 0; row < kOptionRows; ++row) {
    const int option = kRowOption[static_cast<size_t>(row)];
    if (option == 0) continue;
    const std::string label(kOptionMeanings[static_cast<size_t>(option - 1)].label);
    const int baseline = sliderTop(row) + kSliderHeight;
    drawLabel(c, kLabelLeft, baseline, kLabelCap, label, {kWhite, kLightGrey}, FontFace::Sans);
    drawLeader(c, kLabelLeft + labelWidth(kLabelCap, label, FontFace::Sans), row);
    // The screen cuts its filled piece out of the first track and its empty piece out
    // of the second; it redraws every track itself.
    drawTrack(c, row, row == 0);
  }
  drawLabel(c, kLabelLeft, sliderTop(5) + 1, 9, "IN FLIGHT", {kLightCyan, kLightCyan, kBlue});
  // The help line, on the free row above the last slider, clear of the cursor's column.
  const std::string help = "UP/DOWN: PICK  LEFT/RIGHT: SET  ESC: BACK";
  if (kLabelLeft + pixelTextWidth(help) >= kCursorLeft)
    throw std::logic_error("the options screen's help line runs into the cursor's column");
  drawPixelText(c, kLabelLeft, sliderTop(15) - 4, help, kLightGrey);
  c.blit(cursorPicture(), kCursorLeft, kCursorTop);
  return c;
}

// --- Recording options ----------------------------------------------------------------

void drawReel(Canvas& c, double cx, double cy, double radius, double turn) {
  c.fillDisc(cx, cy, radius, [](int, int, double nx, double ny) {
    const double r = std::sqrt(nx * nx + ny * ny);
    return r > 0.93 ? kGreyLight : r > 0.45 ? kBrown : r > 0.2 ? kGreyMid : kWhite;
  });
  for (int spoke = 0; spoke < 3; ++spoke) {
    const double a = turn + spoke * 2 * std::numbers::pi / 3;
    const double dx = std::cos(a), dy = std::sin(a) * kPixelAspect;
    c.line(static_cast<int>(std::lround(cx + 3 * dx)), static_cast<int>(std::lround(cy + 3 * dy)),
           static_cast<int>(std::lround(cx + radius * 0.43 * dx)),
           static_cast<int>(std::lround(cy + radius * 0.43 * dy)), kLightGrey);
  }
}

Canvas recordingScreen() {
  Canvas c(kScreenWidth, kScreenHeight, kBackground);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (ditherAbove(x, y, y / 400.0)) c.set(x, y, kNightBlue);
  const std::string title = "RECORDING OPTIONS";
  drawLabel(c, (kScreenWidth - labelWidth(14, title)) / 2, 24, 14, title, kTitleRamp);
  c.hline(20, kScreenWidth - 21, 30, kBlue);
  // A tape recorder: two reels, the tape between them and the head.
  c.fillRect(70, 40, 249, 112, kDarkBlue);
  c.frameRect(70, 40, 249, 112, kGreyLight);
  drawReel(c, 115, 72, 30, 0.3);
  drawReel(c, 205, 72, 30, 1.1);
  // The tape leaves the underside of each reel and runs to the head.
  c.line(100, 94, 154, 104, kBrown);
  c.line(220, 94, 166, 104, kBrown);
  c.fillRect(154, 103, 166, 108, kGreyLight);
  c.fillDisc(238, 48, 3, [](int, int, double, double) { return uint8_t{40}; });  // red lamp
  const std::array<std::string, 4> lines{
      "Every race is recorded as you fly it.", "Replays wait for you in the race office,",
      "where you can watch, keep or throw them away.", "Back to the menu in a moment..."};
  for (size_t i = 0; i < lines.size(); ++i) {
    const int cap = 7;
    const int width = labelWidth(cap, lines[i], FontFace::Sans);
    drawLabel(c, (kScreenWidth - width) / 2, 134 + 14 * static_cast<int>(i), cap, lines[i],
              i + 1 == lines.size() ? std::vector<uint8_t>{kLightCyan}
                                    : std::vector<uint8_t>{kWhite, kLightGrey},
              FontFace::Sans);
  }
  return c;
}

}  // namespace

void writeOptionsScreen(const std::filesystem::path& dir) {
  writeGameFile(dir, kOptionsPicture, pictureFile(optionsScreen()));
}

void writeRecordingScreen(const std::filesystem::path& dir) {
  writeGameFile(dir, kRecordingPicture, pictureFile(recordingScreen()));
}

}  // namespace blimztool
