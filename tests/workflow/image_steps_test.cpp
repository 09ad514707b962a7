#include "workflow/image_steps.h"

#include <gtest/gtest.h>

#include <memory>

namespace vudero {
namespace {

TEST(ImageSteps, HeatArchiveIsCopiedInDeviceOrder) {
  auto images = std::make_unique<DeviceImages>();
  for (std::size_t a = 0; a < images->ReceiveArea.size(); ++a)
    images->ReceiveArea[a] = static_cast<std::uint8_t>(a * 7 + 3);
  CopyHeatArchive(*images);
  EXPECT_EQ(images->HeatArchiveStore.front(), images->ReceiveArea[0x1000]);
  EXPECT_EQ(images->HeatArchiveStore[1], images->ReceiveArea[0x1001]);
  EXPECT_EQ(images->HeatArchiveStore.back(), images->ReceiveArea[0x1000 + 0x40000 - 1]);
}

TEST(ImageSteps, OneShotBytesComeBackFromBaseAndNothingElse) {
  auto images = std::make_unique<DeviceImages>();
  images->ConfigImage.fill(0xAA);
  images->ConfigBase.fill(0x11);
  RestoreOneShotBytes(*images);
  for (std::size_t k = 0; k < kConfigSize; ++k) {
    const bool oneShot = (k >= 548 && k <= 554) || k == 818 || k == 819;
    EXPECT_EQ(images->ConfigImage[k], oneShot ? 0x11 : 0xAA) << k;
  }
}

TEST(ImageSteps, ExtraDecimalsFollowVerificationTime) {
  auto images = std::make_unique<DeviceImages>();
  struct Case {
    std::uint8_t low, high;
    int expected;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 3}, {0, 1, 3},
               // a verification just started carries its flag: a negative signed field
               {10, 0x80, 0}, {10, 0xC0, 0}, {0xFF, 0xFF, 0}};
  for (const Case& c : cases) {
    images->ConfigImage[464] = c.low;
    images->ConfigImage[465] = c.high;
    EXPECT_EQ(ExtraDecimalsAfterStop(*images), c.expected) << int(c.low) << "/" << int(c.high);
  }
}

TEST(ImageSteps, AddressPicksDeviceKindView) {
  const DeviceKindView heat = ViewForAddress(64, "Тепло", "Инд");
  EXPECT_FALSE(heat.indicator);
  EXPECT_EQ(heat.labelVrt, "Тепло");
  EXPECT_TRUE(heat.panelRead);
  EXPECT_FALSE(heat.panelRead2 || heat.panelKontur || heat.tabVrtI);
  const DeviceKindView ind = ViewForAddress(65, "Тепло", "Инд");
  EXPECT_TRUE(ind.indicator);
  EXPECT_EQ(ind.labelVrt, "Инд");
  EXPECT_FALSE(ind.panelRead);
  EXPECT_TRUE(ind.panelRead2 && ind.panelKontur && ind.tabVrtI);
}

}  // namespace
}  // namespace vudero
