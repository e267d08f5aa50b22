// The demo set's MAINGAME.EXE: started by the front end in its own place, it reads the
// user.cfg the front end has just written and says in plain words what it received.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "blimztool/option_names.h"

namespace {

constexpr int kLines = 24;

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
  std::printf("  %-16s %s  (option%d)\n", std::string(meaning.label).c_str(), shown.c_str(),
              number);
}

}  // namespace

int main() {
  std::ifstream in("user.cfg", std::ios::binary);
  if (!in) {
    std::printf("MAINGAME stand-in: there is no user.cfg in this directory.\n");
    return 0;
  }
  std::vector<std::string> line = readLines(in);
  line.resize(kLines);
  std::printf("MAINGAME stand-in: the front end handed over these settings.\n");
  std::printf("  %-16s %s\n", "Player name", line[0].c_str());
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
    std::printf("  %-16s %s\n", rest[i], trimmed(line[14 + i]).c_str());
  std::printf("The race itself is not part of this demo. Goodbye!\n");
  return 0;
}
