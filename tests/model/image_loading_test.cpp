// SPDX-License-Identifier: Apache-2.0
#include "model/image_loading.h"

#include <gtest/gtest.h>

#include <memory>

namespace vudero {
namespace {

TEST(ImageLoading, ReceiveAreaIsReversedIntoImageAndBase) {
  auto images = std::make_unique<DeviceImages>();
  for (std::size_t A = 0; A < kConfigSize; ++A) {
    // A * 7 + 3 makes neighbouring bytes differ, so a reversal that is off by one position fails
    // the comparison.
    images->receiveArea[A] = static_cast<std::uint8_t>(A * 7 + 3);
  }
  images->receiveArea[kConfigSize] = 0xEE;  // beyond the block: not copied
  LoadConfigFromReceive(*images);
  for (std::size_t k = 0; k < kConfigSize; ++k) {
    ASSERT_EQ(images->configImage[k], images->receiveArea[1121 - k]) << k;
  }
  // LoadConfigFromReceive also sets configBase equal to the freshly loaded image.
  EXPECT_EQ(images->configBase, images->configImage);
}

TEST(ImageLoading, SelectSystemTakesTheSlotReversedAndKeepsConfigBase) {
  auto images = std::make_unique<DeviceImages>();
  auto& buffer = images->indicatorArchiveBuffer;
  // The i / 256 term keeps the pattern from repeating every 256 bytes, so a slot taken from the
  // wrong offset shows up.
  for (std::size_t i = 0; i < 0x8000; ++i) buffer[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
  images->configBase.fill(0x5A);

  ASSERT_TRUE(SelectSystem(*images, 3));
  EXPECT_EQ(images->selectedSystem, 3);
  for (std::size_t k = 0; k < kConfigSize; ++k) {
    // For system 3 the config slot starts at buffer offset 10240 and is reversed like a received
    // block.
    ASSERT_EQ(images->configImage[k], buffer[10240 + 1121 - k]) << k;
  }
  for (std::size_t j = 0; j < kIndicatorSize; ++j) {
    // The indicator image always comes from the first 2400 buffer bytes reversed, whatever system
    // is selected.
    ASSERT_EQ(images->indicatorImage[j], buffer[2399 - j]) << j;
  }
  EXPECT_EQ(images->indicatorBase, images->indicatorImage);
  // SelectSystem refreshes indicatorBase but leaves configBase as it found it.
  for (auto b : images->configBase) ASSERT_EQ(b, 0x5A);
}

TEST(ImageLoading, SystemOutsideTheEightChangesNothing) {
  auto images = std::make_unique<DeviceImages>();
  // The buffer is all 0x11, so configImage[0] staying 0 shows that no slot was copied for a
  // refused system.
  images->indicatorArchiveBuffer.assign(images->indicatorArchiveBuffer.size(), 0x11);
  images->selectedSystem = 2;
  for (int system : {-1, 8, 1000}) {
    EXPECT_FALSE(SelectSystem(*images, system));
    EXPECT_EQ(images->selectedSystem, 2);
    EXPECT_EQ(images->configImage[0], 0);
  }
}

TEST(ImageLoading, KindCodeFollowsTheVersionCode) {
  const struct {
    std::uint16_t version;
    int kind;
  } cases[] = {{120, 1}, {320, 2}, {121, 0}, {0, 0}, {137, 0}};
  auto images = std::make_unique<DeviceImages>();
  for (const auto& c : cases) {
    // VersionCode is device address 636, image bytes 484..485.
    images->configImage[484] = static_cast<std::uint8_t>(c.version);
    // The low byte of the version code goes first, at image byte 484.
    images->configImage[485] = static_cast<std::uint8_t>(c.version >> 8);
    EXPECT_EQ(KindCode(*images), c.kind) << c.version;
  }
}

TEST(ImageLoading, AddressesFrom65AreIndicators) {
  EXPECT_TRUE(IsIndicatorAddress(65));
  EXPECT_TRUE(IsIndicatorAddress(70));
  EXPECT_FALSE(IsIndicatorAddress(64));
  EXPECT_FALSE(IsIndicatorAddress(0));
}

}  // namespace
}  // namespace vudero
