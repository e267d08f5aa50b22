// The item rules of user.cfg.
#include "settings/config_items.h"

#include <algorithm>
#include <limits>

#include "common/error_code.h"

namespace {

constexpr int kBlank = ' ';
constexpr int kComma = ',';
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kQuote = '"';

bool endsNumber(int byte) {
  return byte == SequentialInput::kEnd || byte == kBlank || byte == kComma ||
         byte == kCarriageReturn;
}

bool endsText(int byte) {
  return byte == SequentialInput::kEnd || byte == kComma || byte == kCarriageReturn;
}

bool isDigit(int byte) { return byte >= '0' && byte <= '9'; }

// The decimal value an item spells: an optional sign and the digits that follow it; a text
// that is no number gives 0. Values past `limit` are held at limit + 1 so that they stay
// out of range without growing further.
int64_t valueOf(const std::string& item, int64_t limit) {
  size_t at = 0;
  const bool negative = !item.empty() && item[0] == '-';
  if (!item.empty() && (item[0] == '-' || item[0] == '+')) at = 1;
  int64_t magnitude = 0;
  for (; at < item.size() && isDigit(static_cast<unsigned char>(item[at])); ++at) {
    magnitude = magnitude * 10 + (item[at] - '0');
    if (magnitude > limit) magnitude = limit + 1;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

void ConfigItemReader::startItem() {
  while (input_.peek() == kBlank) input_.get();
  if (input_.atEnd()) raiseError(kInputPastEndOfFile);
}

void ConfigItemReader::endItem() {
  while (input_.peek() == kBlank) input_.get();
  if (input_.peek() == kComma) {
    input_.get();
  } else if (input_.peek() == kCarriageReturn) {
    input_.get();
    if (input_.peek() == kLineFeed) input_.get();
  }
}

std::string ConfigItemReader::textItem() {
  startItem();
  std::string text;
  if (input_.peek() == kQuote) {
    input_.get();
    while (!input_.atEnd() && input_.peek() != kQuote) appendTextByte(text, input_.get());
    input_.get();  // the closing quote, if there is one
  } else {
    while (!endsText(input_.peek())) appendTextByte(text, input_.get());
    while (!text.empty() && text.back() == kBlank) text.pop_back();
  }
  endItem();
  return text;
}

int64_t ConfigItemReader::numberItem(int64_t lowest, int64_t highest) {
  startItem();
  std::string item;
  while (!endsNumber(input_.peek())) appendTextByte(item, input_.get());
  endItem();
  const int64_t value = valueOf(item, std::max(-lowest, highest));
  if (value < lowest || value > highest) raiseError(kOverflow);
  return value;
}

int16_t ConfigItemReader::shortItem() {
  return static_cast<int16_t>(
      numberItem(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t ConfigItemReader::longItem() {
  return static_cast<int32_t>(
      numberItem(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
