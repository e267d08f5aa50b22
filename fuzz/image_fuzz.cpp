// Fuzz target: any bytes as an intro frame, loaded into the intro's frame buffer and drawn
// with drawBlock where the intro draws it.
// seeds: intro/*.zfr
#include <vector>

#include "fuzz_machine.h"
#include "screen/intro.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("intro/intro001.zfr", data, size);
  setScreenMode(ScreenMode::Graphics320x200);
  std::vector<uint8_t> frame(kIntroFrameBufferBytes);
  if (fuzzing::errorCodeOf([&] { loadImageFile("intro\\intro001.zfr", ByteBuffer(frame)); }) != 0)
    return 0;
  fuzzing::errorCodeOf(
      [&] { drawBlock(kIntroFrameX, kIntroFrameY, ByteBuffer(frame), 0, DrawAction::Copy); });
  fuzzing::errorCodeOf([&] {
    drawBlock(kIntroFrameX, kIntroFrameY, ByteBuffer(frame), 0, DrawAction::ExclusiveOr);
  });
  return 0;
}
