// One-shot sample playback by DMA.
#pragma once
#include <cstdint>
#include <string>

// Non-zero: no sample is played.
extern int16_t digitalSoundDisabled;

void playSample(const std::string& name, int16_t timeConstant);
void speakerOff();

void resetSamplePlayback();
