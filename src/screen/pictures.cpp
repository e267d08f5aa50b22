// Pictures and image blocks on VideoMemory.
#include "screen/pictures.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/little_endian.h"
#include "platform/platform.h"

namespace {

// Loads picture files and copies, draws and reads pixels on the 320x200 screen through
// videoMemory(), which bounds-checks and charges each access. readImageData serves both loaders.
// captureBlock stores a block as a width word, a height word and packed rows, and drawBlock reads
// that same layout, so the two must change together. The drawing calls demand the 320x200 mode;
// loadPicture writes without testing it.
constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;
// An ImageBlock's first header word is its width in bits, eight a pixel.
constexpr int kBitsPerPixel = 8;

bool onScreen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

uint32_t offsetOf(int x, int y) { return static_cast<uint32_t>(y * kWidth + x); }

uint16_t wordAt(ByteBuffer buffer, size_t byte) {
  if (byte + 1 >= buffer.size()) raiseError(kSubscriptOutOfRange);
  return static_cast<uint16_t>(littleEndianAt(&buffer[byte], 2));
}

// Makes no bounds check of its own: captureBlock must have proved that the whole block fits before
// it stores the header.
void putWord(ByteBuffer buffer, size_t byte, uint16_t value) {
  putLittleEndian(&buffer[byte], value, 2);
}

void requireGraphics() {
  if (videoMode() != platform::ScreenMode::Graphics320x200) raiseError(kIllegalFunctionCall);
}

// Reads the file's data into `destination`; returns how many bytes came and how many the
// header promised.
std::pair<int32_t, int32_t> readImageData(const std::string& name, ByteBuffer destination) {
  const int16_t file = openTextRead(name);
  uint8_t header[kImageFileHeaderBytes];
  if (readFileBytes(file, header, kImageFileHeaderBytes) < kImageFileHeaderBytes) {
    // Closed before the error is raised, because raiseError does not come back here.
    closeFile(file);
    raiseError(kBadFileMode);
  }
  // The length is the low byte, then the high byte: 0x40 and 0x1F give 0x1F40 = 8000. It cannot
  // exceed 65535, so the 65536-byte buffer of loadPicture is large enough for any header.
  const int32_t dataLength = header[5] | (header[6] << 8);
  // Data longer than its destination would overrun the owner's memory: such a file is refused
  // as a bad file before anything is read into the destination.
  if (static_cast<size_t>(dataLength) > destination.size()) {
    closeFile(file);
    raiseError(kBadFileMode);
  }
  const int32_t got = readFileBytes(file, destination.data(), dataLength);
  closeFile(file);
  return {got, dataLength};
}

}  // namespace

void loadImageFile(const std::string& name, ByteBuffer destination) {
  const auto [got, dataLength] = readImageData(name, destination);
  // The bytes that did arrive are already in the destination when a short file is refused.
  if (got < dataLength) raiseError(kBadFileMode);
}

void loadPicture(const std::string& name) {
  std::vector<uint8_t> picture(platform::kVideoMemoryBytes);
  const auto [got, dataLength] = readImageData(name, ByteBuffer(picture.data(), picture.size()));
  // Copied before the length test, so a short picture still shows the part that was read.
  videoMemory().copyIn(0, picture.data(), static_cast<uint32_t>(got));
  if (got < dataLength) raiseError(kBadFileMode);
}

void captureBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ByteBuffer buffer,
                  int32_t startWord) {
  requireGraphics();
  // Corners off the screen would read outside VideoMemory's picture.
  if (!onScreen(x1, y1) || !onScreen(x2, y2)) raiseError(kIllegalFunctionCall);
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  // Both corners belong to the block, hence the + 1: 293..319 by 24..39 is 27 by 16 pixels, which
  // takes 4 + 27 * 16 = 436 bytes and stores 216 as its width word.
  const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
  const int64_t start = int64_t{startWord} * 2;
  if (startWord < 0 || start > static_cast<int64_t>(buffer.size()))
    raiseError(kSubscriptOutOfRange);
  if (static_cast<int64_t>(buffer.size()) - start < kBlockHeaderBytes + int64_t{w} * h)
    raiseError(kIllegalFunctionCall);
  const uint16_t widthBits = static_cast<uint16_t>(w * kBitsPerPixel),
                 blockHeight = static_cast<uint16_t>(h);
  putWord(buffer, static_cast<size_t>(start), widthBits);
  putWord(buffer, static_cast<size_t>(start) + 2, blockHeight);
  videoMemory().copyOut(offsetOf(left, top),
                        &buffer[static_cast<size_t>(start) + kBlockHeaderBytes], w, h);
}

void drawBlock(int16_t x, int16_t y, ByteBuffer buffer, int32_t startWord, DrawAction action) {
  requireGraphics();
  if (startWord < 0) raiseError(kSubscriptOutOfRange);
  const size_t start = static_cast<size_t>(startWord) * 2;
  const uint16_t widthBits = wordAt(buffer, start), blockHeight = wordAt(buffer, start + 2);
  // A header of zeros, as in a buffer never filled, gives a 0 by 0 block and is refused below
  // before anything is drawn.
  const int w = widthBits / kBitsPerPixel, h = blockHeight;
  // The far corner is the test; a near corner left of or above the screen is refused the
  // same way rather than drawn outside VideoMemory.
  if (w == 0 || h == 0 || x + w - 1 >= kWidth || y + h - 1 >= kHeight || x < 0 || y < 0)
    raiseError(kIllegalFunctionCall);
  if (start + kBlockHeaderBytes + static_cast<size_t>(w) * h > buffer.size())
    raiseError(kSubscriptOutOfRange);
  const uint8_t* in = &buffer[start + kBlockHeaderBytes];
  if (action == DrawAction::Copy) {
    videoMemory().copyIn(offsetOf(x, y), in, w, h);
  } else {
    videoMemory().exclusiveOr(offsetOf(x, y), in, w, h);
  }
}

void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  requireGraphics();
  int x = x1, y = y1;
  // Bresenham's line: dy is kept negative, and error tells which axis is due a step. Both tests
  // use the same e2, so one pass may step diagonally. From (0,0) to (2,1), error starts at 1 and
  // the points are (0,0), (1,1), (2,1).
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    // Points off the screen are skipped, not refused, so a line may start or end outside it.
    if (onScreen(x, y)) videoMemory().fill(offsetOf(x, y), static_cast<uint8_t>(colour), 1);
    // Tested after the point is drawn, so the end point is included and a line of zero length
    // still gives one pixel.
    if (x == x2 && y == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) error += dy, x += sx;
    if (e2 <= dx) error += dx, y += sy;
  }
}

void drawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  drawLine(x1, y1, x2, y1, colour);
  drawLine(x1, y2, x2, y2, colour);
  drawLine(x1, y1, x1, y2, colour);
  drawLine(x2, y1, x2, y2, colour);
}

void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  requireGraphics();
  // The box is cut to the screen: columns 316..324 become 316..319, four wide. A box wholly
  // outside ends with left > right or top > bottom and draws nothing.
  const int left = std::max(0, int{std::min(x1, x2)}),
            right = std::min(kWidth - 1, int{std::max(x1, x2)});
  const int top = std::max(0, int{std::min(y1, y2)}),
            bottom = std::min(kHeight - 1, int{std::max(y1, y2)});
  if (left > right || top > bottom) return;
  videoMemory().fill(offsetOf(left, top), static_cast<uint8_t>(colour), right - left + 1,
                     bottom - top + 1);
}

int16_t readPixel(int16_t x, int16_t y) {
  requireGraphics();
  // No colour is negative, so -1 cannot be mistaken for a pixel; a caller testing for nonzero
  // takes it as ink.
  if (!onScreen(x, y)) return -1;
  uint8_t value = 0;
  videoMemory().copyOut(offsetOf(x, y), &value, 1);
  return value;
}
