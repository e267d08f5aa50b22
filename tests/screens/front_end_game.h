// A small game directory that reaches the main menu: settings, instruments, songs, samples,
// keyboard module, texts, palette, title and font pictures, and a marker that skips the intro.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_blimz.h"

namespace testing_support {

// The sample files have lengths of their own, so that the DSP length bytes of a trace tell
// which one was played (the length sent is the file length - 1).
constexpr int kClickSampleBytes = 40;
constexpr int kBuzzSampleBytes = 50;

// Colours of the title picture: the label band (rows 40..70) and the scroller band.
constexpr uint8_t kTitleLabelColour = 50;
constexpr uint8_t kTitleStripColour = 60;
constexpr uint8_t kRecordingPictureColour = 77;

void writeFrontEndGame(const TempDir& game, const std::string& scrollText);

// Glyph widths of the test font (ink plus the empty column that ends each glyph), by code.
int glyphWidthOf(char c);
// Width of a text as drawText advances over it: 8 for blanks, the glyph width otherwise.
int textWidth(const std::string& text);
// The x at which the main menu centres a label.
int centredXOf(const std::string& text);
// The colour a glyph's ink is drawn in, by character.
uint8_t glyphInkColour(char c);

// Refresh k of the 70.086 Hz display begins at this machine time.
int64_t refreshStartUs(int64_t k);
// The first refresh that starts at or after a time.
int64_t refreshAtOrAfter(int64_t us);

// A whole millisecond inside the retrace wait that follows frame work begun at refresh k:
// a dump there shows the state after that frame.
int64_t midFrameMs(int64_t k);

nlohmann::json readDump(const std::string& path);

}  // namespace testing_support
