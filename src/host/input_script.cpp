// Input script parsing.
#include "host/input_script.h"

#include <cctype>
#include <sstream>

#include "host/key_names.h"

namespace host {
namespace {

// Turns the script's text into timed events, line by line: the comment is cut off, then the rest
// is split into time, verb and argument. Times are read in milliseconds and stored in
// microseconds. A tap or a typed text expands into press and release pairs. Parsing stops at the
// first bad line, and the events appended before it stay in the vector.
constexpr int64_t kDefaultTapMs = 50;
// Longer than the default tap, so a typed key is up 10 ms before the next goes down.
constexpr int64_t kTypeSpacingMs = 60;

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool parseMs(const std::string& text, int64_t& ms) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // Twelve digits keep stoll from throwing and leave room for the later conversion to
  // microseconds.
  if (text.size() > 12) return false;
  ms = std::stoll(text);
  return true;
}

// A `#` outside double quotes starts a comment.
std::string withoutComment(const std::string& line) {
  // The state flips at each quote, so in `type "#1" # note` only the second # starts a comment.
  // After an unclosed quote, a # is kept as text.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

std::optional<std::string> parseInputScript(const std::string& text, std::vector<ScriptEvent>& events) {
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  int64_t previousUs = 0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    const std::string line = trim(withoutComment(raw));
    if (line.empty()) continue;
    const auto fail = [&](const std::string& why) { return "line " + std::to_string(lineNumber) + ": " + why; };
    std::istringstream words(line);
    std::string timeText, verb;
    words >> timeText >> verb;
    std::string argument;
    // Takes the rest of the line, not one word, so file names and typed texts may hold spaces.
    std::getline(words, argument);
    argument = trim(argument);

    int64_t ms = 0;
    const bool relative = !timeText.empty() && timeText[0] == '+';
    if (!parseMs(relative ? timeText.substr(1) : timeText, ms)) return fail("bad time '" + timeText + "'");
    const int64_t atUs = relative ? previousUs + ms * 1000 : ms * 1000;
    // Only the line's own start time is kept: after `100 tap A 500`, a line with `+50` is at 150
    // ms, not 650.
    previousUs = atUs;

    ScriptEvent event;
    event.atUs = atUs;
    if (verb == "press" || verb == "release") {
      const auto key = keyByName(argument);
      if (!key) return fail("unknown key '" + argument + "'");
      event.verb = verb == "press" ? ScriptEvent::Verb::Press : ScriptEvent::Verb::Release;
      event.key = *key;
      events.push_back(event);
    } else if (verb == "tap") {
      std::istringstream parts(argument);
      std::string name, holdText;
      parts >> name >> holdText;
      const auto key = keyByName(name);
      if (!key) return fail("unknown key '" + name + "'");
      int64_t holdMs = kDefaultTapMs;
      if (!holdText.empty() && !parseMs(holdText, holdMs)) return fail("bad tap length '" + holdText + "'");
      events.push_back({atUs, ScriptEvent::Verb::Press, *key, {}});
      // Events are appended in script order, not sorted by time: this release may lie later than
      // the events of the lines that follow.
      events.push_back({atUs + holdMs * 1000, ScriptEvent::Verb::Release, *key, {}});
    } else if (verb == "type") {
      std::string typed = argument;
      // Quotes keep the outer spaces that trim would remove. The size check leaves a lone quote
      // mark as a character to type.
      if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"') typed = typed.substr(1, typed.size() - 2);
      // Typing "ab" at 1000 ms presses at 1000 and 1060 and releases at 1050 and 1110.
      int64_t t = atUs;
      for (char c : typed) {
        const auto key = keyForCharacter(c);
        if (!key) return fail(std::string("cannot type '") + c + "'");
        events.push_back({t, ScriptEvent::Verb::Press, *key, {}});
        events.push_back({t + kDefaultTapMs * 1000, ScriptEvent::Verb::Release, *key, {}});
        t += kTypeSpacingMs * 1000;
      }
    } else if (verb == "screenshot" || verb == "dump") {
      if (argument.empty()) return fail(verb + " needs a file");
      event.verb = verb == "dump" ? ScriptEvent::Verb::Dump : ScriptEvent::Verb::Screenshot;
      event.file = argument;
      events.push_back(event);
    } else if (verb == "end") {
      if (!argument.empty()) return fail("end takes no argument");
      event.verb = ScriptEvent::Verb::End;
      events.push_back(event);
    } else {
      return fail("unknown verb '" + verb + "'");
    }
  }
  return std::nullopt;
}

}  // namespace host
