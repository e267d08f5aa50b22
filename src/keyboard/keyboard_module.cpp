// The key-state table and the keyboard component that stands in for the handler image.
//
// The image of data\keyb.prg is machine code that cannot run here: it is still loaded into
// its block and handed the table's address, and its install and remove entries become the
// component's start and stop. The component takes the keyboard
// interrupt's make and break codes and keeps the table: 1 while a key is held, 0 once it is
// released. Keys of the grey cluster (sent with an 0xE0 prefix) land on their base make
// codes, so both arrow clusters steer the menus. While installed it keeps keystrokes from
// the BIOS buffer, as a handler that does not chain to the BIOS does.
#include "keyboard/keyboard_module.h"

#include "platform/platform.h"
#include "screen/pictures.h"

KeyTable keyTable;
KeyboardModule keyboardModule;

namespace {

const char* const kModuleFile = "data\\keyb.prg";
constexpr int kKeyTableSegmentWord = 128;  // byte 256
constexpr int kKeyTableOffsetWord = 129;   // byte 258
constexpr int kLastKeyEntry = 128;         // the program's own entries are 0..128

platform::MemoryBlock keyTableBlock;
platform::MemoryBlock moduleBlock;

void keyEvent(uint8_t makeCode, bool /*extended*/, bool released) {
  keyTable[makeCode] = released ? kKeyReleased : kKeyHeld;
}

// The install entry: from now on the keyboard interrupt goes to the component.
void installEntry() { installKeyboardHandler(keyEvent); }

// The remove entry: the BIOS keyboard handling works again and nothing writes the table.
void removeEntry() { removeKeyboardHandler(); }

}  // namespace

void clearKeyTable() {
  for (int k = 0; k <= kLastKeyEntry; ++k) keyTable[k] = kKeyReleased;
}

uint16_t keyTableSegment() { return keyTableBlock.segment; }
uint16_t keyboardModuleSegment() { return moduleBlock.segment; }

void installKeyboardModule() {
  // An image longer than the block would overrun it: the loader refuses it with 54 (bad file
  // mode) before a byte is placed.
  loadImageFile(kModuleFile, bytesOf(keyboardModule, 0, KeyboardModule::kSize));
  keyboardModule[kKeyTableSegmentWord] = static_cast<int16_t>(keyTableSegment());
  keyboardModule[kKeyTableOffsetWord] = 0;
  installEntry();
}

void removeKeyboardModule() { removeEntry(); }

void reinstallKeyboardModule() {
  installEntry();
  clearKeyTable();
}

int16_t anyKeyDown() {
  keyTable[kNoKey] = 0;
  // The keyboard interrupt comes between two polls of the caller's loop.
  idlePoll();
  for (int k = 0; k <= kLastKeyEntry; ++k)
    if (keyTable[k] != 0) return 1;
  return 0;
}

void resetKeyboardModule() {
  removeKeyboardHandler();
  keyTable.fill(0);
  keyboardModule.fill(0);
  // The tables' places in the memory map; their contents are the tables above.
  keyTableBlock = allocateMemoryBlock(KeyTable::kSize * 2);
  moduleBlock = allocateMemoryBlock(KeyboardModule::kSize * 2);
}
