// The intro: the frame files are counted on the text screen until a load fails, then played
// in a box on the 320x200 screen with FM music until a key is typed.
#include "screen/intro.h"

#include "common/bounded_table.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "platform/platform.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"

namespace {

constexpr int kFrameBufferWords = kIntroFrameBufferBytes / 2;
constexpr float kFrameBufferBytes = kIntroFrameBufferBytes;  // the cache report's per-frame figure
constexpr float kReportWaitSeconds = 1.0f;
constexpr float kFrameWaitSeconds = 0.0f;

constexpr int16_t kBoxLeft = 78, kBoxTop = 48, kBoxRight = 239, kBoxBottom = 149;
constexpr int16_t kIntroColour = 23;

const char* const kIntroSong = "intro.ztk";
const char* const kIntroPalette = "intro\\intro.pl2";

int16_t frameCount = 0;
// Every frame is loaded into this one buffer. A frame file longer than it is refused by
// loadImageFile with 54, like a short one: the counting run then ends there.
Table<int16_t, 1, kFrameBufferWords> frameBuffer;

ByteBuffer frameBytes() { return bytesOf(frameBuffer, 1, kFrameBufferWords); }

std::string frameFileName(int16_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "intro\\intro" + digits + ".zfr";
}

// Seconds since `start`, a reading of clockSteps: the time of day starts again at midnight,
// and a wait measured by it would end early or never across it.
float secondsSince(int64_t start) { return secondsOfClockSteps(clockSteps() - start); }

void showCount() {
  setCursor(3, 1);
  printText(" Loading Intro :", false);
  printNumber(frameCount, true);
}

void playIntroFrames(int16_t count) {
  setScreenMode(ScreenMode::Graphics320x200);
  clearScreen();
  loadPalette(kIntroPalette);
  clearScreen();
  drawBox(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kIntroColour);
  int16_t frame = 0;
  setTextColour(kIntroColour);
  printText("      Blimz Tobbles final release.", true);
  printText("     Read BYEBYEBT.TXT for details.", true);
  for (;;) {
    const int64_t frameStart = clockSteps();
    if (count == 0) raiseError(kDivisionByZero);
    frame = static_cast<int16_t>(frame % count + 1);
    musicTick();
    loadImageFile(frameFileName(frame), frameBytes());
    do {
      musicTick();
    } while (secondsSince(frameStart) <= kFrameWaitSeconds);
    waitVerticalRetrace();
    drawBlock(kIntroFrameX, kIntroFrameY, frameBytes(), 0, DrawAction::Copy);
    musicTick();
    if (!readTypedKey().empty()) return;
  }
}

// The intro's error handler: entered with the failure that ended the counting run. No trap
// catches a failure from here until the start-up screen begins: it leaves as an
// UntrappedFailure, which the driver reports.
void introLoadFailed() {
  try {
    frameCount = static_cast<int16_t>(frameCount - 1);
    showCount();
    setCursor(7, 1);
    printNumber(static_cast<double>(static_cast<float>(frameCount) * kFrameBufferBytes), false);
    printText("Bytes cache required...", true);
    const int64_t waitStart = clockSteps();
    while (secondsSince(waitStart) <= kReportWaitSeconds) {
    }
    playIntroFrames(frameCount);
  } catch (const ErrorCode& failure) {
    throw UntrappedFailure{failure.code};
  }
}

// Frames are counted by loading them one after another until a load fails.
[[noreturn]] void loadIntroFrames() {
  printText("", true);
  printNumber(freeMemory(), false);
  printText("Bytes memory available", true);
  frameCount = 0;
  for (;;) {
    frameCount = static_cast<int16_t>(frameCount + 1);
    showCount();
    loadImageFile(frameFileName(frameCount), frameBytes());
  }
}

}  // namespace

void runIntro() {
  loadSong(kIntroSong);
  diagnostic("intro: counting frames");
  try {
    loadIntroFrames();
  } catch (const ErrorCode& failure) {
    diagnostic("intro: " + std::to_string(frameCount - 1) + " frames (" +
               errorMessage(failure.code) + ")");
    introLoadFailed();
  }
}

void resetIntro() {
  frameCount = 0;
  frameBuffer.fill(0);
}
