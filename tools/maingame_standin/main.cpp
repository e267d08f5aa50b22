// The demo set's MAINGAME.EXE: started by the front end in its own place, it reads the
// user.cfg the front end has just written and says in plain words what it received, also in
// a message box when no terminal shows its output (started from the desktop).
#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "blimztool/option_names.h"

namespace {

constexpr int kLines = 24;
const char* const kBoxTitle = "MAINGAME stand-in";

// Everything said, kept for the message box.
std::string said;

__attribute__((format(printf, 1, 2))) void say(const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  std::vsnprintf(line.data(), line.size(), format, again);
  va_end(again);
  line.pop_back();
  std::fputs(line.c_str(), stdout);
  said += line;
}

// Standard output reaches nobody (no terminal) and a display is there to show a box on; SDL's
// drivers that show nothing would still draw the box on the display, so they count as none.
bool outputUnseen() {
  if (::isatty(STDOUT_FILENO)) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

void showWhatWasSaid() {
  std::fflush(stdout);
  if (outputUnseen())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kBoxTitle, said.c_str(), nullptr);
}

std::vector<std::string> readLines(std::ifstream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void printOption(int number, const std::string& value) {
  const auto& meaning = blimztool::kOptionMeanings[static_cast<size_t>(number - 1)];
  std::string shown = value;
  if (meaning.onOff && (value == "0" || value == "1")) shown = value == "1" ? "on" : "off";
  say("  %-16s %s  (option%d)\n", std::string(meaning.label).c_str(), shown.c_str(), number);
}

}  // namespace

int main() {
  std::ifstream in("user.cfg", std::ios::binary);
  if (!in) {
    say("MAINGAME stand-in: there is no user.cfg in this directory.\n");
    showWhatWasSaid();
    return 0;
  }
  std::vector<std::string> line = readLines(in);
  line.resize(kLines);
  say("MAINGAME stand-in: the front end handed over these settings.\n");
  say("  %-16s %s\n", "Player name", line[0].c_str());
  // Lines 2..10 hold option1..option9; the front end writes option11 before option10.
  for (int option = 1; option <= 9; ++option) printOption(option, trimmed(line[option]));
  printOption(10, trimmed(line[11]));
  printOption(11, trimmed(line[10]));
  printOption(12, trimmed(line[12]));
  printOption(13, trimmed(line[13]));
  const std::array<const char*, 10> rest{
      "Start cash",  "Skip value", "Samples off",   "Music on",       "IRQ",
      "DMA channel", "Base port",  "DMA page port", "DMA count port", "DMA address port"};
  for (size_t i = 0; i < rest.size(); ++i)
    say("  %-16s %s\n", rest[i], trimmed(line[14 + i]).c_str());
  say("The race itself is not part of this demo. Goodbye!\n");
  showWhatWasSaid();
  return 0;
}
