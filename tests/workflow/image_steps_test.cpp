// SPDX-License-Identifier: Apache-2.0
#include "workflow/image_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model/config_block.h"
#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

// CopyHeatArchive takes receiveArea[0x1000, 0x41000) into heatArchiveStore in the same order. The
// first, second and last bytes pin the start, the direction and the length.
TEST(ImageSteps, HeatArchiveIsCopiedInDeviceOrder) {
  auto images = std::make_unique<DeviceImages>();
  for (std::size_t a = 0; a < images->receiveArea.size(); ++a)
    images->receiveArea[a] = static_cast<std::uint8_t>(a * 7 + 3);
  CopyHeatArchive(*images);
  EXPECT_EQ(images->heatArchiveStore.front(), images->receiveArea[0x1000]);
  EXPECT_EQ(images->heatArchiveStore[1], images->receiveArea[0x1001]);
  EXPECT_EQ(images->heatArchiveStore.back(), images->receiveArea[0x1000 + 0x40000 - 1]);
}

// The helper checks every byte from index from up to the end. from must not exceed bytes.size().
bool AllBytesAre(const std::vector<std::uint8_t>& bytes, std::size_t from, std::uint8_t value) {
  return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                     [value](std::uint8_t b) { return b == value; });
}

// LoadReceivedDevice always installs the received config as both image and base. It keeps
// heatArchiveStore only in the rows marked kept; otherwise it zeroes the store.
TEST(ImageSteps, AReadOfAnotherDeviceDropsTheHeldHeatArchive) {
  constexpr std::uint32_t kHeldSerial = 12345;
  constexpr std::uint16_t kHeatMeter = 162;
  struct Case {
    const char* name;
    std::uint32_t serial;
    std::uint16_t version;
    bool kept;
  };
  const Case cases[] = {
      {"the same device", kHeldSerial, kHeatMeter, true},
      {"the same device with newer software", kHeldSerial, 163, true},
      {"another serial number", kHeldSerial + 1, kHeatMeter, false},
      {"another kind", kHeldSerial, 320, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto images = std::make_unique<DeviceImages>();
    // The device last loaded, with its archive; an indicator's system
    // shown since then changed ConfigImage only.
    SetImageU32(images->configBase.data(), kConfigSize, addr::SerialNumber, kHeldSerial);
    SetImageU16(images->configBase.data(), kConfigSize, addr::VersionCode, kHeatMeter);
    // configImage's serial 999 matches no row, so the kept rows show that the comparison is made
    // with configBase.
    SetImageU32(images->configImage.data(), kConfigSize, addr::SerialNumber, 999);
    std::fill(images->heatArchiveStore.begin(), images->heatArchiveStore.end(), 0x5A);
    // What the read brought, in device order.
    ConfigImageBytes received{};
    SetImageU32(received.data(), kConfigSize, addr::SerialNumber, c.serial);
    SetImageU16(received.data(), kConfigSize, addr::VersionCode, c.version);
    // The received config is laid into receiveArea reversed. The image equality that follows shows
    // that LoadReceivedDevice reverses it back.
    std::reverse_copy(received.begin(), received.end(), images->receiveArea.begin());

    LoadReceivedDevice(*images);
    EXPECT_EQ(images->configImage, received);
    EXPECT_EQ(images->configBase, received);
    EXPECT_TRUE(AllBytesAre(images->heatArchiveStore, 0, c.kept ? 0x5A : 0));
  }
}

// DropArchiveOfAnotherIndicator compares the serial in the freshly read block with the one in
// indicatorBase. If they differ, it zeroes everything after the head.
TEST(ImageSteps, AnIndicatorReadOfAnotherIndicatorDropsItsRings) {
  constexpr std::size_t kSerialAddress = 2262;  // big-endian in the device
  for (const std::uint32_t readSerial : {7u, 8u}) {
    SCOPED_TRACE(readSerial);
    auto images = std::make_unique<DeviceImages>();
    SetImageU32(images->indicatorBase.data(), kIndicatorSize, kSerialAddress, 7);  // shown last
    auto& buffer = images->indicatorArchiveBuffer;
    std::fill(buffer.begin(), buffer.end(), 0x5A);
    // Shifts of 24, 16, 8 and 0 write the most significant byte first. For 7 that gives 00 00 00
    // 07.
    for (std::size_t i = 0; i < 4; ++i)
      buffer[kSerialAddress + i] = static_cast<std::uint8_t>(readSerial >> (24 - 8 * i));

    DropArchiveOfAnotherIndicator(*images);
    const bool same = readSerial == 7;
    // When the serials match the rings keep 0x5A, and when they differ every byte from
    // kIndicatorHeadSize onward becomes 0.
    EXPECT_TRUE(AllBytesAre(buffer, kIndicatorHeadSize, same ? 0x5A : 0));
    EXPECT_EQ(buffer[kIndicatorHeadSize - 1], 0x5A);  // the head just read stays
  }
}

// The image is 0xAA and the base 0x11, so each byte shows whether it was restored. Exactly 11
// bytes should come back.
TEST(ImageSteps, OneShotBytesComeBackFromBaseAndNothingElse) {
  auto images = std::make_unique<DeviceImages>();
  images->configImage.fill(0xAA);
  images->configBase.fill(0x11);
  RestoreOneShotBytes(*images);
  for (std::size_t k = 0; k < kConfigSize; ++k) {
    // Clock, command word and verification word.
    const bool oneShot = (k >= 548 && k <= 554) || k == 818 || k == 819 || k == 464 || k == 465;
    EXPECT_EQ(images->configImage[k], oneShot ? 0x11 : 0xAA) << k;
  }
}

// SettleWrittenImage drops the top bit of the marked words and copies the image into the base. For
// example, 0x8004 becomes 4, 0x8032 becomes 50, and 0x0019 stays 25. Unmarked bytes stay 0x22.
TEST(ImageSteps, AWholeWriteBecomesTheBaseWithTheChangeMarkersTakenIn) {
  auto images = std::make_unique<DeviceImages>();
  images->configBase.fill(0x11);
  images->configImage.fill(0x22);
  std::uint8_t* image = images->configImage.data();
  SetImageU16(image, kConfigSize, addr::SchemeCode, 0x8004);
  SetImageU16(image, kConfigSize, addr::Du1Size, 0x8032);
  SetImageU16(image, kConfigSize, addr::Du2Size, 0x0019);
  SettleWrittenImage(*images);
  EXPECT_EQ(images->configBase, images->configImage);
  EXPECT_EQ(ImageU16(image, kConfigSize, addr::SchemeCode), 4);
  EXPECT_EQ(ImageU16(image, kConfigSize, addr::Du1Size), 50);
  EXPECT_EQ(ImageU16(image, kConfigSize, addr::Du2Size), 25);
  EXPECT_EQ(images->configImage[0], 0x22);

  // In indicator mode the indicator image was the one written.
  auto indicator = std::make_unique<DeviceImages>();
  indicator->indicatorMode = 1;
  indicator->indicatorImage.fill(0x33);
  indicator->configImage.fill(0x44);
  SettleWrittenImage(*indicator);
  EXPECT_EQ(indicator->indicatorBase, indicator->indicatorImage);
  EXPECT_TRUE(std::all_of(indicator->configBase.begin(), indicator->configBase.end(), [](auto b) { return b == 0; }));
}

// Bytes 464 (low) and 465 (high) form the verification word. In these rows, values 0 and 1 give 0
// and values 2 and 256 give 3. Words with the top bit set, such as 0x800A, 0xC00A and 0xFFFF, give
// 0.
TEST(ImageSteps, ExtraDecimalsFollowVerificationTime) {
  auto images = std::make_unique<DeviceImages>();
  struct Case {
    std::uint8_t low, high;
    int expected;
  } cases[] = {{0, 0, 0},
               {1, 0, 0},
               {2, 0, 3},
               {0, 1, 3},
               // a verification just started carries its flag: a negative signed field
               {10, 0x80, 0},
               {10, 0xC0, 0},
               {0xFF, 0xFF, 0}};
  for (const Case& c : cases) {
    images->configImage[464] = c.low;
    images->configImage[465] = c.high;
    EXPECT_EQ(ExtraDecimalsAfterStop(*images), c.expected) << int(c.low) << "/" << int(c.high);
  }
}

// Address 64 picks the heat view and 65 the indicator view. Each panel flag follows that choice,
// and the title is whichever of the two texts matches.
TEST(ImageSteps, AddressPicksDeviceKindView) {
  const DeviceKindView heat = ViewForAddress(64, "Тепло", "Инд");
  EXPECT_FALSE(heat.indicator);
  EXPECT_EQ(heat.deviceTitle, "Тепло");
  EXPECT_TRUE(heat.meterReadPanel);
  EXPECT_FALSE(heat.indicatorReadPanel || heat.systemButtons || heat.indicatorPage);
  const DeviceKindView ind = ViewForAddress(65, "Тепло", "Инд");
  EXPECT_TRUE(ind.indicator);
  EXPECT_EQ(ind.deviceTitle, "Инд");
  EXPECT_FALSE(ind.meterReadPanel);
  EXPECT_TRUE(ind.indicatorReadPanel && ind.systemButtons && ind.indicatorPage);
}

}  // namespace
}  // namespace vudero
