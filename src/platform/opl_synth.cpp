// The libadplug emulators behind OplSynth. Each renders mono 16-bit samples at the chip rate.
#include "platform/opl_synth.h"

#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <functional>

namespace platform {
namespace {

// Any emulator that renders mono samples itself; `halve` brings one that renders twice as loud
// as the others to their level, so changing emulators does not change the volume.
class MonoSynth : public OplSynth {
 public:
  explicit MonoSynth(std::unique_ptr<Copl> opl, bool halve = false)
      : opl_(std::move(opl)), halve_(halve) {
    opl_->init();
  }
  void write(uint8_t reg, uint8_t value) override { opl_->write(reg, value); }
  void render(int16_t* samples, int count) override {
    opl_->update(samples, count);
    if (halve_)
      for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(samples[i] / 2);
  }

 private:
  std::unique_ptr<Copl> opl_;
  bool halve_;
};

// The OPL3 emulator renders stereo frames only; an OPL2 has one output, so the two are alike
// and the left one is kept.
class StereoOnlySynth : public OplSynth {
 public:
  explicit StereoOnlySynth(std::unique_ptr<Copl> opl) : opl_(std::move(opl)) { opl_->init(); }
  void write(uint8_t reg, uint8_t value) override { opl_->write(reg, value); }
  void render(int16_t* samples, int count) override {
    frames_.resize(static_cast<size_t>(count) * 2);
    opl_->update(frames_.data(), count);
    for (int i = 0; i < count; ++i) samples[i] = frames_[2 * static_cast<size_t>(i)];
  }

 private:
  std::unique_ptr<Copl> opl_;
  std::vector<int16_t> frames_;
};

struct Entry {
  OplSynthInfo info;
  std::function<std::unique_ptr<OplSynth>()> make;
};

// The default comes first: MAME's core models the YM3812 itself, so with bit 5 of register 0x01
// clear every operator plays a sine whatever its waveform register says, as on an OPL2. The OPL3
// emulators ignore that bit and play the selected waveform anyway.
const std::vector<Entry>& entries() {
  static const std::vector<Entry> kEntries = {
      {{"mame", "MAME's YM3812 (OPL2) core"},
       [] {
         return std::make_unique<MonoSynth>(std::make_unique<CEmuopl>(kOplChipRateHz, true, false));
       }},
      {{"nuked", "Nuked OPL3 (YMF262): an OPL3, waveforms never locked"},
       [] {
         return std::make_unique<StereoOnlySynth>(std::make_unique<CNemuopl>(kOplChipRateHz));
       }},
      {{"woody", "DOSBox's OPL3 emulator: waveforms never locked"},
       [] {
         return std::make_unique<MonoSynth>(
             std::make_unique<CWemuopl>(kOplChipRateHz, true, false));
       }},
      {{"ken", "Ken Silverman's OPL2 emulator"},
       [] {
         return std::make_unique<MonoSynth>(std::make_unique<CKemuopl>(kOplChipRateHz, true, false),
                                            true);
       }},
  };
  return kEntries;
}

}  // namespace

const std::vector<OplSynthInfo>& oplSynths() {
  static const std::vector<OplSynthInfo> kInfos = [] {
    std::vector<OplSynthInfo> v;
    for (const Entry& e : entries()) v.push_back(e.info);
    return v;
  }();
  return kInfos;
}

const std::string& defaultOplSynth() { return entries().front().info.name; }

bool hasOplSynth(const std::string& name) {
  for (const Entry& e : entries())
    if (e.info.name == name) return true;
  return false;
}

std::unique_ptr<OplSynth> makeOplSynth(const std::string& name) {
  for (const Entry& e : entries())
    if (e.info.name == name) return e.make();
  return nullptr;
}

}  // namespace platform
