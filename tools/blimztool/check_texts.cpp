// Checks of the data texts and programs: the scroller text, the error texts, the keyboard
// module image and the game program.
#include "blimztool/check.h"
#include "host/run/launch.h"
#include "platform/machine.h"

namespace blimztool {

namespace {

// Checks four game files against the limits of the programs that read them, and reports each
// departure through the shared Findings with the failure it leads to. checkTexts takes the
// scroller text, then the error texts; checkPrograms takes the keyboard module image, then the
// game program. The checks share nothing but Findings, and none uses another's result. A missing
// file ends its own check at once, while the data file checks otherwise go on past most faults, so
// one file can yield several findings.
constexpr uint8_t kCarriageReturn = 13, kLineFeed = 10, kBlank = 32;
// Glyph codes are contiguous. By the range the messages give, "!" (33) to "Z" (90), the slot after
// the last glyph is 91, "[", which scrollerError singles out.
constexpr uint8_t kLastGlyph = kFirstGlyphCode + kFontGlyphs - 1, kEmptyGlyphSlot = kLastGlyph + 1;
constexpr size_t kScrollMaxBytes = kScrollTextChars + 2;  // the last two are never shown
// One past 32767, the largest signed 16-bit value.
constexpr size_t kScrollNegativeLength = 32768;
constexpr int kCharactersListed = 5;

// The error the scroller meets at a character it has no glyph for.
int scrollerError(uint8_t c) { return c == kEmptyGlyphSlot ? 5 : 9; }

void checkScrollText(Findings& findings) {
  const auto text = findings.read(kScrollText, "the main menu fails with error 53");
  if (!text) return;
  const size_t length = text->size();
  if (length >= kScrollNegativeLength)
    findings.problem(kScrollText, std::to_string(length) +
                                      " bytes; the main menu takes the length as a "
                                      "negative number and fails with error 5 at once");
  else if (length > kScrollMaxBytes)
    findings.problem(kScrollText, std::to_string(length) +
                                      " bytes; the scroller holds 3000 characters and "
                                      "stops with error 5 when it reaches position 3001");
  // Has to come before the line end test below, where length - 2 would wrap round for an empty or
  // one-byte text.
  if (length < 4) {
    findings.problem(
        kScrollText,
        std::to_string(length) + " bytes; the scroller shows its first character over and over");
    return;
  }
  int bad = 0;
  // Adding to i instead of subtracting from the unsigned length keeps the bound from wrapping. In
  // a 10-byte text indexes 0 to 7 are checked; the final two bytes are judged only as a line end.
  for (size_t i = 0; i + 2 < length && i < kScrollTextChars; ++i) {
    const uint8_t c = (*text)[i];
    if (c == kBlank || (c >= kFirstGlyphCode && c <= kLastGlyph)) continue;
    // Counts every bad character but lists just the first five; with eight, the summary below says
    // "and 3 more".
    if (bad++ < kCharactersListed)
      findings.problem(kScrollText,
                       "position " + std::to_string(i + 1) + " holds " + describeCharacter(c) +
                           "; the font has only the blank and \"!\"..\"Z\", the scroller stops "
                           "there with error " +
                           std::to_string(scrollerError(c)));
  }
  if (bad > kCharactersListed)
    findings.problem(kScrollText,
                     "and " + std::to_string(bad - kCharactersListed) + " more such characters");
  if ((*text)[length - 2] != kCarriageReturn || (*text)[length - 1] != kLineFeed)
    findings.problem(kScrollText,
                     "does not end in a line end (carriage return, line feed); its last two "
                     "bytes are never shown, so its last two characters are lost");
}

void checkErrorTexts(Findings& findings) {
  const auto text = findings.read(kErrorTexts, "the start-up screen fails with error 53");
  if (!text) return;
  int lines = 0, bareLineFeeds = 0;
  size_t lineStart = 0, firstBare = 0;
  // Only a carriage return ends a line, and a line feed right after it is swallowed. For A, CR,
  // LF, B the count reaches 1 and lineStart 3; as 3 is below the size of 4, the unfinished B makes
  // it 2.
  for (size_t i = 0; i < text->size(); ++i) {
    const uint8_t c = (*text)[i];
    if (c == kCarriageReturn) {
      ++lines;
      if (i + 1 < text->size() && (*text)[i + 1] == kLineFeed) ++i;
      lineStart = i + 1;
    } else if (c == kLineFeed && bareLineFeeds++ == 0) {
      // The condition counts each bare line feed, but only the first leaves its offset, counted
      // from 0.
      firstBare = i;
    }
  }
  if (lineStart < text->size()) ++lines;  // a last line without its line end counts
  if (bareLineFeeds > 0)
    findings.problem(kErrorTexts,
                     std::to_string(bareLineFeeds) +
                         " line feeds without a carriage return, the first "
                         "at byte " +
                         std::to_string(firstBare) +
                         "; lines end at the carriage return, so they become part of the lines");
  // Only a shortage is a finding; extra lines pass.
  if (lines < kErrorTextLines)
    findings.problem(kErrorTexts, "holds " + std::to_string(lines) +
                                      (lines == 1 ? " line" : " lines") +
                                      "; the start-up screen reads 80 and fails with error 62");
}

void checkKeyboardModule(Findings& findings) {
  const auto bytes = findings.read(kKeyboardModule, "the start-up screen fails with error 53");
  if (!bytes) return;
  const auto image = parseImageFile(*bytes);
  if (!image) {
    findings.problem(kKeyboardModule, "shorter than the 7-byte image file header (error 54)");
    return;
  }
  if (!image->complete)
    findings.problem(kKeyboardModule, "the header promises " + std::to_string(image->dataLength) +
                                          " data bytes, the file holds " +
                                          std::to_string(image->data.size()) + " (error 54)");
  // Judged by the promised length, not by the bytes present, so a truncated file can be reported
  // here as well.
  if (image->dataLength > kModuleBlockBytes)
    findings.problem(kKeyboardModule, std::to_string(image->dataLength) +
                                          " data bytes; the module block holds 2050");
  // The remove entry is the later of the two, so one test covers both: 432 bytes end at offset
  // 431, and 433 is the least that passes.
  if (image->dataLength <= kRemoveEntry)
    findings.problem(kKeyboardModule, "its image of " + std::to_string(image->dataLength) +
                                          " bytes ends before the install entry at byte 384 or the "
                                          "remove entry at byte 432");
}

// MAINGAME.EXE as "PLAY GAME" looks at it: there, readable, and startable on this host (a
// DOS program needs an emulator on the PATH unless --game-command names one).
void checkGameProgram(Findings& findings) {
  const auto program = findGameFile(findings.gameDir(), kGameProgram);
  if (!program) {
    findings.problem(kGameProgram,
                     "missing; \"PLAY GAME\" writes user.cfg, then fails with error 53");
    return;
  }
  // Only the directory is set; the launch check sees the defaults for everything else.
  platform::MachineConfig config;
  config.gameDir = findings.gameDir();
  const auto checked = host::checkLaunch(*program, config);
  // get_if gives null for any other outcome, so only a refusal becomes a finding.
  if (const auto* refusal = std::get_if<host::LaunchRefusal>(&checked))
    findings.problem(kGameProgram, refusal->reason +
                                       "; \"PLAY GAME\" writes user.cfg, then fails with error "
                                       "75 (" +
                                       refusal->fix + ")");
}

}  // namespace

void checkTexts(Findings& findings) {
  checkScrollText(findings);
  checkErrorTexts(findings);
}

void checkPrograms(Findings& findings) {
  checkKeyboardModule(findings);
  checkGameProgram(findings);
}

}  // namespace blimztool
