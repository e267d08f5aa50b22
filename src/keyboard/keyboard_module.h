// The key-state table and the keyboard module that keeps it up to date.
#pragma once
#include <cstdint>

#include "common/bounded_table.h"

using KeyTable = Table<int16_t, 0, 256>;
extern KeyTable keyTable;

// The handler block: the data bytes of data\keyb.prg, with the KeyTable address written
// over bytes 256..259 (word 128 the segment, word 129 the offset).
using KeyboardModuleBlock = Table<int16_t, 0, 1024>;
extern KeyboardModuleBlock keyboardModule;

// Each table lies at offset 0 of a conventional-memory segment of its own, reserved when
// the shared tables are created.
uint16_t keyTableSegment();
uint16_t keyboardModuleSegment();

void installKeyboardModule();
void removeKeyboardModule();
void reinstallKeyboardModule();
int16_t anyKeyDown();

void resetKeyboardModule();
