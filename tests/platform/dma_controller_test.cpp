// The 8237 DMA controllers through their ports: per-channel registers, page wrap, masks.
#include "platform/dma_controller.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/device_fixture.h"

using namespace testing_support;

namespace {

// Page, address and count ports belong to one channel; the mask, mode, flip-flop and status ports
// are shared by the four channels of a controller, 0 to 3 or 4 to 7.
struct ChannelPorts {
  int channel;
  uint16_t page, address, count, mask, mode, flipFlop, status;
};

// The AT's port map, written out independently of the device's own tables.
const ChannelPorts kChannels[] = {
    {0, 0x87, 0x00, 0x01, 0x0A, 0x0B, 0x0C, 0x08}, {1, 0x83, 0x02, 0x03, 0x0A, 0x0B, 0x0C, 0x08},
    {2, 0x81, 0x04, 0x05, 0x0A, 0x0B, 0x0C, 0x08}, {3, 0x82, 0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x08},
    {4, 0x8F, 0xC0, 0xC2, 0xD4, 0xD6, 0xD8, 0xD0}, {5, 0x8B, 0xC4, 0xC6, 0xD4, 0xD6, 0xD8, 0xD0},
    {6, 0x89, 0xC8, 0xCA, 0xD4, 0xD6, 0xD8, 0xD0}, {7, 0x8A, 0xCC, 0xCE, 0xD4, 0xD6, 0xD8, 0xD0}};

class DmaTest : public DeviceTest {
 protected:
  platform::DmaController& dma() { return platform::machine().dma(); }
  // Sets up one channel in the order a driver would: mask, flip-flop, mode, address, page, count,
  // unmask. The mode comes without its channel bits, and count is one less than the number of
  // transfers.
  void program(const ChannelPorts& c, uint8_t mode, uint8_t page, uint16_t address,
               uint16_t count) {
    // The shared registers number channels 0 to 3 within their controller, so channel 5 is 5 & 3 =
    // 1 there.
    const uint8_t select = static_cast<uint8_t>(c.channel & 3);
    // Bit 2 set masks the channel, so it cannot transfer with half of its new registers. The last
    // write, without that bit, releases it.
    writePort(c.mask, 4 | select);
    // Makes the next byte count as a low byte. Address and count take two bytes each, so the
    // flip-flop is back at low before the count and needs no second reset.
    writePort(c.flipFlop, 0);
    writePort(c.mode, static_cast<uint8_t>(mode | select));
    writePort(c.address, address & 0xFF);
    writePort(c.address, address >> 8);
    writePort(c.page, page);
    writePort(c.count, count & 0xFF);
    writePort(c.count, count >> 8);
    writePort(c.mask, select);
  }
};

TEST_F(DmaTest, EveryChannelTakesPageAddressAndCountOnItsPorts) {
  for (const ChannelPorts& c : kChannels) {
    const uint8_t page = static_cast<uint8_t>(0x13 + c.channel);
    const uint16_t address = static_cast<uint16_t>(0x1234 + 0x1111 * c.channel);
    const uint16_t count = static_cast<uint16_t>(0x0F00 + c.channel);
    program(c, 0x48, page, address, count);
    // Channels 4 to 7 move 16-bit words: the address is doubled and bit 0 of the page is dropped.
    // Channel 6 has page 0x19 and address 0x789A, giving 0x180000 + 0xF134 = 0x18F134.
    const uint32_t expected = c.channel < 4
                                  ? uint32_t{page} * 0x10000 + address
                                  : uint32_t{page & 0xFEu} * 0x10000 + uint32_t{address} * 2;
    EXPECT_EQ(dma().nextPhysicalAddress(c.channel), expected) << c.channel;
    EXPECT_EQ(dma().currentCount(c.channel), count) << c.channel;
    EXPECT_EQ(dma().mode(c.channel) & 0xFC, 0x48) << c.channel;
    EXPECT_FALSE(dma().masked(c.channel)) << c.channel;
    // Read back low byte then high byte through the flip-flop.
    writePort(c.flipFlop, 0);
    EXPECT_EQ(readPort(c.address) | readPort(c.address) << 8, address) << c.channel;
    EXPECT_EQ(readPort(c.count) | readPort(c.count) << 8, count) << c.channel;
    EXPECT_EQ(readPort(c.page), page) << c.channel;
    writePort(c.mask, 4 | (c.channel & 3));
    EXPECT_TRUE(dma().masked(c.channel)) << c.channel;
  }
}

TEST_F(DmaTest, ByteChannelWrapsInsideItsPageAndStopsAtTerminalCount) {
  auto& memory = platform::machine().memory();
  // Only the 16-bit offset counts up, so after 0x2FFFF comes 0x20000 and the page register stays
  // at 2.
  const uint32_t addresses[] = {0x2FFFE, 0x2FFFF, 0x20000, 0x20001};
  for (int i = 0; i < 4; ++i) memory.write(addresses[i], static_cast<uint8_t>(0xA0 + i));
  memory.write(0x30000, 0xEE);  // the next page: never read
  program(kChannels[1], 0x48, 0x02, 0xFFFE, 3);
  for (int i = 0; i < 4; ++i) {
    uint8_t value = 0;
    ASSERT_TRUE(dma().transferByte(1, value)) << i;
    EXPECT_EQ(value, 0xA0 + i) << i;
  }
  uint8_t value = 0;
  EXPECT_FALSE(dma().transferByte(1, value));
  EXPECT_TRUE(dma().masked(1));
  // The count runs 3, 2, 1, 0 over the four transfers and the last one takes it below zero to
  // 0xFFFF. Without auto-initialise, this terminal count also masks the channel.
  EXPECT_EQ(dma().currentCount(1), 0xFFFF);
  // Bit 1 of the low four status bits says that channel 1 reached its terminal count.
  EXPECT_EQ(readPort(0x08) & 0x0F, 0x02);
  EXPECT_EQ(readPort(0x08) & 0x0F, 0x00);  // the read cleared it
}

TEST_F(DmaTest, AutoInitialiseReloadsAndDecrementCountsDown) {
  auto& memory = platform::machine().memory();
  for (uint32_t i = 0; i < 4; ++i) memory.write(0x50100 + i, static_cast<uint8_t>(i));
  // 0x10 is auto-initialise and 0x20 counts the address down. Four bytes go from 0x50103 to
  // 0x50100, then the address and count are reloaded, so the same four come again and the channel
  // stays unmasked.
  program(kChannels[3], 0x48 | 0x10 | 0x20, 0x05, 0x0103, 3);
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) {
    uint8_t value = 0;
    ASSERT_TRUE(dma().transferByte(3, value));
    got.push_back(value);
  }
  EXPECT_EQ(got, (std::vector<int>{3, 2, 1, 0, 3, 2, 1, 0}));
  EXPECT_FALSE(dma().masked(3));
}

TEST_F(DmaTest, MaskedOrDeviceToMemoryChannelDeliversNothing) {
  uint8_t value = 0;
  EXPECT_FALSE(dma().transferByte(1, value));  // masked since power-on
  program(kChannels[1], 0x44, 0x02, 0, 10);    // device to memory
  // The channel is unmasked now, so it is the direction in the mode that stops the transfer.
  EXPECT_FALSE(dma().transferByte(1, value));
  program(kChannels[1], 0x48, 0x02, 0, 10);
  EXPECT_TRUE(dma().transferByte(1, value));
  writePort(0x0F, 0x02);  // all masks: channel 1 masked
  EXPECT_FALSE(dma().transferByte(1, value));
  writePort(0x0E, 0);  // clear masks
  EXPECT_TRUE(dma().transferByte(1, value));
  writePort(0x0D, 0);  // master clear
  EXPECT_FALSE(dma().transferByte(1, value));
}

}  // namespace
