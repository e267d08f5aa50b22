// The intro: frame files counted on the text screen, then played with FM music.
#pragma once

// Returns once a key has ended the animation, with the error trap in force again.
void runIntro();

void resetIntro();
