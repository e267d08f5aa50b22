// Checks of the intro: its palette and the numbered frame files, which the intro counts by
// loading one after the other until a load fails.
#include <cmath>

#include "blimztool/check.h"

namespace blimztool {

namespace {

// Tests the intro's palette for captions that stand out from their background, then checks the
// numbered frame files in turn. checkIntro drives the run: it asks Findings for frame 1, 2, 3 and
// so on until a file is absent, and hands the bytes of each one found to checkFrame. A frame with
// a problem still counts as found, so the frames after it are checked too. Once the count is
// known, checkIntro looks a little way past the gap for frames that the intro would never reach.
constexpr double kReadableCaption = 20.0;  // brightness difference (of 63) against colour 0
// The last column and row inside the frame box: a block drawn at (79, 49) may be 160 x 100, as 79
// + 160 - 1 = 238 and 49 + 100 - 1 = 148.
constexpr int kFrameBoxInsideRight = 238, kFrameBoxInsideBottom = 148;
constexpr int kFramesLookedFor = 2000;  // beyond this a gap is not searched for

// Notes at most one problem for a file. The tests are ordered so that later ones can rely on what
// earlier ones established.
void checkFrame(Findings& findings, const std::string& name, const Bytes& bytes) {
  const auto image = parseImageFile(bytes);
  if (!image) {
    findings.problem(name,
                     "shorter than the 7-byte image file header (error 54 ends the count here)");
    return;
  }
  // Tested before completeness, so an oversized length in the header is named as such even when
  // the file is also cut short.
  if (image->dataLength > kFrameBufferBytes) {
    findings.problem(name, "holds " + std::to_string(image->dataLength) +
                               " data bytes, more than the 16020-byte frame buffer");
    return;
  }
  if (!image->complete) {
    findings.problem(name, "the header promises " + std::to_string(image->dataLength) +
                               " data bytes, the file holds " + std::to_string(image->data.size()) +
                               " (error 54 ends the count here)");
    return;
  }
  // The two 16-bit reads below take data bytes 0 to 3, so a shorter block has to stop here.
  if (image->dataLength < kImageBlockHeaderBytes) {
    findings.problem(name, "holds no image block (fewer than its 4 header bytes)");
    return;
  }
  // The width is stored as a number of bits at eight per pixel: a stored 1280 means 160 pixels. A
  // stored value below 8 gives width 0 and is reported as an empty block.
  const int width = readLe16(image->data, 0) / 8, height = readLe16(image->data, 2);
  // One byte per pixel after the block header: 160 x 100 needs 4 + 16000 = 16004 bytes.
  const size_t needed =
      kImageBlockHeaderBytes + static_cast<size_t>(width) * static_cast<size_t>(height);
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  // The screen test comes before the box test because a block that leaves the screen also leaves
  // the box, and the error is the graver news.
  if (width == 0 || height == 0)
    findings.problem(name,
                     "its block is " + size + " pixels: an empty block fails to draw (error 5)");
  else if (needed > image->dataLength)
    findings.problem(name, "its block of " + size + " pixels needs " + std::to_string(needed) +
                               " data bytes, the file holds " + std::to_string(image->dataLength));
  else if (kFrameX + width - 1 >= kScreenWidth || kFrameY + height - 1 >= kScreenHeight)
    findings.problem(
        name, "its block of " + size + " pixels drawn at (79, 49) ends off the screen (error 5)");
  else if (kFrameX + width - 1 > kFrameBoxInsideRight ||
           kFrameY + height - 1 > kFrameBoxInsideBottom)
    findings.problem(name, "its block of " + size +
                               " pixels is larger than the 160 x 100 inside of "
                               "the frame box and covers the box outline");
}

}  // namespace

void checkIntro(Findings& findings) {
  if (const auto palette = checkedPalette(findings, kIntroPalette)) {
    const double difference =
        std::abs(luminance((*palette)[kCaptionColour]) - luminance((*palette)[0]));
    if (difference < kReadableCaption)
      findings.problem(kIntroPalette,
                       "colour 23 (the captions and the frame box) differs from colour 0 "
                       "(their background) by only " +
                           std::to_string(static_cast<int>(difference)) +
                           " of 63 in brightness: the captions are hard to read");
  }
  int frames = 0;
  // The frames count doubles as the number of the last frame found, so the next name to try is
  // frames + 1.
  while (frames < kFramesLookedFor) {
    const std::string name = introFrameName(frames + 1);
    const auto bytes = findings.readIfPresent(name);
    if (!bytes) break;
    checkFrame(findings, name, *bytes);
    ++frames;
  }
  if (frames == 0)
    findings.problem(introFrameName(1),
                     "missing; with no frame at all the intro stops with error 11 "
                     "(division by zero)");
  // Starts one past the missing number: with frames 1 to 3 found and 4 absent, it tries 5 to 53.
  // One stranded frame is enough to show the gap, so the search ends at the first.
  for (int later = frames + 2; later <= frames + 50; ++later)
    if (findGameFile(findings.gameDir(), introFrameName(later))) {
      findings.problem(
          introFrameName(later),
          "is never shown: the intro stops counting at the missing " + introFrameName(frames + 1));
      break;
    }
}

}  // namespace blimztool
