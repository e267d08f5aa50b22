// The demo bank's designed voices on the FM synthesis emulator: each one sounds, a struck
// voice dies away by itself, a held voice holds while its key is down, and every voice
// falls silent after its key goes off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/opl_synth.h"
#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

using testing_support::readFile;

constexpr int kDesignedVoices = 21;  // 0 is the silence, 1..20 the designed voices
constexpr int kRecordBytes = 23, kNameBytes = 12;
constexpr int kRate = platform::kOplChipRateHz;

class Voice {
 public:
  Voice(const std::string& bank, int instrument)
      : synth_(platform::makeOplSynth(platform::defaultOplSynth())) {
    // Channel 0: modulator operator 0x00, carrier 0x03, in the bank's register order.
    static constexpr uint8_t kRegisters[11] = {0x20, 0x23, 0x40, 0x43, 0x60, 0x63,
                                               0x80, 0x83, 0xE0, 0xE3, 0xC0};
    for (int i = 0; i < 11; ++i)
      synth_->write(kRegisters[i],
                    static_cast<uint8_t>(
                        bank[static_cast<size_t>(instrument * kRecordBytes + kNameBytes + i)]));
  }
  void keyOn() {  // song note 55, the A above middle C: fNumber 576 in block 4
    synth_->write(0xA0, 0x40);
    synth_->write(0xB0, 0x20 | 4 << 2 | 2);
  }
  void keyOff() { synth_->write(0xB0, 4 << 2 | 2); }
  std::vector<double> next(double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    synth_->render(samples.data(), static_cast<int>(samples.size()));
    return std::vector<double>(samples.begin(), samples.end());
  }
  // The loudness of the next `seconds` of sound.
  double rms(double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    synth_->render(samples.data(), static_cast<int>(samples.size()));
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
  }

 private:
  std::unique_ptr<platform::OplSynth> synth_;
};

TEST(DemoVoices, SoundDecayOrHoldAndFallSilent) {
  testing_support::TempDir dir;
  testing_support::makeDemoSet(dir.path() / "demo");
  const std::string bank = readFile(dir.path() / "demo/sound/instrmnt.dat");
  ASSERT_EQ(bank.size(), 251u * kRecordBytes);
  for (int instrument = 1; instrument < kDesignedVoices; ++instrument) {
    SCOPED_TRACE("instrument " + std::to_string(instrument));
    const bool held = (static_cast<uint8_t>(
                           bank[static_cast<size_t>(instrument * kRecordBytes + kNameBytes + 1)]) &
                       0x20) != 0;
    Voice voice(bank, instrument);
    voice.keyOn();
    const double early = voice.rms(0.1);
    voice.rms(2.4);
    const double late = voice.rms(0.5);
    voice.keyOff();
    voice.rms(2.5);
    const double released = voice.rms(0.5);
    EXPECT_GT(early, 300.0);
    if (held)
      EXPECT_GT(late, 0.3 * early) << "a held voice fades while its key is down";
    else
      EXPECT_LT(late, 0.5 * early) << "a struck voice rings on";
    EXPECT_LT(released, 0.05 * early) << "still sounding after its key went off";
  }
}

// The repetition frequency of a sound: the shortest lag at which it nearly matches itself.
double pitchHz(const std::vector<double>& x) {
  constexpr int kShortest = 20, kLongest = 800;
  const size_t n = x.size() - kLongest;
  std::vector<double> match(kLongest + 1, 0.0);
  double best = 0;
  for (int lag = kShortest; lag <= kLongest; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
      xy += x[i] * x[i + static_cast<size_t>(lag)];
      xx += x[i] * x[i];
      yy += x[i + static_cast<size_t>(lag)] * x[i + static_cast<size_t>(lag)];
    }
    match[static_cast<size_t>(lag)] = xy / std::sqrt(xx * yy + 1e-9);
    best = std::max(best, match[static_cast<size_t>(lag)]);
  }
  for (int lag = kShortest + 1; lag < kLongest; ++lag) {
    const double m = match[static_cast<size_t>(lag)];
    if (m < 0.9 * best || m < match[static_cast<size_t>(lag - 1)] ||
        m < match[static_cast<size_t>(lag + 1)])
      continue;
    const double a = match[static_cast<size_t>(lag - 1)], c = match[static_cast<size_t>(lag + 1)];
    const double curve = a - 2 * m + c;
    return kRate / (curve < 0 ? lag + 0.5 * (a - c) / curve : lag);  // the peak between the samples
  }
  return 0;
}

TEST(DemoVoices, PitchedVoicesPlayTheNoteInTune) {
  testing_support::TempDir dir;
  testing_support::makeDemoSet(dir.path() / "demo");
  const std::string bank = readFile(dir.path() / "demo/sound/instrmnt.dat");
  // The melodic voices (the drums 8..11 and the cymbal 18 have no pitch to keep).
  for (int instrument : {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 19, 20}) {
    SCOPED_TRACE("instrument " + std::to_string(instrument));
    Voice voice(bank, instrument);
    voice.keyOn();
    const bool held = (static_cast<uint8_t>(
                           bank[static_cast<size_t>(instrument * kRecordBytes + kNameBytes + 1)]) &
                       0x20) != 0;
    voice.next(held ? 0.3 : 0.03);  // past the slowest attack, before a struck voice fades
    const double hz = pitchHz(voice.next(0.1));
    ASSERT_GT(hz, 0.0);
    // The A of fNumber 576 in block 4 (436.5 Hz), or an octave of it, within 10 cents.
    const double octaves = std::log2(hz / (576.0 * kRate / (1 << 16)));
    EXPECT_NEAR(octaves, std::round(octaves), 10.0 / 1200) << hz << " Hz";
  }
}

}  // namespace
