// The key-state table and the keyboard module that keeps it up to date.
#pragma once
#include <cstdint>

#include "common/bounded_table.h"

using KeyTable = Table<int16_t, 0, 256>;
extern KeyTable keyTable;

// The make codes the screens look up in the KeyTable, and what an entry holds.
constexpr int16_t kKeyEsc = 1;
constexpr int16_t kKeySpace = 57;
constexpr int16_t kKeyUp = 72;
constexpr int16_t kKeyLeft = 75;
constexpr int16_t kKeyRight = 77;
constexpr int16_t kKeyDown = 80;
// Entry 128 is no key: a break code's bit 7 alone. The screens clear it each frame.
constexpr int16_t kNoKey = 128;
constexpr int16_t kKeyHeld = 1;
constexpr int16_t kKeyReleased = 0;

// Entries 0..128, the program's own, back to 0 (released).
void clearKeyTable();

// The handler block: the data bytes of data\keyb.prg, with the KeyTable address written
// over bytes 256..259 (word 128 the segment, word 129 the offset).
using KeyboardModule = Table<int16_t, 0, 1024>;
extern KeyboardModule keyboardModule;

// Each table lies at offset 0 of a conventional-memory segment of its own, reserved when
// the shared tables are created.
uint16_t keyTableSegment();
uint16_t keyboardModuleSegment();

void installKeyboardModule();
void removeKeyboardModule();
void reinstallKeyboardModule();
int16_t anyKeyDown();

void resetKeyboardModule();
