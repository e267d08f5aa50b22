// The 8237 DMA controllers: register file, flip-flop, masks, and byte transfers for devices.
#include "platform/dma_controller.h"

namespace platform {
namespace {

// Turns port accesses into a register index common to both controllers, and lets a device pull
// bytes from memory through transferByte. Programming sets base and current values together;
// transfers move only the current ones, and terminal count either reloads them from the base or
// masks the channel. The flip-flop belongs to the controller, so address and count accesses on any
// of its four channels advance the same low/high state.
constexpr uint16_t kFirstControllerLast = 0x0F;
constexpr uint16_t kSecondControllerFirst = 0xC0;
constexpr uint16_t kSecondControllerLast = 0xDE;

// Registers of one controller, by their index (the port of the first controller).
constexpr int kStatusOrCommand = 0x8;
constexpr int kRequest = 0x9;
constexpr int kSingleMask = 0xA;
constexpr int kMode = 0xB;
constexpr int kClearFlipFlop = 0xC;
constexpr int kMasterClear = 0xD;
constexpr int kClearMasks = 0xE;
constexpr int kWriteMasks = 0xF;

constexpr std::array<uint16_t, kDmaChannels> kPagePorts = {0x87, 0x83, 0x81, 0x82,
                                                           0x8F, 0x8B, 0x89, 0x8A};

constexpr uint8_t kTerminalCountBits = 0x0F;

int channelOfPage(uint16_t port) {
  for (int channel = 0; channel < kDmaChannels; ++channel)
    if (kPagePorts[channel] == port) return channel;
  // No page register: the port handlers then take the port as a controller register.
  return -1;
}

}  // namespace

DmaController::DmaController(ConventionalMemory& memory) : memory_(memory) {}

void DmaController::claimPorts(PortBus& bus) {
  bus.claim(0x00, kFirstControllerLast, this, SoundSync::ReadsAndWrites);
  // The second controller's registers lie two ports apart, so only the even ports are claimed.
  for (uint16_t port = kSecondControllerFirst; port <= kSecondControllerLast; port += 2)
    bus.claim(port, port, this, SoundSync::ReadsAndWrites);
  for (const uint16_t port : kPagePorts) bus.claim(port, port, this, SoundSync::ReadsAndWrites);
}

uint8_t DmaController::readPort(uint16_t port, int64_t /*nowUs*/) {
  // Page ports must be matched first: they lie between the two controllers' ranges, and the
  // subtraction below would give them a negative register index.
  if (const int channel = channelOfPage(port); channel >= 0) return channels_[channel].page;
  if (port <= kFirstControllerLast) return readRegister(0, port);
  return readRegister(1, (port - kSecondControllerFirst) / 2);
}

void DmaController::writePort(uint16_t port, uint8_t value, int64_t /*nowUs*/) {
  if (const int channel = channelOfPage(port); channel >= 0) {
    channels_[channel].page = value;
  } else if (port <= kFirstControllerLast) {
    writeRegister(0, port, value);
  } else {
    writeRegister(1, (port - kSecondControllerFirst) / 2, value);
  }
}

uint8_t DmaController::readRegister(int controller, int reg) {
  // The index holds the channel in its upper bits and address or count in bit 0: port 0xCA is
  // register 5 of the second controller, the count of channel 6.
  if (reg < kStatusOrCommand) return readAddressOrCount(controller * 4 + reg / 2, reg & 1);
  if (reg == kStatusOrCommand) {
    const uint8_t status = controllers_[controller].status;
    controllers_[controller].status &= static_cast<uint8_t>(~kTerminalCountBits);
    return status;
  }
  return 0;  // the temporary register and the write-only ones
}

void DmaController::writeRegister(int controller, int reg, uint8_t value) {
  Controller& c = controllers_[controller];
  if (reg < kStatusOrCommand) {
    writeAddressOrCount(controller * 4 + reg / 2, reg & 1, value);
    return;
  }
  switch (reg) {
    case kStatusOrCommand:
      c.command = value;
      break;
    case kRequest:
      c.request = value;
      break;
    case kSingleMask:
      channels_[controller * 4 + (value & 3)].masked = (value & 4) != 0;
      break;
    case kMode:
      channels_[controller * 4 + (value & 3)].mode = value;
      break;
    case kClearFlipFlop:
      c.highByteNext = false;
      break;
    case kMasterClear:
      masterClear(controller);
      break;
    case kClearMasks:
      setMasks(controller, 0);
      break;
    case kWriteMasks:
      setMasks(controller, value);
      break;
  }
}

// Merges one byte into the base value and copies the whole result to the current one, so 0x34 then
// 0x12 gives 0x1234. After the first byte the current register already holds the new low half with
// the base's old high half. A program clears the flip-flop beforehand to be sure which half comes
// first.
void DmaController::writeAddressOrCount(int channel, bool count, uint8_t value) {
  Controller& c = controllers_[controllerOf(channel)];
  Channel& ch = channels_[channel];
  uint16_t& base = count ? ch.baseCount : ch.baseAddress;
  base = c.highByteNext ? static_cast<uint16_t>((base & 0x00FF) | (value << 8))
                        : static_cast<uint16_t>((base & 0xFF00) | value);
  (count ? ch.currentCount : ch.currentAddress) = base;
  c.highByteNext = !c.highByteNext;
}

uint8_t DmaController::readAddressOrCount(int channel, bool count) {
  Controller& c = controllers_[controllerOf(channel)];
  const Channel& ch = channels_[channel];
  // Each half comes from the live register, not from a latched copy, and reading also advances the
  // flip-flop that writes use.
  const uint16_t current = count ? ch.currentCount : ch.currentAddress;
  const uint8_t value = static_cast<uint8_t>(c.highByteNext ? current >> 8 : current);
  c.highByteNext = !c.highByteNext;
  return value;
}

// Resets the flip-flop, status, command and request, then masks all four channels; their
// addresses, counts, modes and pages stay.
void DmaController::masterClear(int controller) {
  controllers_[controller] = Controller{};
  setMasks(controller, kTerminalCountBits);
}

void DmaController::setMasks(int controller, uint8_t bits) {
  // Bit i stands for the controller's channel i: 0x0B masks channels 0, 1 and 3 and unmasks 2.
  for (int i = 0; i < 4; ++i) channels_[controller * 4 + i].masked = (bits >> i) & 1;
}

bool DmaController::transferByte(int channel, uint8_t& value) {
  if (channel < 0 || channel > 3) return false;
  Channel& ch = channels_[channel];
  // Tested before anything moves, so a refused call leaves both value and the registers unchanged.
  if (ch.masked || modeTransfer(ch.mode) != kTransferReadsMemory) return false;
  value = memory_.read(nextPhysicalAddress(channel));
  // The address is 16 bits wide: it wraps inside the page.
  ch.currentAddress = static_cast<uint16_t>(ch.currentAddress + (modeDecrement(ch.mode) ? -1 : 1));
  // The count is tested before it is decremented, so a programmed count of n delivers n + 1 bytes:
  // 0 gives one byte and 0xFFFF gives 65536. The decrement wraps to 0xFFFF before terminalCount
  // runs, so an auto-initialise reload is not disturbed by it.
  if (ch.currentCount-- == 0) terminalCount(channel);
  return true;
}

void DmaController::terminalCount(int channel) {
  Channel& ch = channels_[channel];
  controllers_[controllerOf(channel)].status |= static_cast<uint8_t>(1 << (channel % 4));
  if (modeAutoInitialise(ch.mode)) {
    ch.currentAddress = ch.baseAddress;
    ch.currentCount = ch.baseCount;
  } else {
    // Later transferByte calls return false until the program unmasks the channel; the current
    // count stays at 0xFFFF.
    ch.masked = true;
  }
}

uint32_t DmaController::nextPhysicalAddress(int channel) const {
  const Channel& ch = channels_[channel];
  if (channel < 4) return (uint32_t{ch.page} << 16) | ch.currentAddress;
  // The shifted address supplies bit 16, so the page's lowest bit is dropped: page 3 with address
  // 0x8001 gives 0x20000 + 0x10002 = 0x30002.
  return (uint32_t{ch.page & 0xFEu} << 16) | ((uint32_t{ch.currentAddress} << 1) & 0x1FFFF);
}

}  // namespace platform
