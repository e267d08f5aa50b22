// Option values to and from text.
#include "host/run/option_values.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace host {

// Turns option text into typed values and back. The parsing functions return nothing unless the
// whole text fits the form, and the number and switch setters build on them, storing a result only
// once it has passed. The range limits come from the caller of each setter.
constexpr int64_t kUsPerSecond = 1000000;

std::optional<bool> onOffValue(const std::string& text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

std::string onOffText(bool on) { return on ? "on" : "off"; }

std::optional<long> wholeValue(const std::string& text, int base) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, base);
  // An unmoved end means no digits were found, and a character left at end means something follows
  // the number, so "12x" is refused.
  if (end == text.c_str() || *end || n < 0) return std::nullopt;
  return n;
}

std::string hexText(long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%lX", n);
  return text;
}

std::optional<double> numberValue(const std::string& text) {
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end) return std::nullopt;
  return n;
}

std::string numberText(double n) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, n);
  // to_chars writes no terminating zero, so the string's length comes from the pointer it returns.
  return std::string(text, written.ptr);
}

std::optional<int64_t> timeOfDayValue(const std::string& text) {
  unsigned h = 0, m = 0, s = 0;
  char tail = 0;
  // The %c matches only when something follows the seconds, which makes the count 4 instead of 3
  // and refuses "01:02:03x".
  if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &h, &m, &s, &tail) != 3 || h > 23 || m > 59 ||
      s > 59)
    return std::nullopt;
  // "01:02:03" gives (1 * 60 + 2) * 60 + 3 = 3723 seconds, so 3723000000 us. That is beyond 32
  // bits, hence the int64_t from the first factor on.
  return ((int64_t{h} * 60 + m) * 60 + s) * kUsPerSecond;
}

std::string timeOfDayText(int64_t us) {
  const int64_t seconds = us / kUsPerSecond;
  char text[16];
  // Hours wrap at 24, so a time of 86400 seconds is written as 00:00:00.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

bool setOnOff(bool& field, const std::string& text) {
  const auto on = onOffValue(text);
  if (on) field = *on;
  return on.has_value();
}

bool setName(std::string& field, const std::string& text) {
  field = text;
  return !text.empty();
}

bool setNumber(double& field, const std::string& text, double lowest, double highest) {
  const auto n = numberValue(text);
  // !(a && b) also refuses NaN.
  if (!n || !(*n >= lowest && *n <= highest)) return false;
  field = *n;
  return true;
}

bool setWhole(int& field, const std::string& text, int base, long lowest, long highest) {
  const auto n = wholeValue(text, base);
  if (!n || *n < lowest || *n > highest) return false;
  // The cast keeps the value only while the caller's lowest and highest lie within int.
  field = static_cast<int>(*n);
  return true;
}

}  // namespace host
