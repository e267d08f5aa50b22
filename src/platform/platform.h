// The platform interfaces the program is written against: ports, memory, console services,
// files, the program environment and program control. Behind them stands the simulated PC.
#pragma once
#include <cstdint>
#include <string>

#include "common/error_code.h"
#include "platform/conventional_memory.h"
#include "platform/ending.h"
#include "platform/video.h"

// I/O ports.
uint8_t readPort(uint16_t port);
void writePort(uint16_t port, uint8_t value);

// Conventional memory by absolute address (the BIOS data area, sample buffers).
uint8_t readMemoryByte(uint32_t address);
void writeMemoryByte(uint32_t address, uint8_t value);
platform::MemoryBlock allocateMemoryBlock(uint32_t lengthBytes);  // raises 7
// A block the DMA controller can read in one transfer: it never crosses a 64 KiB physical
// boundary. Its physical address is block.physicalAddress(). Raises 7.
platform::MemoryBlock allocateDmaBlock(uint32_t lengthBytes);
void freeMemoryBlock(const platform::MemoryBlock& block);
uint8_t* memoryBlockBytes(const platform::MemoryBlock& block);

// Console services.
float timeOfDay();  // seconds since midnight, in clock steps
// The clock's steps since the program started: unlike timeOfDay it never starts again at
// midnight, so a wait that must last its time measures it by these.
int64_t clockSteps();
float secondsOfClockSteps(int64_t steps);
std::string readTypedKey();          // "", one character, or character 0 and the scan code
void pauseSeconds(int16_t seconds);  // ended early by a key press the BIOS sees
int32_t freeMemory();
// One poll of a wait loop that reads nothing else of the platform (the key-state table).
void idlePoll();

// Video. A mode set is the video BIOS's: VideoMemory and the text cleared, the default
// palette loaded; it costs as much as writing all of VideoMemory.
void setVideoMode(platform::ScreenMode mode);
platform::ScreenMode videoMode();
// The cells of the 80x25 text screen, row and column from 0.
platform::TextCell textCell(int row, int column);
void setTextCell(int row, int column, platform::TextCell cell);
void fillTextCells(platform::TextCell cell);
// The DAC loaded with the default palette at once, as the video BIOS does.
void loadDefaultDac();
// VideoMemory at 0xA0000, charged by the byte (platform/video.h).
platform::VideoMemory videoMemory();

// The keyboard interrupt: while a handler is installed, it gets every make and break code
// (the make code, whether an 0xE0 prefix came first, whether the key went up) and the BIOS
// keyboard buffer gets nothing.
using KeyboardHandler = void (*)(uint8_t makeCode, bool extended, bool released);
void installKeyboardHandler(KeyboardHandler handler);
void removeKeyboardHandler();

// Files (DOS semantics, names relative to the game directory).
int16_t openTextRead(const std::string& name);
int16_t openTextWrite(const std::string& name);
int16_t openRaw(const std::string& name);
int32_t fileLength(int16_t handle);
int32_t readFileBytes(int16_t handle, uint8_t* into, int32_t count);
// The next byte of a file; taking a byte from an empty read is the file layer's failure 5.
uint8_t takeFileByte(int16_t handle);
void writeFileBytes(int16_t handle, const uint8_t* from, int32_t count);
void closeFile(int16_t handle);
void closeAllFiles();
void deleteFile(const std::string& name);

// Program environment.
std::string commandLineText();
std::string environmentText(const std::string& name);  // empty when missing

// A diagnostic line on standard error when the host asked for them (--verbose).
void diagnostic(const std::string& text);

// Program control.
// Closes all files and returns to DOS; `how` and `errorCode` say why, for the host.
[[noreturn]] void endProgram(int16_t exitCode, platform::Ending how = platform::Ending::Exit,
                             int16_t errorCode = 0);
// Starts the named program of the game directory in place of this one (ending Launch); 53
// when it is missing, 75 when it cannot be started. The host starts it once the run's
// outputs are written.
[[noreturn]] void startProgramInPlace(const std::string& name);
