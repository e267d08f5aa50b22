// The window's picture conversion per changed frame (the limit is 50 us): the main menu's
// scroller strip, a whole 320x200 frame (a fade), and the text screen.
#include <benchmark/benchmark.h>

#include "host/outputs/display_picture.h"

namespace {

// Two frames that differ in the rows given, shown in turn; their copying is not timed.
void convertEach(benchmark::State& state, platform::ScreenMode mode, int firstRow, int rows) {
  platform::Vga frames[2];
  for (int k = 0; k < 2; ++k) {
    frames[k].setMode(mode);
    for (int y = firstRow; y < firstRow + rows; ++y) {
      if (mode == platform::ScreenMode::Text80x25) {
        for (int x = 0; x < platform::kTextColumns; ++x)
          frames[k].cell(y, x) = {uint8_t(33 + k + x % 64), 0x1E};
      } else {
        for (int x = 0; x < platform::kScreenWidth; ++x)
          frames[k].videoMemory[y * platform::kScreenWidth + x] = uint8_t(k * 7 + x);
      }
    }
  }
  host::VgaPicture pictures[2];
  for (int k = 0; k < 2; ++k) host::copyPicture(frames[k], pictures[k]);
  host::FrameConverter converter;
  converter.update(pictures[0]);
  int k = 0;
  for (auto _ : state) {
    k ^= 1;
    benchmark::DoNotOptimize(converter.update(pictures[k]));
  }
}

void ScrollerStrip(benchmark::State& state) {
  convertEach(state, platform::ScreenMode::Graphics320x200, 183, 17);
}
void WholeGraphicsFrame(benchmark::State& state) {
  convertEach(state, platform::ScreenMode::Graphics320x200, 0, 200);
}
void WholeTextScreen(benchmark::State& state) {
  convertEach(state, platform::ScreenMode::Text80x25, 0, 25);
}

BENCHMARK(ScrollerStrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeGraphicsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
