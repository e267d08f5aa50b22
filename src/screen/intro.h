// The intro: frame files counted on the text screen, then played with FM music.
#pragma once

// Returns once a key has ended the animation, with the error trap in force again. A failure
// while counting the frames goes to the caller as an ErrorCode; one after the count leaves as
// an UntrappedFailure.
void runIntro();

void resetIntro();
