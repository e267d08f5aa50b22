// The check verb: every file of a game directory against its format; all problems are
// listed, one a line, and the exit status is 1 when there is any.
#include "blimztool/check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "blimztool/verbs.h"

namespace blimztool {

// Problems keep the order in which they are noted, which is the order runCheck prints them in; a
// single entry is enough to turn its exit status to 1.
void Findings::problem(const std::string& file, const std::string& text) {
  problems_.push_back(file + ": " + text);
}

namespace {

// Why a file that is there cannot be read as the program opens it: it refuses anything but
// a readable plain file with error 75.
std::string unreadableText(const std::filesystem::path& path) {
  std::error_code ec;
  // status() follows links, so a broken link has no file type here and falls through to the "not a
  // plain file" text. The error_code form keeps a failed lookup from throwing.
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return "a folder where a file belongs";
  if (!std::filesystem::is_regular_file(status))
    return "not a plain file (a FIFO, socket, device or broken link); opening it fails with "
           "error 75";
  // errno is read only when access() has just failed. If access is granted and the file still
  // could not be read, the text is the general "read error".
  const std::string why = ::access(path.c_str(), R_OK) != 0 ? std::strerror(errno) : "read error";
  return "unreadable (" + why + "); opening it fails with error 75";
}

}  // namespace

// An absent file gives nothing and notes nothing; one that is there but unreadable gives nothing
// and one problem. Callers cannot tell the two apart by the result.
std::optional<Bytes> Findings::readIfPresent(const std::string& file) {
  const auto path = findGameFile(gameDir_, file);
  if (!path) return std::nullopt;
  std::error_code ec;
  // The type is tested before opening, because opening a FIFO could block the check for good.
  auto bytes = std::filesystem::is_regular_file(*path, ec) ? readHostFile(*path) : std::nullopt;
  if (!bytes) {
    problem(file, unreadableText(*path));
    return std::nullopt;
  }
  ++filesChecked_;
  return bytes;
}

// Absence is settled here first, so a file gets either the missing problem or the unreadable one
// from readIfPresent, not both.
std::optional<Bytes> Findings::read(const std::string& file, const std::string& whenMissing) {
  if (!findGameFile(gameDir_, file)) {
    problem(file, "missing; " + whenMissing);
    return std::nullopt;
  }
  return readIfPresent(file);
}

std::optional<Bytes> checkedPicture(Findings& findings, const std::string& file) {
  const auto bytes = findings.read(file, "loading it fails with error 53");
  if (!bytes) return std::nullopt;
  const auto image = parseImageFile(*bytes);
  if (!image) {
    findings.problem(file, "only " + std::to_string(bytes->size()) +
                               " bytes, shorter than the 7-byte image file header (error 54)");
    return std::nullopt;
  }
  if (!image->complete) {
    findings.problem(file, "the header promises " + std::to_string(image->dataLength) +
                               " data bytes, the file holds " + std::to_string(image->data.size()) +
                               " (error 54)");
    return std::nullopt;
  }
  // A short picture is noted but still used: 32000 data bytes fill the first 100 rows and leave
  // the other 100 at colour 0.
  if (image->dataLength < kPictureBytes)
    findings.problem(file, "holds " + std::to_string(image->dataLength) +
                               " data bytes; a full-screen picture holds 64000 (320 x 200)");
  // The result has the full screen size whatever the file holds, so callers may read any screen
  // coordinate from it. Data beyond the screen is ignored.
  Bytes screen(kPictureBytes, 0);
  for (size_t i = 0; i < screen.size() && i < image->data.size(); ++i) screen[i] = image->data[i];
  return screen;
}

std::optional<Palette> checkedPalette(Findings& findings, const std::string& file) {
  const auto bytes = findings.read(file, "loading it fails with error 5");
  if (!bytes) return std::nullopt;
  // Only a short file is refused; bytes after the first 768 are not looked at.
  if (bytes->size() < kPaletteFileBytes) {
    findings.problem(file, "only " + std::to_string(bytes->size()) +
                               " bytes; a palette file holds 768 (256 colours x red, green, "
                               "blue), loading it fails with error 5");
    return std::nullopt;
  }
  Palette palette{};
  int tooBright = 0;
  size_t firstTooBright = 0;
  for (size_t i = 0; i < kPaletteFileBytes; ++i) {
    const uint8_t value = (*bytes)[i];
    // The counter is tested before it goes up, so only the first value above the limit records its
    // position.
    if (value > kDacMax && tooBright++ == 0) firstTooBright = i;
    // Three bytes make a colour: byte 7 is the green (7 % 3 = 1) of colour 2 (7 / 3 = 2).
    uint8_t& channel = i % 3 == 0   ? palette[i / 3].r
                       : i % 3 == 1 ? palette[i / 3].g
                                    : palette[i / 3].b;
    // Masking gives the colour as the display would show it, so later brightness checks work on
    // that: 100 becomes 36.
    channel = value & kDacMax;
  }
  if (tooBright > 0)
    findings.problem(file,
                     std::to_string(tooBright) + " values above 63, the first at byte " +
                         std::to_string(firstTooBright) +
                         "; the DAC keeps only the low 6 bits, so such colours come out wrong");
  return palette;
}

std::string printable(const std::string& text) {
  constexpr size_t kShown = 40;
  std::string out;
  // The cut counts bytes of the text, not of the output, where one escaped byte takes four
  // characters. Unsigned char keeps bytes from 128 up from being sign-extended in the hex form.
  for (unsigned char c : text.substr(0, kShown)) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return text.size() > kShown ? out + "..." : out;
}

// The notes add up: 97 gives "character 97 'a' (a lower-case letter)". A blank, 32, gets its
// number only, as quotes around it would show little.
std::string describeCharacter(uint8_t c) {
  std::string text = "character " + std::to_string(c);
  if (c >= 33 && c < 127) text += std::string(" '") + static_cast<char>(c) + "'";
  if (c == 13) text += " (carriage return)";
  if (c == 10) text += " (line feed)";
  if (c >= 'a' && c <= 'z') text += " (a lower-case letter)";
  return text;
}

int runCheck(const Arguments& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: blimztool check DIR\n");
    return 2;
  }
  if (!std::filesystem::is_directory(args[0])) {
    std::fprintf(stderr, "blimztool check: %s is not a directory\n", args[0].c_str());
    return 2;
  }
  // Every check runs whatever the earlier ones found, so one run lists the problems of all kinds
  // of files. Status 2 is kept for a wrong call, 1 for problems found.
  Findings findings(args[0]);
  checkTitleAndFont(findings);
  checkOptionsScreens(findings);
  checkIntro(findings);
  checkInstrumentsAndSongs(findings);
  checkSamples(findings);
  checkTexts(findings);
  checkUserConfig(findings);
  checkPrograms(findings);
  for (const std::string& line : findings.problems()) std::printf("%s\n", line.c_str());
  if (!findings.problems().empty()) {
    std::printf("%zu problem%s in %s\n", findings.problems().size(),
                findings.problems().size() == 1 ? "" : "s", args[0].c_str());
    return 1;
  }
  std::printf("%s: all %d files fit their formats and the screens\n", args[0].c_str(),
              findings.filesChecked());
  return 0;
}

}  // namespace blimztool
