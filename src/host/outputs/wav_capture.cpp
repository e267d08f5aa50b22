// The WAV file: a RIFF header whose two sizes are filled in when the capture ends.
#include "host/outputs/wav_capture.h"

#include <algorithm>
#include <array>

#include "common/little_endian.h"
#include "host/outputs/synced_close.h"

namespace host {
namespace {

constexpr int kBytesPerFrame = platform::kMixChannels * 2;
constexpr uint32_t kHeaderBytes = 44;

std::array<uint8_t, kHeaderBytes> header(uint32_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  auto text = [&](int at, const char* four) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(four[i]);
  };
  text(0, "RIFF");
  putLittleEndian(&h[4], 36 + dataBytes, 4);
  text(8, "WAVE");
  text(12, "fmt ");
  putLittleEndian(&h[16], 16, 4);  // the PCM format block's length
  putLittleEndian(&h[20], 1, 2);   // PCM
  putLittleEndian(&h[22], platform::kMixChannels, 2);
  putLittleEndian(&h[24], platform::kMixRateHz, 4);
  putLittleEndian(&h[28], platform::kMixRateHz * kBytesPerFrame, 4);
  putLittleEndian(&h[32], kBytesPerFrame, 2);
  putLittleEndian(&h[34], 16, 2);  // bits per sample
  text(36, "data");
  putLittleEndian(&h[40], dataBytes, 4);
  return h;
}

}  // namespace

WavCapture::~WavCapture() { finish(); }

std::string WavCapture::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return "cannot write " + path;
  const auto h = header(0);
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
  return {};
}

void WavCapture::takeFrames(const int16_t* frames, int count) {
  if (!file_ || count <= 0) return;
  // Little-endian samples, whatever the host's byte order.
  uint8_t bytes[4096];
  const int perChunk = static_cast<int>(sizeof bytes) / kBytesPerFrame;
  for (int done = 0; done < count; done += perChunk) {
    const int n = std::min(perChunk, count - done);
    for (int i = 0; i < n * platform::kMixChannels; ++i)
      putLittleEndian(&bytes[2 * i],
                      static_cast<uint16_t>(frames[done * platform::kMixChannels + i]), 2);
    if (std::fwrite(bytes, kBytesPerFrame, static_cast<size_t>(n), file_) != static_cast<size_t>(n))
      failed_ = true;
  }
  frames_ += count;
}

bool WavCapture::finish() {
  if (!file_) return !failed_;
  // A WAV file cannot say more than 4 GiB of data; longer captures keep the largest size.
  const int64_t dataBytes = std::min<int64_t>(frames_ * kBytesPerFrame, UINT32_MAX - kHeaderBytes);
  const auto h = header(static_cast<uint32_t>(dataBytes));
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size())
    failed_ = true;
  // A finished capture is kept: it reaches the disk before it is said to be written.
  if (!closeSynced(file_)) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace host
