// The Sound Blaster settings from BLASTER, the DMA port tables and the DSP primitives.
#include "digital/sound_blaster.h"

#include <string>

#include "common/bounded_table.h"
#include "platform/platform.h"
#include "screen/screen_services.h"

SoundBlasterConfig soundBlasterConfig;

namespace {

constexpr uint8_t kStatusBit = 0x80;

constexpr uint8_t kDspResetAnswer = 0xAA;
constexpr uint8_t kSpeakerOn = 0xD1;
constexpr float kWriteTimeoutSeconds = 0.5f;
constexpr int kResetTries = 100;

constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kRetraceOrBlanking = 0x0C;

const Table<int16_t, 0, 7> kDmaPagePorts = [] {
  Table<int16_t, 0, 7> table;
  const int16_t ports[] = {135, 131, 129, 130, 143, 139, 137, 0x8A};
  for (int channel = 0; channel <= 7; ++channel) table[channel] = ports[channel];
  return table;
}();

// The characters after the first `letter`, or the first ones of the text when it has none.
std::string fieldAfter(const std::string& text, char letter, size_t width) {
  const size_t at = text.find(letter);
  return at == std::string::npos ? text.substr(0, width) : text.substr(at + 1, width);
}

// Leading hexadecimal digits; BLASTER is written in upper case, so lower-case letters and
// blanks end the number like any other character.
int16_t hexValue(const std::string& digits) {
  int16_t value = 0;
  for (const char c : digits) {
    int16_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<int16_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<int16_t>(c - 'A' + 10);
    } else {
      break;
    }
    value = static_cast<int16_t>(value * 16 + digit);
  }
  return value;
}

int16_t digitValue(const std::string& digit) {
  return !digit.empty() && digit[0] >= '0' && digit[0] <= '9' ? static_cast<int16_t>(digit[0] - '0')
                                                              : 0;
}

// One try: the next vertical retrace, then the DSP's read-buffer status.
bool dspAnswerWaits() {
  waitVerticalRetrace();
  while ((readPort(kInputStatusPort) & kRetraceOrBlanking) == 0) {
  }
  return (readPort(cardPort(kDspReadStatusPort)) & kStatusBit) != 0;
}

bool dspAnsweredWithinTries() {
  for (int attempt = 1; attempt <= kResetTries; ++attempt)
    if (dspAnswerWaits()) return true;
  return false;
}

void prepareDmaChannel() {
  const int16_t channel = soundBlasterConfig.dmaChannel;
  writePort(kDmaSingleMaskPort, static_cast<uint8_t>(channel + kDmaMaskBit));
  writePort(kDmaClearFlipFlopPort, 0);
  writePort(kDmaModePort, static_cast<uint8_t>(channel + kDmaSingleReadMode));
  writePort(kDmaSingleMaskPort, static_cast<uint8_t>(channel));
}

}  // namespace

uint16_t cardPort(int16_t offset) {
  return static_cast<uint16_t>(soundBlasterConfig.basePort + offset);
}

void parseBlaster() {
  const std::string text = environmentText("BLASTER");
  soundBlasterConfig.basePort = hexValue(fieldAfter(text, 'A', 3));
  soundBlasterConfig.irq = digitValue(fieldAfter(text, 'I', 1));
  soundBlasterConfig.dmaChannel = digitValue(fieldAfter(text, 'D', 1));
}

int16_t dmaPagePortOf(int16_t dmaChannel) { return kDmaPagePorts[dmaChannel]; }

int16_t dmaAddressPortOf(int16_t dmaChannel) {
  const int16_t q = dmaChannel / 4;
  return static_cast<int16_t>((2 * q + 2) * dmaChannel + 176 * q);
}

int16_t dmaCountPortOf(int16_t dmaChannel) {
  const int16_t q = dmaChannel / 4;
  return static_cast<int16_t>((2 * q + 2) * dmaChannel + 177 * q + 1);
}

bool dmaChannelOnFirstController(int16_t dmaChannel) { return dmaChannel >= 0 && dmaChannel <= 3; }

void writeDsp(int16_t value) {
  // After half a second of a busy DSP the byte goes out regardless, measured in clock steps
  // so that midnight does not end the wait early.
  const int64_t t0 = clockSteps();
  while (secondsOfClockSteps(clockSteps() - t0) < kWriteTimeoutSeconds) {
    if ((readPort(cardPort(kDspWritePort)) & kStatusBit) == 0) break;
  }
  writePort(cardPort(kDspWritePort), static_cast<uint8_t>(value & 0xFF));
}

int16_t resetDsp() {
  writePort(cardPort(kDspResetPort), 1);
  writePort(cardPort(kDspResetPort), 0);
  if (!dspAnsweredWithinTries()) return 0;
  if (readPort(cardPort(kDspReadDataPort)) != kDspResetAnswer) return 0;
  // The DSP's 8-bit transfers need an 8-bit channel of the first controller; a card set to
  // a channel of the second one (4..7) is refused here, so the start-up turns digital sound
  // off, and nothing is written to the mixer or the second controller.
  if (!dmaChannelOnFirstController(soundBlasterConfig.dmaChannel)) return 0;
  writePort(cardPort(kMixerIndexPort), 0);
  writePort(cardPort(kMixerDataPort), 0);
  prepareDmaChannel();
  writeDsp(kSpeakerOn);
  return -1;
}

void resetSoundBlasterConfig() { soundBlasterConfig = SoundBlasterConfig{}; }
