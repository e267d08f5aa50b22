// The name entry.
#pragma once
#include <cstdint>
#include <string>

// The name typed so far and its width in the bitmap font (always below 200 pixels).
struct NameEntryState {
  std::string name;
  int16_t nameWidth = 0;
};
extern NameEntryState nameEntryState;

std::string enterName();

void resetNameEntry();
