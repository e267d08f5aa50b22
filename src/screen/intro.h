// The intro: frame files counted on the text screen, then played with FM music.
#pragma once
#include <cstdint>

// Each frame file is read into a frame buffer of 16,020 bytes (a 4-byte block header and
// 160 x 100 pixels) and drawn with its top left at (79, 49).
constexpr int32_t kIntroFrameBufferBytes = 16020;
constexpr int16_t kIntroFrameX = 79, kIntroFrameY = 49;

// Returns once a key has ended the animation, with the error trap in force again. A failure
// while counting the frames goes to the caller as an ErrorCode; one after the count leaves as
// an UntrappedFailure.
void runIntro();

void resetIntro();
