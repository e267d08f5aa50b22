// Input script parsing.
#include "host/input/input_script.h"

#include <cctype>
#include <sstream>

#include "common/shown_text.h"
#include "host/input/keyboard_layout.h"

namespace host {
namespace {

// Turns script text into a flat list of timed events. parseInputScript feeds lines to an
// InputScriptParser, whose addLine strips the comment, reads time and verb, resolves keys through
// scriptKey or scriptPress and appends what results. Between lines the parser keeps the line
// number and the last time, so lines must come in script order. Events are stored as the lines
// produce them, not sorted by time: a tap's release can be later than the next line's event.
// Parsing stops at the first bad line, and events appended before it stay in the vector.
constexpr int64_t kDefaultTapMs = 50;
// The latest time an event may have: a billion seconds, as --max-seconds allows.
constexpr int64_t kLatestEventUs = int64_t{1000000000} * 1000000;
// Longer than kDefaultTapMs, so a typed key is up before the next goes down; a doubled letter
// would otherwise press a key that is still held.
constexpr int64_t kTypeSpacingMs = 60;

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool isWhole(const std::string& text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The limit of 12 digits keeps std::stoll from throwing and leaves room for the later
// multiplication by 1000. Signs, blanks and empty text fail the digit test.
bool parseMs(const std::string& text, int64_t& ms) {
  if (!isWhole(text, 12)) return false;
  ms = std::stoll(text);
  return true;
}

// Milliseconds with up to three decimals, so a recorded key keeps its microsecond.
bool parseTimeUs(const std::string& text, int64_t& us) {
  const size_t point = text.find('.');
  int64_t ms = 0;
  if (!parseMs(text.substr(0, point), ms)) return false;
  us = ms * 1000;
  if (point == std::string::npos) return true;
  std::string fraction = text.substr(point + 1);
  if (!isWhole(fraction, 3)) return false;
  // Padding makes the fraction count in microseconds: for "12.5" us is 12000 so far, "5" becomes
  // "500", and the sum is 12500.
  fraction.resize(3, '0');
  us += std::stoll(fraction);
  return true;
}

// A `#` outside double quotes starts a comment.
std::string withoutComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

const KeyInfo* scriptKey(const std::string& name, char& typed) {
  typed = 0;
  // keyByName also finds a key by a character, so the name is compared again: "A" ends here with
  // typed 0, while "!" goes on and gives the 1 key with typed '!'.
  if (const KeyInfo* key = keyByName(name); key && std::string(key->name) == name) return key;
  std::string character = name;
  const bool quoted = name.size() == 3 && name.front() == '"' && name.back() == '"';
  if (quoted) character = name.substr(1, 1);
  if (character.size() != 1) return nullptr;
  const char c = character[0];
  // A letter key by itself types what the modifiers make of it, as any key does; a quoted
  // character or a shifted punctuation mark is typed as it stands.
  if (!quoted && std::isalpha(static_cast<unsigned char>(c))) return keyByName(name);
  typed = c;
  return keyForCharacter(c);
}

const KeyInfo* scriptPress(const std::string& argument, Typed& typed) {
  char character = 0;
  const size_t blank = argument.find(' ');
  // The leading quote is tested because the quoted character may itself be a blank, which must not
  // split the argument.
  if (argument.empty() || argument[0] == '"' || blank == std::string::npos) {
    const KeyInfo* key = scriptKey(argument, character);
    typed = Typed::scripted(character);
    return key;
  }
  const KeyInfo* key = keyByName(argument.substr(0, blank));
  if (!key || key->name != argument.substr(0, blank)) return nullptr;
  const std::string given = trim(argument.substr(blank + 1));
  if (given == "none") {
    // given(0) means no character at all, unlike scripted(0), which leaves the key its own.
    typed = Typed::given(0);
    return key;
  }
  if (given.size() < 3 || given.front() != '"' || given.back() != '"') return nullptr;
  const std::optional<uint8_t> byte = cp437ByteOfUtf8(given.substr(1, given.size() - 2));
  if (!byte) return nullptr;
  typed = Typed::given(static_cast<char>(*byte));
  return key;
}

InputScriptParser::InputScriptParser(std::vector<ScriptEvent>& events) : events_(events) {}

std::optional<std::string> InputScriptParser::addLine(const std::string& raw) {
  ++lineNumber_;
  const std::string line = trim(withoutComment(raw));
  if (line.empty()) return std::nullopt;
  const auto fail = [&](const std::string& why) {
    return "line " + std::to_string(lineNumber_) + ": " + why;
  };
  std::istringstream words(line);
  std::string timeText, verb;
  words >> timeText >> verb;
  std::string argument;
  std::getline(words, argument);
  argument = trim(argument);

  int64_t us = 0;
  const bool relative = !timeText.empty() && timeText[0] == '+';
  if (!parseTimeUs(relative ? timeText.substr(1) : timeText, us))
    return fail("bad time '" + shownText(timeText) + "'");
  const int64_t atUs = relative ? previousUs_ + us : us;
  if (atUs > kLatestEventUs) return fail("time '" + shownText(timeText) + "' is past 10^9 seconds");
  // A `+` time counts from the start of the line before, not from the end of its tap or text:
  // after `1000 tap A 200`, `+50` is 1050 ms.
  previousUs_ = atUs;

  ScriptEvent event;
  event.atUs = atUs;
  char ignoredCharacter = 0;
  if (verb == "press" || verb == "release") {
    // A release needs only the key, so its character is dropped, and the two-part form that
    // scriptPress reads is not accepted for it.
    event.key = verb == "press" ? scriptPress(argument, event.typed)
                                : scriptKey(argument, ignoredCharacter);
    if (!event.key) return fail("unknown key '" + shownText(argument) + "'");
    event.verb = verb == "press" ? ScriptEvent::Verb::Press : ScriptEvent::Verb::Release;
    events_.push_back(event);
  } else if (verb == "tap") {
    std::istringstream parts(argument);
    std::string name, holdText;
    parts >> name >> holdText;
    char typed = 0;
    const KeyInfo* key = scriptKey(name, typed);
    if (!key) return fail("unknown key '" + shownText(name) + "'");
    int64_t holdMs = kDefaultTapMs;
    if (!holdText.empty() && !parseMs(holdText, holdMs))
      return fail("bad tap length '" + shownText(holdText) + "'");
    events_.push_back({atUs, ScriptEvent::Verb::Press, key, Typed::scripted(typed), {}});
    events_.push_back({atUs + holdMs * 1000, ScriptEvent::Verb::Release, key, {}, {}});
  } else if (verb == "type") {
    std::string typed = argument;
    if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"')
      typed = typed.substr(1, typed.size() - 2);
    int64_t t = atUs;
    for (char c : typed) {
      const KeyInfo* key = keyForCharacter(c);
      if (!key) return fail("cannot type '" + shownText(std::string(1, c)) + "'");
      // No Shift is pressed for a capital; the character is given whole. `2000 type "Hi"` presses
      // H at 2000 ms and releases it at 2050, then i at 2060 and 2110.
      events_.push_back({t, ScriptEvent::Verb::Press, key, Typed::given(c), {}});
      events_.push_back({t + kDefaultTapMs * 1000, ScriptEvent::Verb::Release, key, {}, {}});
      t += kTypeSpacingMs * 1000;
    }
  } else if (verb == "screenshot" || verb == "dump") {
    if (argument.empty()) return fail(shownText(verb) + " needs a file");
    event.verb = verb == "dump" ? ScriptEvent::Verb::Dump : ScriptEvent::Verb::Screenshot;
    event.file = argument;
    events_.push_back(event);
  } else if (verb == "end") {
    if (!argument.empty()) return fail("end takes no argument");
    event.verb = ScriptEvent::Verb::End;
    events_.push_back(event);
  } else {
    return fail("unknown verb '" + shownText(verb) + "'");
  }
  return std::nullopt;
}

std::optional<std::string> parseInputScript(const std::string& text,
                                            std::vector<ScriptEvent>& events) {
  std::istringstream lines(text);
  std::string raw;
  InputScriptParser parser(events);
  while (std::getline(lines, raw))
    if (auto why = parser.addLine(raw)) return why;
  return std::nullopt;
}

}  // namespace host
