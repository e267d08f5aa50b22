// Builders and readers of the shared formats, and the standard VGA palette.
#include "blimztool/game_formats.h"

#include <algorithm>
#include <cstdio>

#include "platform/video.h"

namespace blimztool {

// The palette the front end's VGA sets at a mode change, so the tools show what it shows.
Palette defaultVgaPalette() {
  Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    // The platform:: qualifier matters: the bare name would call this function again.
    const platform::Rgb& c = platform::defaultVgaPalette()[i];
    palette[i] = {c[0], c[1], c[2]};
  }
  return palette;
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

// The weights add up to 1, so DAC values of 0..63 give a result in the same range; full green
// alone gives about 37.
double luminance(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Bytes imageFileBytes(uint16_t segment, const Bytes& data) {
  Bytes out{kImageFileMarker};
  appendLe16(out, segment);
  appendLe16(out, 0);
  // The length field has 16 bits, so data must not exceed 65535 bytes; a 320 x 200 picture takes
  // 64000.
  appendLe16(out, static_cast<uint16_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes imageBlockBytes(int width, int height, const std::vector<uint8_t>& pixels) {
  Bytes out;
  // The width is stored in bits, 8 to a pixel: 160 pixels become 1280, and 8191 is the widest the
  // field can hold.
  appendLe16(out, static_cast<uint16_t>(width * 8));
  appendLe16(out, static_cast<uint16_t>(height));
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::optional<ImageFileView> parseImageFile(const Bytes& file) {
  if (file.size() < kImageFileHeaderBytes) return std::nullopt;
  ImageFileView view;
  view.dataLength = readLe16(file, 5);
  // The header test above keeps the subtraction from wrapping. A file of 1007 bytes that promises
  // 2000 yields 1000 and is marked incomplete; bytes past the promised length are dropped.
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
  // Pads to at least three digits, so frame 7 gives intro007.zfr.
  std::snprintf(digits, sizeof digits, "%03d", frame);
  return std::string("intro\\intro") + digits + ".zfr";
}

const std::vector<SampleUse>& sampleUses() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // sampleRateHz turns the 211 here into 1000000 / 45 = 22222 Hz.
  static const std::vector<SampleUse> kUses{{"sound\\rev.snd", 110},
                                            {"sound\\blimztob.snd", 211},
                                            {"sound\\ohno.snd", 150},
                                            {"sound\\buy.snd", 100},
                                            {"sound\\click.snd", 100}};
  return kUses;
}

const std::vector<SongUse>& songUses() {
  static const std::vector<SongUse> kUses{{"sound\\intro.ztk", "intro"},
                                          {"sound\\pinapple.ztk", "main menu"},
                                          {"sound\\hbeat.ztk", "name entry"},
                                          {"sound\\opt-x.ztk", "game options"}};
  return kUses;
}

}  // namespace blimztool
