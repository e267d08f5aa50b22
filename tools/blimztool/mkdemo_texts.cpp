// The data texts: the scroller text, the 80 error texts and the default user.cfg.
#include <array>
#include <string>

#include "blimztool/mkdemo.h"

namespace blimztool {

namespace {

const std::string kLineEnd = "\r\n";

// Only blanks and the font's characters "!".."Z": the scroller has no glyph for anything
// else. Its last two bytes (the line end) are never shown.
const std::string kScroller =
    "WELCOME ABOARD, CAPTAIN!   THIS IS BLIMZ TOBBLES, THE GREAT AIRSHIP RACE ACROSS "
    "THE NIGHT SKY...   USE THE ARROW KEYS TO PICK AN ENTRY AND PRESS SPACE TO CHOOSE IT.   "
    "ESC TAKES YOU STRAIGHT TO THE EXIT.   \"GAME OPTIONS\" SETS THE SKILL LEVEL, THE WEATHER "
    "AND THE NUMBER OF RIVALS;  \"NAME ENTRY\" TELLS THE RACE OFFICE WHO YOU ARE.   "
    "KEEP YOUR BALLAST LOW, YOUR GAS BAGS FULL AND YOUR EYES ON THE CLOUDS!   "
    "THIS DEMO DATA SET WAS DRAWN, COMPOSED AND WRITTEN FROM SCRATCH: PICTURES SET WITH "
    "DEJAVU SANS BOLD, FM VOICES FOR THE OPL2 (YM3812) AND SAMPLES MADE BY A FEW LINES OF "
    "ARITHMETIC.   GREETINGS TO EVERY AIRSHIP PILOT OUT THERE - 1, 2, 3... UP, UP AND AWAY!"
    "          ";

const std::array<const char*, kErrorTextLines> kErrors{{
    "The race office is closed (no track file found)",
    "Track file damaged: checkpoint table unreadable",
    "Track file damaged: height map unreadable",
    "Not enough memory for the track",
    "Not enough memory for the airships",
    "Not enough memory for the sky pictures",
    "Not enough memory for the sound effects",
    "Airship file missing",
    "Airship file damaged",
    "Pilot roster missing",
    "Pilot roster damaged",
    "Too many pilots in the roster",
    "Weather file missing",
    "Weather file damaged",
    "Cloud pictures missing",
    "Cloud pictures damaged",
    "Sky palette missing",
    "Sky palette damaged",
    "Font picture missing",
    "Font picture damaged",
    "Instrument bank missing",
    "Instrument bank damaged",
    "Race music missing",
    "Race music damaged",
    "Sound effect missing",
    "Sound effect damaged",
    "Sound card stopped answering",
    "Music chip stopped answering",
    "Keyboard module missing",
    "Keyboard module damaged",
    "Joystick not found",
    "Joystick needs calibrating",
    "Replay file missing",
    "Replay file damaged",
    "Replay disk full",
    "Replay made with another track",
    "Best times file missing",
    "Best times file damaged",
    "Best times disk full",
    "Settings file missing",
    "Settings file damaged",
    "Settings out of range",
    "Skill level out of range",
    "Number of rivals out of range",
    "Ballast out of range",
    "Number of laps out of range",
    "Cloud detail out of range",
    "Player name empty",
    "Player name too long",
    "Start cash out of range",
    "Video mode not available",
    "Video memory not available",
    "Picture larger than the screen",
    "Picture file truncated",
    "Palette file truncated",
    "Animation frame missing",
    "Animation frame damaged",
    "Animation too long for memory",
    "Timer could not be set",
    "Timer stopped",
    "Disk not ready",
    "Disk write protected",
    "Disk full",
    "File could not be opened",
    "File could not be created",
    "File could not be closed",
    "Path not found",
    "Too many open files",
    "Access denied",
    "Unknown command line option",
    "Checkpoint missed",
    "Airship out of fuel",
    "Airship out of gas",
    "Airship too heavy to rise",
    "Airship lost in the clouds",
    "Race abandoned",
    "Race cancelled by the weather",
    "No rivals left in the race",
    "Internal error: race clock",
    "Internal error: unknown",
}};

// One line of user.cfg holding a number, as the settings writer puts it: a sign position,
// the digits, one blank, the line end.
std::string numberLine(long value) {
  return std::string(value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " " +
         kLineEnd;
}

// Sensible defaults, as the front end itself would write them at launch.
std::string userConfig() {
  const std::array<long, 13> option{2, 1, 1, 5, 0, 1, 1, 400, 10, 1, 0, 1, 0};
  std::string text = "Player!!!" + kLineEnd;
  for (int i = 0; i < 9; ++i) text += numberLine(option[i]);  // option1..option9
  // The writer puts option11 on line 11 and option10 on line 12; the reader takes them
  // the other way round, so the two trade values at every start.
  text += numberLine(option[10]);
  text += numberLine(option[9]);
  text += numberLine(option[11]);
  text += numberLine(option[12]);
  const std::array<long, 10> rest{0,    // start cash: set at launch
                                  0,    // skip value
                                  0,    // digital sound disabled
                                  1,    // music enabled
                                  7,    // IRQ
                                  1,    // DMA channel
                                  544,  // base port 0x220
                                  131,  // page port of channel 1 (0x83)
                                  3,    // count port of channel 1
                                  2};   // address port of channel 1
  for (long value : rest) text += numberLine(value);
  return text;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

void writeTexts(const std::filesystem::path& dir) {
  writeGameFile(dir, kScrollText, bytesOf(kScroller + kLineEnd));
  std::string errors;
  for (const char* line : kErrors) errors += std::string(line) + kLineEnd;
  writeGameFile(dir, kErrorTexts, bytesOf(errors));
  writeGameFile(dir, kUserConfig, bytesOf(userConfig()));
}

}  // namespace blimztool
