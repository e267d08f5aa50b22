// Check of user.cfg: its 24 items read the way the settings reader splits them, then the
// option values against the sliders of the options screen.
#include <array>
#include <cstdint>
#include <limits>

#include "blimztool/check.h"

namespace blimztool {

namespace {

// Reads the settings file item by item as the game would split it, and reports items that are
// missing, are no number, do not fit their type or put a slider out of its range. checkUserConfig
// asks the ItemReader for the name first and for numbers after that, calling atEnd before each
// item. A number then passes through decimal, the range test and, for the options, sliderPosition.
// A bad item is noted and skipped, but the end of the data stops the check.
constexpr uint8_t kBlank = ' ', kComma = ',', kQuote = '"', kCarriageReturn = 13, kLineFeed = 10;
constexpr int kStartCashItem = 15;
constexpr int kSliderEnd = 50, kScreenEdgePosition = 80;

// The finding for an option value whose slider lies outside 0..50, and where it lands.
std::string sliderProblem(const std::string& where, int option, const std::string& text,
                          int64_t position) {
  return where + ": option" + std::to_string(option) + " = " + text +
         " puts its slider at position " + std::to_string(position) +
         (position > kScreenEdgePosition
              ? ", beyond the screen edge (error 5 on the options screen)"
              : ", outside the slider's 0..50");
}

struct Item {
  std::string text;
  int line;  // 1-based line the item starts on
};

// Keeps a reference to the bytes, which must outlive the reader. Call atEnd before each item and
// read on only if it returns false: textItem looks at the current byte without testing for the
// end.
class ItemReader {
 public:
  explicit ItemReader(const Bytes& bytes) : bytes_(bytes) {}

  // Moves the position as well as testing it: blanks before an item are skipped here, so trailing
  // blanks do not pass for another item.
  bool atEnd() {
    while (position_ < bytes_.size() && bytes_[position_] == kBlank) ++position_;
    return position_ >= bytes_.size();
  }
  int line() const { return line_; }

  // The name: up to a comma or carriage return, trailing blanks removed, or quoted.
  std::string textItem() {
    std::string text;
    if (bytes_[position_] == kQuote) {
      // Inside quotes, commas and carriage returns belong to the name. Without a closing quote it
      // runs to the end of the file.
      ++position_;
      while (position_ < bytes_.size() && bytes_[position_] != kQuote) take(text);
      if (position_ < bytes_.size()) ++position_;
    } else {
      while (position_ < bytes_.size() && bytes_[position_] != kComma &&
             bytes_[position_] != kCarriageReturn)
        take(text);
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    endItem();
    return text;
  }

  // A number: up to a blank, comma or carriage return.
  std::string numberItem() {
    std::string text;
    while (position_ < bytes_.size() && bytes_[position_] != kBlank &&
           bytes_[position_] != kComma && bytes_[position_] != kCarriageReturn)
      take(text);
    endItem();
    return text;
  }

 private:
  void take(std::string& text) {
    // A carriage return can get here just from a quoted name. Counting it keeps line() right for
    // the items that follow.
    if (bytes_[position_] == kCarriageReturn) ++line_;
    text += static_cast<char>(bytes_[position_++]);
  }
  // Blanks, then one comma or one carriage return with its line feed.
  void endItem() {
    while (position_ < bytes_.size() && bytes_[position_] == kBlank) ++position_;
    if (position_ >= bytes_.size()) return;
    // Takes a single separator, so "5,,7" yields 5, an empty item and 7; decimal turns the empty
    // one into 0.
    if (bytes_[position_] == kComma) {
      ++position_;
    } else if (bytes_[position_] == kCarriageReturn) {
      ++position_, ++line_;
      if (position_ < bytes_.size() && bytes_[position_] == kLineFeed) ++position_;
    }
  }

  const Bytes& bytes_;
  size_t position_ = 0;
  int line_ = 1;
};

// Optional sign and decimal digits; nothing for any other text.
std::optional<int64_t> decimal(const std::string& text) {
  size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  // An empty text reads as 0, but a sign without digits is not a number.
  if (i == text.size()) return text.empty() ? std::optional<int64_t>(0) : std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // The cap keeps long digit strings from overflowing, yet lies far beyond 32 bits, so the
    // caller still finds such a value out of range.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
  }
  return text[0] == '-' ? -value : value;
}

// The options screen's slider position of each option value (option1..option13).
int64_t sliderPosition(int option, int64_t value) {
  // Option 1 at 5 gives 5 * 10 = 50, the slider's end. Option 8 is divided instead, so 800 gives
  // 50 and its entry in the table is not used.
  static constexpr std::array<int, 13> kScale{10, 50, 50, 5, 50, 50, 50, 0, 1, 50, 50, 25, 50};
  return option == 8 ? value / 16 : value * kScale[static_cast<size_t>(option - 1)];
}

// user.cfg line 11 is read into option10 and line 12 into option11.
int optionOfLine(int line) { return line == 11 ? 10 : line == 12 ? 11 : line - 1; }

}  // namespace

void checkUserConfig(Findings& findings) {
  const auto bytes = findings.read(kUserConfig, "the start-up screen fails with error 53");
  if (!bytes) return;
  ItemReader reader(*bytes);
  for (int item = 1; item <= kUserConfigLines; ++item) {
    if (reader.atEnd()) {
      findings.problem(kUserConfig,
                       "ends before item " + std::to_string(item) + " of 24 (error 62)");
      return;
    }
    const int line = reader.line();
    const std::string where = "line " + std::to_string(line) + ", item " + std::to_string(item);
    if (item == 1) {
      const std::string name = reader.textItem();
      if (reader.line() > line + 1)
        findings.problem(kUserConfig, where + ": the name, quoted, runs over " +
                                          std::to_string(reader.line() - line) +
                                          " lines; every later item is read from the wrong line");
      continue;
    }
    const std::string text = reader.numberItem();
    const auto value = decimal(text);
    if (!value) {
      findings.problem(kUserConfig,
                       where + ": \"" + printable(text) + "\" is not a number (it reads as 0)");
      continue;
    }
    const bool wide = item == kStartCashItem;
    const int64_t low =
        wide ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int16_t>::min();
    const int64_t high =
        wide ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int16_t>::max();
    if (*value < low || *value > high) {
      findings.problem(kUserConfig, where + ": " + printable(text) + " does not fit a " +
                                        (wide ? "32" : "16") + "-bit number (error 6)");
      continue;
    }
    if (item > 14) continue;
    const int option = optionOfLine(item);
    const int64_t position = sliderPosition(option, *value);
    if (position < 0 || position > kSliderEnd)
      findings.problem(kUserConfig, sliderProblem(where, option, text, position));
  }
}

}  // namespace blimztool
