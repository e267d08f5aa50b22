// The five digitised sounds, synthesised for the rate each one is played at: an engine
// rev, a title jingle, a dismayed "oh no", a refusal buzz and a key click.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "blimztool/mkdemo.h"
#include "blimztool/random.h"

namespace blimztool {

namespace {

using Signal = std::vector<double>;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.92;  // headroom below full scale

int rateOf(const std::string& file) {
  for (const SampleUse& use : sampleUses())
    if (use.file == file) return sampleRateHz(use.timeConstant);
  return 0;
}

// Resonant band-pass (constant peak gain), the usual biquad.
class BandPass {
 public:
  BandPass(double centreHz, double q, double rateHz) { tune(centreHz, q, rateHz); }
  void tune(double centreHz, double q, double rateHz) {
    const double w = kTwoPi * centreHz / rateHz, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0_ = alpha / a0, b2_ = -alpha / a0, a1_ = -2 * std::cos(w) / a0, a2_ = (1 - alpha) / a0;
  }
  double step(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Scales to the headroom and turns the signal into unsigned 8-bit samples (0x80 = zero).
Bytes toUnsigned8(const Signal& s) {
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  Bytes out;
  out.reserve(s.size());
  for (double v : s)
    out.push_back(
        static_cast<uint8_t>(std::clamp(std::lround(128 + 127 * kPeak * v / peak), 0L, 255L)));
  return out;
}

// Engine: one damped burst per firing, the firing rate climbing and falling as the
// throttle opens and closes.
Signal engineRev(int rate) {
  const int n = rate * 16 / 10;
  Signal s(static_cast<size_t>(n));
  Random noise(7);
  BandPass body(180, 2.0, rate), rasp(900, 1.5, rate);
  double phase = 1.0, sinceFiring = 0;
  for (int i = 0; i < n; ++i) {
    const double t = i / static_cast<double>(rate);
    const double throttle = t < 0.25   ? 0
                            : t < 0.75 ? (t - 0.25) / 0.5
                            : t < 0.95 ? 1
                                       : std::max(0.0, 1 - (t - 0.95) / 0.55);
    const double firingHz = 26 + 84 * std::pow(throttle, 0.8);
    phase += firingHz / rate;
    if (phase >= 1.0) phase -= 1.0, sinceFiring = 0;
    sinceFiring += 1.0 / rate;
    const double burst = std::exp(-sinceFiring * (60 + 80 * throttle));
    const double excitation = burst * (0.7 + 0.3 * noise.signedUnit());
    const double v = body.step(excitation) * 2.2 +
                     rasp.step(noise.signedUnit() * burst) * (0.3 + 0.5 * throttle);
    const double fade = std::min({1.0, t / 0.05, (1.6 - t) / 0.15});
    s[static_cast<size_t>(i)] = v * fade * (0.55 + 0.45 * throttle);
  }
  return s;
}

// A bell-like FM tone: frequency ratio 2 modulation that fades faster than the tone.
void addChime(Signal& s, int rate, double startS, double hz, double lengthS, double level) {
  const int first = static_cast<int>(startS * rate), count = static_cast<int>(lengthS * rate);
  for (int i = 0; i < count && first + i < static_cast<int>(s.size()); ++i) {
    const double t = i / static_cast<double>(rate);
    const double env = std::exp(-t * 3.2) * std::min(1.0, t / 0.004);
    const double index = 2.4 * std::exp(-t * 9.0);
    s[static_cast<size_t>(first) + static_cast<size_t>(i)] +=
        level * env * std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * 2 * hz * t));
  }
}

// Title jingle: a rising arpeggio that lands on a ringing major chord.
Signal titleJingle(int rate) {
  Signal s(static_cast<size_t>(rate * 145 / 100));
  const double c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.5, e6 = 1318.5;
  const double step = 0.085;
  const std::vector<double> arpeggio{c5, e5, g5, c6, e6, g5 * 2};
  for (size_t i = 0; i < arpeggio.size(); ++i) addChime(s, rate, step * i, arpeggio[i], 0.5, 0.55);
  const double chord = step * arpeggio.size();
  for (double hz : {c5, g5, c6, e6}) addChime(s, rate, chord, hz, 1.45 - chord, 0.45);
  addChime(s, rate, chord, c5 / 2, 1.45 - chord, 0.5);
  const double tail = 1.45;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / static_cast<double>(rate);
    s[i] *= std::min(1.0, (tail - t) / 0.12);
  }
  return s;
}

struct Syllable {
  double startS, lengthS, pitchFromHz, pitchToHz;
  double f1, f2, f3;  // vowel formants
  double level;
};

// "Oh no": a glottal pulse train through three formant filters, the pitch sinking on
// each syllable, with a short nasal between them.
Signal ohNo(int rate) {
  const std::vector<Syllable> syllables{{0.00, 0.34, 230, 190, 520, 860, 2400, 1.0},
                                        {0.36, 0.08, 200, 195, 280, 1500, 2500, 0.35},
                                        {0.44, 0.56, 205, 120, 480, 800, 2350, 1.0}};
  Signal s(static_cast<size_t>(rate * 103 / 100));
  BandPass f1(500, 6, rate), f2(850, 8, rate), f3(2400, 10, rate);
  Random breath(3);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / static_cast<double>(rate);
    const Syllable* on = nullptr;
    for (const Syllable& syl : syllables)
      if (t >= syl.startS && t < syl.startS + syl.lengthS) on = &syl;
    if (!on) {
      s[i] = 0.02 * breath.signedUnit();
      continue;
    }
    const double u = (t - on->startS) / on->lengthS;
    const double pitch = on->pitchFromHz + (on->pitchToHz - on->pitchFromHz) * u;
    phase += pitch / rate;
    phase -= std::floor(phase);
    const double glottal = phase < 0.4 ? std::sin(std::numbers::pi * phase / 0.4) : -0.25;
    const double env = std::min({1.0, u * on->lengthS / 0.03, (1 - u) * on->lengthS / 0.06});
    f1.tune(on->f1, 6, rate), f2.tune(on->f2, 8, rate), f3.tune(on->f3, 10, rate);
    const double source = glottal + 0.05 * breath.signedUnit();
    s[i] = on->level * env * (f1.step(source) + 0.55 * f2.step(source) + 0.15 * f3.step(source));
  }
  return s;
}

