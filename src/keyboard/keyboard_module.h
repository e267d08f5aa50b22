// The key-state table and the keyboard module that keeps it up to date.
#pragma once
#include <cstdint>

#include "driver/bounded_table.h"

using KeyTable = Table<int16_t, 0, 256>;
extern KeyTable keyTable;

void installKeyboardModule();
void removeKeyboardModule();
void reinstallKeyboardModule();
int16_t anyKeyDown();

void resetKeyboardModule();
