// Build-time converter: PSF1 console fonts into the code page 437 ROM fonts of our VGA, as a
// C++ source file. It fails, naming them, when a character would come out blank.
//   psf2cpp OUT.cpp 8x8 SOURCE... 8x16 SOURCE...
// A SOURCE is a font with a Unicode table (FILE) or one laid out in code page 865 order without
// one (cp865:FILE); each character is taken from the first source that has it.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using Glyph = std::vector<uint8_t>;

struct PsfFont {
  std::string path;
  int height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, int> glyphOfCodePoint;
};

struct RomFont {
  std::string size;  // "8x8" or "8x16"
  int height = 0;
  std::vector<PsfFont> sources;
};

constexpr char kCp865Prefix[] = "cp865:";

// Code page 865 is code page 437 but for three positions.
char32_t cp865ToUnicode(uint8_t byte) {
  switch (byte) {
    case 0x9B:
      return 0x00F8;  // ø, where 437 has ¢
    case 0x9D:
      return 0x00D8;  // Ø, where 437 has ¥
    case 0xAF:
      return 0x00A4;  // ¤, where 437 has »
    default:
      return platform::cp437ToUnicode(byte);
  }
}

// Blank by nature: NUL, the space and the no-break space.
bool blankByNature(int character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

std::vector<uint8_t> readGzip(const std::string& path) {
  std::vector<uint8_t> data;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return data;
  uint8_t buffer[4096];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  gzclose(f);
  return data;
}

// PSF1: magic 0x36 0x04, mode, height, 256 or 512 glyphs; with mode bit 1 a Unicode table of
// 16-bit little-endian code points follows, 0xFFFF ending each glyph's list.
bool parsePsf1(const std::vector<uint8_t>& d, PsfFont& font) {
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) return false;
  const int mode = d[2];
  font.height = d[3];
  const int count = (mode & 1) ? 512 : 256;
  size_t pos = 4;
  for (int g = 0; g < count; ++g) {
    if (pos + font.height > d.size()) return false;
    font.glyphs.emplace_back(d.begin() + pos, d.begin() + pos + font.height);
    pos += font.height;
  }
  if (!(mode & 2)) return true;
  for (int g = 0; g < count && pos + 1 < d.size(); ++g) {
    while (pos + 1 < d.size()) {
      const uint16_t u = d[pos] | (d[pos + 1] << 8);
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) continue;  // a sequence of code points follows: not one character
      font.glyphOfCodePoint.emplace(u, g);
    }
  }
  return true;
}

bool loadSource(const std::string& argument, int height, PsfFont& font) {
  const bool byPosition = argument.rfind(kCp865Prefix, 0) == 0;
  font.path = byPosition ? argument.substr(sizeof kCp865Prefix - 1) : argument;
  if (!parsePsf1(readGzip(font.path), font) || font.height != height) {
    std::fprintf(stderr, "psf2cpp: %s is not a PSF1 font of height %d\n", font.path.c_str(),
                 height);
    return false;
  }
  if (byPosition) {
    font.glyphOfCodePoint.clear();
    for (int position = 1; position < 256; ++position)
      font.glyphOfCodePoint.emplace(cp865ToUnicode(static_cast<uint8_t>(position)), position);
  } else if (font.glyphOfCodePoint.empty()) {
    std::fprintf(stderr, "psf2cpp: %s has no Unicode table\n", font.path.c_str());
    return false;
  }
  return true;
}

Glyph glyphOf(const RomFont& font, int character) {
  if (character == 0) return Glyph(font.height, 0);
  const char32_t codePoint = platform::cp437ToUnicode(static_cast<uint8_t>(character));
  for (const PsfFont& source : font.sources) {
    const auto it = source.glyphOfCodePoint.find(codePoint);
    if (it != source.glyphOfCodePoint.end()) return source.glyphs[it->second];
  }
  return Glyph(font.height, 0);
}

bool isBlank(const Glyph& glyph) {
  for (uint8_t row : glyph)
    if (row) return false;
  return true;
}

std::string describe(int character) {
  char text[48];
  const char32_t codePoint = platform::cp437ToUnicode(static_cast<uint8_t>(character));
  std::snprintf(text, sizeof text, "0x%02X %s (U+%04X)", character,
                platform::cp437ToUtf8(std::string(1, static_cast<char>(character))).c_str(),
                static_cast<unsigned>(codePoint));
  return text;
}

// The table as C++ source, or false (with the blank characters named) when one is missing.
bool writeTable(const RomFont& font, std::string& out) {
  std::string missing;
  int missingCount = 0;
  out += "extern const uint8_t kRomFont" + font.size + "[256][" + std::to_string(font.height) +
         "] = {\n";
  for (int c = 0; c < 256; ++c) {
    const Glyph glyph = glyphOf(font, c);
    if (!blankByNature(c) && isBlank(glyph)) {
      missing += (missingCount++ ? ", " : "") + describe(c);
    }
    out += "  {";
    for (int row = 0; row < font.height; ++row) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "%s0x%02X", row ? "," : "", glyph[row]);
      out += byte;
    }
    out += "},\n";
  }
  out += "};\n";
  if (missingCount == 0) return true;
  std::fprintf(stderr, "psf2cpp: the %s font would have %d blank characters: %s\n",
               font.size.c_str(), missingCount, missing.c_str());
  return false;
}

enum class Parsed { Ok, BadSource, BadUsage };

Parsed parseArguments(int argc, char** argv, std::vector<RomFont>& fonts) {
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "8x8" || argument == "8x16") {
      fonts.push_back({argument, argument == "8x8" ? 8 : 16, {}});
    } else if (fonts.empty()) {
      return Parsed::BadUsage;
    } else {
      fonts.back().sources.emplace_back();
      if (!loadSource(argument, fonts.back().height, fonts.back().sources.back()))
        return Parsed::BadSource;
    }
  }
  const bool complete = fonts.size() == 2 && fonts[0].size == "8x8" && fonts[1].size == "8x16" &&
                        !fonts[0].sources.empty() && !fonts[1].sources.empty();
  return complete ? Parsed::Ok : Parsed::BadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<RomFont> fonts;
  const Parsed parsed = argc < 2 ? Parsed::BadUsage : parseArguments(argc, argv, fonts);
  if (parsed == Parsed::BadSource) return 1;
  if (parsed == Parsed::BadUsage) {
    std::fprintf(
        stderr,
        "usage: psf2cpp OUT.cpp 8x8 SOURCE... 8x16 SOURCE...  (SOURCE: FILE or cp865:FILE)\n");
    return 2;
  }
  std::string text =
      "// Generated by psf2cpp from the console fonts; do not edit.\n#include <cstdint>\n";
  text += "namespace platform {\n";
  const bool smallComplete = writeTable(fonts[0], text);  // both tables, so all blanks are named
  const bool largeComplete = writeTable(fonts[1], text);
  text += "}  // namespace platform\n";
  if (!smallComplete || !largeComplete) return 1;
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "psf2cpp: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return (std::fclose(out) == 0 && written) ? 0 : 1;
}