// Refusal: two short, rough low buzzes.
Signal buzz(int rate) {
  Signal s(static_cast<size_t>(rate * 34 / 100));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / static_cast<double>(rate);
    const double local = t < 0.14 ? t : t - 0.19;
    const double length = t < 0.14 ? 0.14 : 0.15;
    if (local < 0 || local >= length) continue;
    const double square = std::fmod(t * 118, 1.0) < 0.5 ? 1.0 : -1.0;
    const double growl = std::fmod(t * 59, 1.0) < 0.3 ? 0.5 : 0.0;
    const double env = std::min({1.0, local / 0.005, (length - local) / 0.02});
    s[i] = env * (0.7 * square + growl);
  }
  return s;
}

// Key click: a tiny tick and a burst of noise that dies within a few milliseconds.
Signal click(int rate) {
  Signal s(static_cast<size_t>(rate * 22 / 1000));
  Random noise(11);
  BandPass tone(1800, 3, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / static_cast<double>(rate);
    s[i] = std::exp(-t * 420) * (tone.step(noise.signedUnit()) * 2 + 0.4 * noise.signedUnit());
  }
  return s;
}

}  // namespace

void writeSamples(const std::filesystem::path& dir) {
  writeGameFile(dir, "sound\\rev.snd", toUnsigned8(engineRev(rateOf("sound\\rev.snd"))));
  writeGameFile(dir, "sound\\blimztob.snd",
                toUnsigned8(titleJingle(rateOf("sound\\blimztob.snd"))));
  writeGameFile(dir, "sound\\ohno.snd", toUnsigned8(ohNo(rateOf("sound\\ohno.snd"))));
  writeGameFile(dir, "sound\\buy.snd", toUnsigned8(buzz(rateOf("sound\\buy.snd"))));
  writeGameFile(dir, "sound\\click.snd", toUnsigned8(click(rateOf("sound\\click.snd"))));
}

}  // namespace blimztool
