// Splitting a host command line into words, as a shell quotes them but with no expansion.
#include "host/run/command_words.h"

#include <cstring>

namespace host {

// Walks the command once, gathering characters into one word until a blank outside quotes closes
// it. Quoted and bare pieces that touch join up, so a'b c'd gives the single word ab cd.
std::optional<std::vector<std::string>> splitCommandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    // Set before quotes are looked at, so '' still yields an empty word.
    inWord = true;
    if (c == '\\') {
      if (++i == command.size()) return std::nullopt;
      word += command[i];
    } else if (c == '\'') {
      const size_t end = command.find('\'', i + 1);
      if (end == std::string::npos) return std::nullopt;
      word += command.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i; i < command.size() && command[i] != '"'; ++i) {
        // Before other characters the backslash stays: "a\b" keeps all three characters.
        if (command[i] == '\\' && i + 1 < command.size() && std::strchr("\"\\$`", command[i + 1]))
          ++i;
        word += command[i];
      }
      if (i == command.size()) return std::nullopt;
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  // Blanks alone give nothing too.
  if (words.empty()) return std::nullopt;
  return words;
}

}  // namespace host
