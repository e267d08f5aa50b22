// The AT's two 8237 DMA controllers and their page registers.
//
// Ports of the first controller (channels 0..3, byte transfers):
//   0x00..0x07  channel n: current address at 2n, current count at 2n + 1; each a low byte
//               then a high byte through the byte-pointer flip-flop (a write sets base and
//               current value alike)
//   0x08  read: status, bits 0..3 terminal count reached (cleared by the read), 4..7 requests;
//         write: command (kept, not acted on)
//   0x09  write: request (kept, not acted on)
//   0x0A  single mask: bits 1..0 channel, bit 2 set: mask, clear: unmask
//   0x0B  mode: bits 1..0 channel, 3..2 transfer (01 device to memory, 10 memory to device),
//         bit 4 auto-initialise, bit 5 address decrement, 7..6 demand/single/block/cascade
//   0x0C  clear the byte-pointer flip-flop
//   0x0D  write: master clear (all masked, flip-flop and status cleared)
//   0x0E  clear all masks
//   0x0F  write all masks (bits 0..3)
// The second controller (channels 4..7, word transfers) has the same registers on the even
// ports 0xC0..0xDE: address of channel 4 + n at 0xC0 + 4n, count at 0xC2 + 4n, status/command
// 0xD0, request 0xD2, single mask 0xD4, mode 0xD6, flip-flop 0xD8, master clear 0xDA, clear
// masks 0xDC, write masks 0xDE.
// Page registers, channels 0..7: 0x87 0x83 0x81 0x82 0x8F 0x8B 0x89 0x8A.
//
// A byte channel reads physical address page * 0x10000 + address; its address counts inside
// the 64 KiB page and never carries into the page register, so a transfer that crosses a
// 64 KiB boundary wraps to the start of its page. A word channel reads (page AND 0xFE) *
// 0x10000 + address * 2, wrapping inside 128 KiB.
#pragma once
#include <array>
#include <cstdint>

#include "platform/conventional_memory.h"
#include "platform/port_bus.h"

namespace platform {

constexpr int kDmaChannels = 8;

class DmaController : public PortDevice {
 public:
  explicit DmaController(ConventionalMemory& memory);

  // A transfer in progress moves the registers on: the bus renders the sound, which takes
  // the bytes, up to every access.
  void claimPorts(PortBus& bus);
  uint8_t readPort(uint16_t port, int64_t nowUs) override;
  void writePort(uint16_t port, uint8_t value, int64_t nowUs) override;

  // One memory-to-device byte for the device on byte channel 0..3. False when the channel
  // does not deliver: masked, or not programmed to read memory.
  bool transferByte(int channel, uint8_t& value);

  // The channel's registers as they stand, for tests and dumps.
  uint32_t nextPhysicalAddress(int channel) const;
  uint16_t currentCount(int channel) const { return channels_[channel].currentCount; }
  uint8_t mode(int channel) const { return channels_[channel].mode; }
  bool masked(int channel) const { return channels_[channel].masked; }

 private:
  struct Channel {
    uint16_t baseAddress = 0, currentAddress = 0;
    uint16_t baseCount = 0, currentCount = 0;
    uint8_t mode = 0;
    uint8_t page = 0;
    bool masked = true;
  };
  struct Controller {
    bool highByteNext = false;  // the byte-pointer flip-flop
    uint8_t status = 0;
    uint8_t command = 0;
    uint8_t request = 0;
  };

  // Mode register fields.
  static int modeTransfer(uint8_t mode) { return (mode >> 2) & 3; }
  static bool modeAutoInitialise(uint8_t mode) { return mode & 0x10; }
  static bool modeDecrement(uint8_t mode) { return mode & 0x20; }
  static constexpr int kTransferReadsMemory = 2;

  static int controllerOf(int channel) { return channel / 4; }
  void writeRegister(int controller, int reg, uint8_t value);
  uint8_t readRegister(int controller, int reg);
  void writeAddressOrCount(int channel, bool count, uint8_t value);
  uint8_t readAddressOrCount(int channel, bool count);
  void masterClear(int controller);
  void setMasks(int controller, uint8_t bits);
  void terminalCount(int channel);

  ConventionalMemory& memory_;
  std::array<Channel, kDmaChannels> channels_{};
  std::array<Controller, 2> controllers_{};
};

}  // namespace platform
