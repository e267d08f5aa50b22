// Writers of small intro data sets: frame files, the intro palette and the intro song.
#pragma once
#include <cstdint>
#include <string>

#include "support/run_blimz.h"

namespace testing_support {

// The colour frame n is drawn in.
inline uint8_t frameColour(int n) { return static_cast<uint8_t>(100 + n); }

// intro\introNNN.zfr: an ImageFile holding one w x h block of frameColour(n).
std::string frameFileName(int n);
std::string frameFileBytes(int n, uint16_t width = 16, uint16_t height = 10);
void writeFrames(const TempDir& game, int count, uint16_t width = 16, uint16_t height = 10);

// sound\intro.ztk: one pattern whose channel 0 plays a note every 2 rows, with instrument 1.
void writeIntroSong(const TempDir& game);
// An instrument bank whose instrument 1 sounds (a plain sine voice), the others silent.
void writeAudibleInstrumentBank(const TempDir& game);

// Song, palette and `frames` frames: everything the intro reads.
void writeIntroData(const TempDir& game, int frames);

}  // namespace testing_support
