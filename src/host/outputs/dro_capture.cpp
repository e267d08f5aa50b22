// The DRO 2.0 writer. The codemap is the fixed one DOSBox writes: every register an OPL2 has,
// in a set order. Writes to the timer registers and to addresses the chip lacks are left out:
// they make no sound, and a reader could not map them.
#include "host/outputs/dro_capture.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/little_endian.h"
#include "host/outputs/synced_close.h"

namespace host {
namespace {

constexpr uint8_t kShortDelayCode = 0x7A;  // wait value + 1 ms
constexpr uint8_t kLongDelayCode = 0x7B;   // wait (value + 1) * 256 ms
constexpr int kHeaderBytes = 0x1A;

// Operator register offsets of the nine channels' eighteen operators.
constexpr std::array<uint8_t, 18> kOperatorOffsets = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                      0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                                      0x10, 0x11, 0x12, 0x13, 0x14, 0x15};

const std::vector<uint8_t>& codemap() {
  static const std::vector<uint8_t> kCodemap = [] {
    std::vector<uint8_t> m = {0x01, 0x04, 0x05, 0x08, 0xBD};
    for (uint8_t base : {0x20, 0x40, 0x60, 0x80, 0xE0})
      for (uint8_t op : kOperatorOffsets) m.push_back(static_cast<uint8_t>(base + op));
    for (uint8_t base : {0xA0, 0xB0, 0xC0})
      for (uint8_t channel = 0; channel < 9; ++channel)
        m.push_back(static_cast<uint8_t>(base + channel));
    return m;
  }();
  return kCodemap;
}

// The code of each register; 0xFF: not recorded.
const std::array<uint8_t, 256>& codeOfRegister() {
  static const std::array<uint8_t, 256> kCodes = [] {
    std::array<uint8_t, 256> c;
    c.fill(0xFF);
    for (size_t i = 0; i < codemap().size(); ++i) c[codemap()[i]] = static_cast<uint8_t>(i);
    // The map's 0x04 and 0x05 stand for an OPL3's; on an OPL2 they are a timer and nothing.
    for (uint8_t unused : {0x02, 0x03, 0x04, 0x05}) c[unused] = 0xFF;
    return c;
  }();
  return kCodes;
}

std::vector<uint8_t> header(uint32_t pairs, uint32_t lengthMs) {
  std::vector<uint8_t> h(kHeaderBytes);
  const char magic[] = "DBRAWOPL";
  for (int i = 0; i < 8; ++i) h[i] = static_cast<uint8_t>(magic[i]);
  putLittleEndian(&h[0x08], 2, 2);  // version 2.0
  putLittleEndian(&h[0x0A], 0, 2);
  putLittleEndian(&h[0x0C], pairs, 4);
  putLittleEndian(&h[0x10], lengthMs, 4);
  h[0x14] = 0;  // OPL2
  h[0x15] = 0;  // interleaved pairs
  h[0x16] = 0;  // not compressed
  h[0x17] = kShortDelayCode;
  h[0x18] = kLongDelayCode;
  h[0x19] = static_cast<uint8_t>(codemap().size());
  h.insert(h.end(), codemap().begin(), codemap().end());
  return h;
}

}  // namespace

DroCapture::~DroCapture() { finish(startUs_ + atMs_ * 1000); }

std::string DroCapture::open(const std::string& path, int64_t startUs) {
  startUs_ = startUs;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return "cannot write " + path;
  const auto h = header(0, 0);
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
  return {};
}

void DroCapture::put(uint8_t code, uint8_t value) {
  const uint8_t pair[2] = {code, value};
  if (std::fwrite(pair, 1, 2, file_) != 2) failed_ = true;
  ++pairs_;
}

// Delays count from the whole millisecond of the last write, so rounding never adds up.
void DroCapture::delayTo(int64_t nowUs) {
  int64_t wait = (nowUs - startUs_) / 1000 - atMs_;
  if (wait <= 0) return;
  atMs_ += wait;
  while (wait >= 256) {
    const int64_t blocks = std::min<int64_t>(wait / 256, 256);
    put(kLongDelayCode, static_cast<uint8_t>(blocks - 1));
    wait -= blocks * 256;
  }
  if (wait > 0) put(kShortDelayCode, static_cast<uint8_t>(wait - 1));
}

void DroCapture::registerWritten(int64_t nowUs, uint8_t reg, uint8_t value) {
  if (!file_) return;
  const uint8_t code = codeOfRegister()[reg];
  if (code == 0xFF) return;
  delayTo(nowUs);
  put(code, value);
}

bool DroCapture::finish(int64_t endUs) {
  if (!file_) return !failed_;
  delayTo(endUs);
  const auto h = header(pairs_, static_cast<uint32_t>(atMs_));
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size())
    failed_ = true;
  // A finished capture is kept: it reaches the disk before it is said to be written.
  if (!closeSynced(file_)) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace host
