// One-shot playback of a sample file: a DSP reset, one 8237 transfer over the file's bytes
// in memory, the time constant and the DSP's 8-bit single-transfer output.
#include "digital/sample_playback.h"

#include "digital/sound_blaster.h"
#include "platform/platform.h"

int16_t digitalSoundDisabled = 0;

namespace {

// A buffer of the program's is at most 32,767 bytes.
constexpr int32_t kLongestSampleBytes = 32767;

constexpr uint8_t kMasterVolumeRegister = 0x22;
constexpr uint8_t kBothSidesFull = 0xFF;

constexpr int16_t kSetTimeConstant = 0x40;
constexpr int16_t kSingleCycleDmaOutput = 0x14;
constexpr int16_t kSpeakerOff = 0xD3;

constexpr uint16_t kInterruptController = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;

// The buffer the DMA controller may still be reading: kept until the next reset stops it.
platform::MemoryBlock sampleBuffer;
bool sampleBufferHeld = false;

void releaseSampleBuffer() {
  if (sampleBufferHeld) freeMemoryBlock(sampleBuffer);
  sampleBufferHeld = false;
}

void writeWordLowFirst(int16_t port, uint32_t value) {
  writePort(static_cast<uint16_t>(port), static_cast<uint8_t>(value & 0xFF));
  writePort(static_cast<uint16_t>(port), static_cast<uint8_t>((value & 0xFFFF) / 256));
}

void programDmaTransfer(uint32_t address, int32_t count) {
  const SoundBlasterConfig& sb = soundBlasterConfig;
  writePort(kDmaSingleMaskPort, static_cast<uint8_t>(sb.dmaChannel + kDmaMaskBit));
  writePort(kDmaClearFlipFlopPort, 0);
  writePort(kDmaModePort, static_cast<uint8_t>(sb.dmaChannel + kDmaSingleReadMode));
  writeWordLowFirst(sb.dmaAddressPort, address);
  writePort(static_cast<uint16_t>(sb.dmaPagePort),
            static_cast<uint8_t>((address & 0xF0000) / 0x10000));
  writeWordLowFirst(sb.dmaCountPort, static_cast<uint32_t>(count));
  writePort(kDmaSingleMaskPort, static_cast<uint8_t>(sb.dmaChannel));
}

}  // namespace

void playSample(const std::string& name, int16_t timeConstant) {
  if (digitalSoundDisabled != 0) return;
  resetDsp();
  // The reset has stopped any transfer still reading the previous buffer.
  releaseSampleBuffer();
  // Only the first controller's channels carry the DSP's transfers (see resetDsp).
  if (!dmaChannelOnFirstController(soundBlasterConfig.dmaChannel)) return;

  const int16_t file = openRaw("sound\\" + name);
  const int32_t n = fileLength(file);
  // A program buffer holds at most 32,767 bytes; longer files (also those of 64 KiB and
  // more, which one 8-bit transfer could not cover) are refused with 5, the file still open.
  if (n > kLongestSampleBytes) raiseError(kIllegalFunctionCall);
  // An empty file (a missing one is created empty) would program a 64 KiB transfer over a
  // buffer of nothing: it plays nothing instead.
  if (n == 0) {
    closeFile(file);
    return;
  }
  sampleBuffer = allocateDmaBlock(static_cast<uint32_t>(n));
  sampleBufferHeld = true;
  readFileBytes(file, memoryBlockBytes(sampleBuffer), n);
  const int32_t count = n - 1;
  closeFile(file);

  programDmaTransfer(sampleBuffer.physicalAddress(), count);
  writePort(cardPort(kMixerIndexPort), kMasterVolumeRegister);
  writePort(cardPort(kMixerDataPort), kBothSidesFull);
  writeDsp(kSetTimeConstant);
  writeDsp(timeConstant);
  writeDsp(kSingleCycleDmaOutput);
  writeDsp(static_cast<int16_t>(count & 0xFF));
  writeDsp(static_cast<int16_t>((count & 0xFFFF) / 256));
}

void speakerOff() {
  writeDsp(kSpeakerOff);
  writePort(kInterruptController, kEndOfInterrupt);
}

void resetSamplePlayback() {
  digitalSoundDisabled = 0;
  // A fresh machine has fresh memory: the old block is forgotten, not freed.
  sampleBufferHeld = false;
}
