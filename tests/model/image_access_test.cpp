// SPDX-License-Identifier: Apache-2.0
#include "model/image_access.h"

#include <gtest/gtest.h>

#include <array>

#include "model/device_images.h"

namespace vudero {
namespace {

// Each case pairs a device address A and width w with the first image byte of the field, which is
// size - A - w. For the version code that is 1122 - 636 - 2 = 484, and for the indicator link
// fault 2400 - 2366 - 2 = 32.
TEST(ImageAccess, AddressRuleExamples) {
  struct Case {
    std::size_t size, A, w, first;
  };
  const Case cases[] = {
      {kConfigSize, 0, 4, 1118},                                                               // G1 volume flow
      {kConfigSize, 573, 1, 548},                                                              // clock seconds
      {kConfigSize, 1121, 1, 0},       {kConfigSize, 0, 1, 1121}, {kConfigSize, 636, 2, 484},  // version code
      {kIndicatorSize, 2366, 2, 32},                                                           // indicator link fault
      {kIndicatorSize, 1148, 1, 1251},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageRange(c.size, c.A, c.w), c.first) << "A=" << c.A;
    // A span and its lowest device address are the same rule read backwards.
    EXPECT_EQ(DeviceAddress(c.size, c.first, c.w), c.A) << "A=" << c.A;
  }
  // This is checked at compile time, so DeviceAddress has to stay usable in a constant expression:
  // 1122 - 510 - 17 = 595.
  static_assert(DeviceAddress(kConfigSize, 510, 17) == 595);
}

TEST(ImageAccess, ReversedImageReadsBigEndianDeviceFields) {
  // Device memory with known big-endian fields, reversed as the reads do.
  std::array<std::uint8_t, kConfigSize> device{};
  SetBeFloat(&device[0], 12.5f);
  SetBeU16(&device[636], 320);
  SetBeU32(&device[298], 0xD001u);
  SetBeU32(&device[362], static_cast<std::uint32_t>(-7));
  SetBeU16(&device[552], static_cast<std::uint16_t>(-40));
  device[573] = 0x59;
  std::array<std::uint8_t, kConfigSize> image{};
  // Builds the image byte by byte as image[k] = device[size - 1 - k], the same reversal
  // DeviceMemory::Image performs.
  for (std::size_t k = 0; k < kConfigSize; ++k) image[k] = device[kConfigSize - 1 - k];

  const auto* im = image.data();
  // Each Image* read on the reversed image must agree with the matching Be* read on the untouched
  // device bytes.
  EXPECT_EQ(ImageFloat(im, kConfigSize, 0), 12.5f);
  EXPECT_EQ(BeFloat(&device[0]), 12.5f);
  EXPECT_EQ(ImageU16(im, kConfigSize, 636), 320);
  EXPECT_EQ(BeU16(&device[636]), 320);
  EXPECT_EQ(ImageU32(im, kConfigSize, 298), 0xD001u);
  EXPECT_EQ(ImageI32(im, kConfigSize, 362), -7);
  EXPECT_EQ(BeI32(&device[362]), -7);
  EXPECT_EQ(ImageI16(im, kConfigSize, 552), -40);
  EXPECT_EQ(BeI16(&device[552]), -40);
  EXPECT_EQ(ImageU8(im, kConfigSize, 573), 0x59);
  // The same byte 0x59 reads as 0x59 raw and as 59 when taken as BCD.
  EXPECT_EQ(ImageBcd(im, kConfigSize, 573), 59);
  EXPECT_EQ(Bcd(&device[573]), 59);
}

TEST(ImageAccess, WritersAreTheReadersInverse) {
  std::array<std::uint8_t, kConfigSize> image{};
  auto* im = image.data();
  SetImageFloat(im, kConfigSize, 598, 160.0f);
  SetImageU16(im, kConfigSize, 552, 0x8032);
  SetImageU32(im, kConfigSize, 630, 123456789u);
  SetImageU8(im, kConfigSize, 751, 16);
  EXPECT_EQ(ImageFloat(im, kConfigSize, 598), 160.0f);
  // Device address 552 with width 2 lands at image bytes 1122 - 552 - 2 = 568..569. Reversal turns
  // the device's big-endian order into little-endian order in the image.
  EXPECT_EQ(image[568], 0x32);  // low byte first in the image
  EXPECT_EQ(image[569], 0x80);
  EXPECT_EQ(ImageU32(im, kConfigSize, 630), 123456789u);
  // A one-byte field at device address 751 sits at image byte 1122 - 751 - 1 = 370.
  EXPECT_EQ(image[370], 16);
}

}  // namespace
}  // namespace vudero
