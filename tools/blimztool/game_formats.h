// The byte formats of a game directory and the screen geometry the front end relies on,
// shared by the generator and the checker.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "blimztool/bytes.h"
#include "fm/sequencer.h"
#include "platform/video.h"
#include "screen/bitmap_font.h"
#include "screen/intro.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"
#include "screens/main_menu.h"

namespace blimztool {

// The facts that the program's readers fix are taken from their headers, so that the generator,
// the checker and the readers cannot disagree.

// --- Screen -------------------------------------------------------------------------------
constexpr int kScreenWidth = platform::kScreenWidth;
constexpr int kScreenHeight = platform::kScreenHeight;
constexpr int kPictureBytes = platform::kScreenBytes;

// --- Palettes -----------------------------------------------------------------------------
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 6-bit DAC values, 0..63
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;
constexpr size_t kPaletteFileBytes = ::kPaletteFileBytes;
constexpr uint8_t kDacMax = 63;

Palette defaultVgaPalette();
Bytes paletteFileBytes(const Palette& palette);
// Perceived brightness of a DAC colour, 0..63.
double luminance(const Rgb& colour);

// --- ImageFile and ImageBlock ---------------------------------------------------------------
constexpr size_t kImageFileHeaderBytes = ::kImageFileHeaderBytes;
constexpr uint8_t kImageFileMarker = 0xFD;
constexpr size_t kImageBlockHeaderBytes = 4;

Bytes imageFileBytes(uint16_t segment, const Bytes& data);
Bytes imageBlockBytes(int width, int height, const std::vector<uint8_t>& pixels);

struct ImageFileView {
  uint16_t dataLength = 0;
  Bytes data;             // the data bytes present, at most dataLength
  bool complete = false;  // the file holds all dataLength bytes
};
// Nothing when the file is shorter than its 7-byte header.
std::optional<ImageFileView> parseImageFile(const Bytes& file);

// --- Pictures and their names ------------------------------------------------------------
inline const std::string kTitlePicture = "graphics\\blimztit.bin";
inline const std::string kTitlePalette = "graphics\\blimztit.pal";
inline const std::string kFontSheet = "graphics\\buy.bin";
inline const std::string kOptionsPicture = "graphics\\menu.bin";
inline const std::string kRecordingPicture = "graphics\\recmenu.bin";
constexpr uint16_t kVideoSegment = 0xA000;

// Title screen: the menu label band and the scroller strip.
constexpr int kLabelTop = 44, kLabelBottom = 62;
constexpr int kLabelWipeLeft = 5;  // columns 0..4 are never wiped
constexpr int kScrollTop = 180, kScrollBottom = 196;
constexpr int kScrollLeft = 15;                   // the strip is drawn back from here
constexpr int kScrollMarkerX = 299;               // the column flipped each frame
constexpr int kScrollEntryX = ::kScrollerEntryX;  // each new character is drawn here
constexpr uint8_t kMarkerColour = 2;              // the marker column: XOR flips bit 1

// --- Bitmap font sheet --------------------------------------------------------------------
struct FontBand {
  char first, last;               // characters of the band
  int testTop, testBottom;        // rows tested for ink
  int captureTop, captureBottom;  // rows captured into the glyph
  int maxWidth;                   // widest block that fits a 170-word slot
};
constexpr int kGlyphSlotBytes = 340;
constexpr FontBand kUpperBand{'!', '@', 164, 181, 164, 178, 22};
constexpr FontBand kLowerBand{'A', 'Z', 183, 199, 183, 199, 19};
constexpr int kBlankAdvance = 8;
// Texts the screens draw in the font: the main menu's labels (centred on the label band)
// and the name entry's prompts (from x 0). The font shows them in upper case.
inline const std::vector<std::string> kMenuLabels{"PLAY GAME",  "GAME OPTIONS", "RECORDING OPTIONS",
                                                  "NAME ENTRY", "HELP!!!",      "QUIT..."};
inline const std::vector<std::string> kNamePrompts{"So ... you want to have a name ?",
                                                   "What'll it be ???"};
std::string upperCase(std::string text);

// --- Intro -------------------------------------------------------------------------------
inline const std::string kIntroPalette = "intro\\intro.pl2";
std::string introFrameName(int frame);  // intro\intro001.zfr
constexpr int kFrameWidth = 160, kFrameHeight = 100;
constexpr int kFrameX = ::kIntroFrameX, kFrameY = ::kIntroFrameY;
constexpr size_t kFrameBufferBytes = ::kIntroFrameBufferBytes;
constexpr uint8_t kCaptionColour = 23;

// --- Options screen ----------------------------------------------------------------------
constexpr int kSliderLeft = 239, kSliderRight = 290;
constexpr int kCursorLeft = 293, kCursorTop = 24, kCursorRight = 319, kCursorBottom = 39;
constexpr int kCursorLowest = 184;
constexpr int kOptionRows = 17;
constexpr int sliderTop(int row) { return 10 * row + 31; }
constexpr int kSliderHeight = 5;
constexpr Rgb kOptionsBackground{0, 0, 12};
// The option each screen row sets (1..13), 0 for a row without one.
constexpr std::array<int, kOptionRows> kRowOption{1, 2, 3,  4,  0,  0, 5, 6, 7,
                                                  8, 9, 10, 11, 12, 0, 0, 13};

// --- Sound -------------------------------------------------------------------------------
inline const std::string kInstrumentFile = "sound\\instrmnt.dat";
constexpr int kInstrumentRecords = 251;
constexpr int kInstrumentRecordBytes = 23;
constexpr int kInstrumentNameBytes = 12;
constexpr int kInstrumentRegisters = 11;
constexpr int kBankInstruments = 253;  // 251 and 252 are never loaded and stay zero

inline const std::string kSongMagic = "This is Zonkotrack!";
constexpr int kSongPatterns = 16, kSongSlots = 30, kPatternRows = ::kRowsPerPattern,
              kSongChannels = 8;
constexpr int kMaxLastOrderIndex = 50;
constexpr int kHighestPlayableNote = 95;  // octave 7: the block has three bits
// Song note = MIDI note - 14: song note 55 (octave 4, fNumber 576, 436.5 Hz) is the A above
// middle C, a few cents flat of 440 Hz like every note of the frequency table.
constexpr int kSongNoteToMidi = 14;

struct SampleUse {
  std::string file;
  int timeConstant;
};
constexpr size_t kMaxSampleBytes = 32767;
const std::vector<SampleUse>& sampleUses();
inline int sampleRateHz(int timeConstant) { return 1000000 / (256 - timeConstant); }

struct SongUse {
  std::string file, screen;
};
const std::vector<SongUse>& songUses();

// --- Data texts and the module ------------------------------------------------------------
inline const std::string kKeyboardModule = "data\\keyb.prg";
constexpr size_t kModuleBlockBytes = 2050;
constexpr size_t kInstallEntry = 384, kRemoveEntry = 432;
constexpr uint8_t kFarReturn = 0xCB;
inline const std::string kScrollText = "data\\scroll.txt";
constexpr size_t kScrollTextChars = ::kScrollTextLength;
inline const std::string kErrorTexts = "data\\errs.txt";
constexpr int kErrorTextLines = 80;
inline const std::string kUserConfig = "user.cfg";
constexpr int kUserConfigLines = 24;
inline const std::string kGameProgram = "MAINGAME.EXE";
inline const std::string kIntroMarker = "verify.tmp";

}  // namespace blimztool
