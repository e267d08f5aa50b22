// The FM synthesis emulators that render the OPL2's register stream: one small interface over
// the emulators of libadplug, chosen by name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The YM3812's own sample rate: a 3.579545 MHz clock divided by 72.
constexpr int kOplChipRateHz = 49716;

class OplSynth {
 public:
  virtual ~OplSynth() = default;
  virtual void write(uint8_t reg, uint8_t value) = 0;
  // The next `count` mono samples at the chip rate.
  virtual void render(int16_t* samples, int count) = 0;
};

struct OplSynthInfo {
  std::string name;
  std::string description;
};

// Every emulator on offer, the default first.
const std::vector<OplSynthInfo>& oplSynths();
const std::string& defaultOplSynth();
bool hasOplSynth(const std::string& name);
// Null when no emulator has that name.
std::unique_ptr<OplSynth> makeOplSynth(const std::string& name);

}  // namespace platform
