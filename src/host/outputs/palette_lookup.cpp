// The palette look-up table of the window and the screenshots.
#include "host/outputs/palette_lookup.h"

namespace host {

bool PaletteLookup::update(const platform::Palette& dac) {
  if (built_ && dac == dac_) return false;
  dac_ = dac;
  for (int i = 0; i < 256; ++i) xrgb_[i] = xrgbOf(dac[i]);
  built_ = true;
  return true;
}

}  // namespace host
