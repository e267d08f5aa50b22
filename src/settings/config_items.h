// The items of user.cfg: one text or number after another, split by the file's item rules
// (blanks skipped, a comma or a line end consumed after each item, quoted texts).
#pragma once
#include <cstdint>
#include <string>

#include "settings/sequential_input.h"

class ConfigItemReader {
 public:
  explicit ConfigItemReader(SequentialInput& input) : input_(input) {}

  // A text item: up to a comma or carriage return, trailing blanks removed; or, when it
  // begins with a double quote, up to the next double quote, line ends included.
  std::string textItem();
  // A number item: up to a blank, comma or carriage return; raises 6 outside the field.
  int16_t shortItem();
  int32_t longItem();

 private:
  void startItem();
  void endItem();
  int64_t numberItem(int64_t lowest, int64_t highest);
  SequentialInput& input_;
};
