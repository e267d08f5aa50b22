// blimztool: tools for the game's data files. One line per verb in the table below.
#include <cstdio>
#include <cstring>
#include <exception>

#include "blimztool/verbs.h"

namespace {

// Picks a verb by its exact name and hands it the remaining command line. One table drives both
// the lookup and the help text, so a new verb needs only an entry there. A verb's return value
// becomes the exit status; an exception it lets out is printed under its name and gives 1.
struct Verb {
  const char* name;
  const char* usage;
  int (*run)(const blimztool::Arguments&);
};

constexpr Verb kVerbs[] = {
    {"mkdemo", "mkdemo DIR                      write the demo data set into DIR",
     blimztool::runMkdemo},
    {"check", "check DIR                       check every file of a game directory",
     blimztool::runCheck},
    {"topng",
     "topng PICTURE PALETTE OUT.png [SCALE]  a picture or intro frame as PNG (PALETTE: a file or "
     "'default')",
     blimztool::runTopng},
    {"frompng",
     "frompng IN.png OUT [OUT-PALETTE]  an indexed PNG as a picture (320x200) or frame, and its "
     "palette",
     blimztool::runFrompng},
    {"song",
     "song GAMEDIR SONG                a song file listed as text (order, patterns, held notes, "
     "rows)",
     blimztool::runSong},
    {"render",
     "render GAMEDIR SONG OUT.wav [SECONDS] [--opl NAME]  a song played by the front end's "
     "sequencer, as WAV",
     blimztool::runRender},
    {"icon", "icon SIZE OUT.png                the desktop icon, SIZE pixels square",
     blimztool::runIcon},
};

// The stream also decides the exit status: help that was asked for goes to stdout with 0, a wrong
// call to stderr with 2.
int usage(std::FILE* to) {
  std::fprintf(to, "usage: blimztool VERB ARGUMENTS\n");
  for (const Verb& verb : kVerbs) std::fprintf(to, "  blimztool %s\n", verb.usage);
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  // Tested ahead of the table, so a verb named "help" could not be reached.
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) return usage(stdout);
  for (const Verb& verb : kVerbs) {
    if (std::strcmp(argv[1], verb.name) != 0) continue;
    try {
      // Skips the program and verb names, so a verb's args[0] is its first operand; the list is
      // empty when argc is 2.
      return verb.run(blimztool::Arguments(argv + 2, argv + argc));
    } catch (const std::exception& error) {
      std::fprintf(stderr, "blimztool %s: %s\n", verb.name, error.what());
      return 1;
    }
  }
  std::fprintf(stderr, "blimztool: unknown verb '%s'\n", argv[1]);
  return usage(stderr);
}
