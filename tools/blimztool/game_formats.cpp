// Builders and readers of the shared formats, and the standard VGA palette.
#include "blimztool/game_formats.h"

#include <algorithm>
#include <cstdio>

namespace blimztool {

namespace {

// One run of 24 hues at the given five levels (min .. max), as the video BIOS lays them out.
void appendHueRun(Palette& palette, int& index, const std::array<uint8_t, 5>& level) {
  const uint8_t lo = level[0], hi = level[4];
  for (int i = 0; i < 4; ++i) palette[index++] = {level[i], lo, hi};          // blue → magenta
  for (int i = 4; i > 0; --i) palette[index++] = {hi, lo, level[i]};          // magenta → red
  for (int i = 0; i < 4; ++i) palette[index++] = {hi, level[i], lo};          // red → yellow
  for (int i = 4; i > 0; --i) palette[index++] = {level[i], hi, lo};          // yellow → green
  for (int i = 0; i < 4; ++i) palette[index++] = {lo, hi, level[i]};          // green → cyan
  for (int i = 4; i > 0; --i) palette[index++] = {lo, level[i], hi};          // cyan → blue
}

}  // namespace

Palette defaultVgaPalette() {
  Palette palette{};
  const std::array<Rgb, 16> text{{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                  {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                  {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  for (int i = 0; i < 16; ++i) palette[i] = text[i];
  const std::array<uint8_t, 16> grey{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) palette[16 + i] = {grey[i], grey[i], grey[i]};
  const std::array<std::array<uint8_t, 5>, 9> runs{{{0, 16, 31, 47, 63},
                                                    {31, 39, 47, 55, 63},
                                                    {45, 49, 54, 58, 63},
                                                    {0, 7, 14, 21, 28},
                                                    {14, 17, 21, 24, 28},
                                                    {20, 22, 24, 26, 28},
                                                    {0, 4, 8, 12, 16},
                                                    {8, 10, 12, 14, 16},
                                                    {11, 12, 13, 15, 16}}};
  int index = 32;
  for (const auto& run : runs) appendHueRun(palette, index, run);
  return palette;  // 248..255 stay black
}

Bytes paletteFileBytes(const Palette& palette) {
  Bytes out;
  for (const Rgb& c : palette) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

double luminance(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Bytes imageFileBytes(uint16_t segment, const Bytes& data) {
  Bytes out{kImageFileMarker};
  appendLe16(out, segment);
  appendLe16(out, 0);
  appendLe16(out, static_cast<uint16_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes imageBlockBytes(int width, int height, const std::vector<uint8_t>& pixels) {
  Bytes out;
  appendLe16(out, static_cast<uint16_t>(width * 8));
  appendLe16(out, static_cast<uint16_t>(height));
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::optional<ImageFileView> parseImageFile(const Bytes& file) {
  if (file.size() < kImageFileHeaderBytes) return std::nullopt;
  ImageFileView view;
  view.dataLength = readLe16(file, 5);
  const size_t present = std::min<size_t>(view.dataLength, file.size() - kImageFileHeaderBytes);
  view.data.assign(file.begin() + kImageFileHeaderBytes,
                   file.begin() + static_cast<std::ptrdiff_t>(kImageFileHeaderBytes + present));
  view.complete = present == view.dataLength;
  return view;
}

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string introFrameName(int frame) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", frame);
  return std::string("intro\\intro") + digits + ".zfr";
}

const std::vector<SampleUse>& sampleUses() {
  static const std::vector<SampleUse> uses{{"sound\\rev.snd", 110},
                                           {"sound\\blimztob.snd", 211},
                                           {"sound\\ohno.snd", 150},
                                           {"sound\\buy.snd", 100},
                                           {"sound\\click.snd", 100}};
  return uses;
}

const std::vector<SongUse>& songUses() {
  static const std::vector<SongUse> uses{{"sound\\intro.ztk", "intro"},
                                         {"sound\\pinapple.ztk", "main menu"},
                                         {"sound\\hbeat.ztk", "name entry"},
                                         {"sound\\opt-x.ztk", "game options"}};
  return uses;
}

}  // namespace blimztool
