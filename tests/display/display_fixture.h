// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device images for the display tests, written field by field with the
// model's image writers: a heat meter with device data unless told
// otherwise, and the indicator buffer with its system slots.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "display/display_pass.h"
#include "model/config_layout.h"
#include "model/device_images.h"
#include "model/image_access.h"
#include "model/indicator_block.h"

namespace vudero::testing {

class ConfigWriter {
 public:
  explicit ConfigWriter(std::uint8_t* image) : image_(image) {}
  ConfigWriter& F(std::size_t a, float v) {
    SetImageFloat(image_, kConfigSize, a, v);
    return *this;
  }
  ConfigWriter& U8(std::size_t a, std::uint8_t v) {
    SetImageU8(image_, kConfigSize, a, v);
    return *this;
  }
  ConfigWriter& U16(std::size_t a, std::uint16_t v) {
    SetImageU16(image_, kConfigSize, a, v);
    return *this;
  }
  ConfigWriter& U32(std::size_t a, std::uint32_t v) {
    SetImageU32(image_, kConfigSize, a, v);
    return *this;
  }
  // A total: signed whole part, then the real fraction four bytes on.
  ConfigWriter& Total(std::size_t a, std::uint32_t whole, float fraction) {
    U32(a, whole);
    return F(a + 4, fraction);
  }
  ConfigWriter& Clock(std::uint8_t day, std::uint8_t month) {
    return U8(addr::ClockYear, 0x26)
        .U8(addr::ClockMonth, month)
        .U8(addr::ClockDay, day)
        .U8(addr::ClockHour, 0x12)
        .U8(addr::ClockMinute, 0x34)
        .U8(addr::ClockSecond, 0x56);
  }

 private:
  std::uint8_t* image_;
};

// The images of one test; allocated on the heap, as the buffers are large.
struct Fixture {
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
  DisplaySettings settings;
  DisplayInputs inputs;
  DisplayState state = InitialDisplayState();

  Fixture() {
    Config().Clock(0x16, 0x12).U16(addr::VersionCode, 162).U32(addr::SerialNumber, 12345);
    settings.energyUnit = 0;
  }
  ConfigWriter Config() { return ConfigWriter(images->configImage.data()); }
  void Run() { RunDisplayPass(*images, settings, inputs, state); }

  // Indicator mode; `slot` receives what `fill` writes into a heat meter image.
  template <typename Fill>
  void IndicatorSystem(int system, Fill fill) {
    images->indicatorMode = 1;
    std::array<std::uint8_t, kConfigSize> image{};
    ConfigWriter w(image.data());
    w.Clock(0x16, 0x12).U16(addr::VersionCode, 162);
    fill(w);
    std::uint8_t* slot =
        images->indicatorArchiveBuffer.data() + kSystemSlotBase + kSystemSlotSize * static_cast<std::size_t>(system);
    std::reverse_copy(image.begin(), image.end(), slot);
  }
  // A byte of the indicator's own block, at its device address.
  void IndicatorByte(std::size_t address, std::uint8_t v) { images->indicatorArchiveBuffer[address] = v; }

  // An hourly archive record of the heat meter store, record z from 1.
  void HourRecord(int z, std::uint8_t hour, std::uint32_t qWhole, float qFraction) {
    std::uint8_t* rec = images->heatArchiveStore.data() + kRecordSize * static_cast<std::size_t>(z - 1);
    rec[0] = hour;
    rec[1] = 0x15;
    rec[2] = 0x12;
    rec[3] = 0x26;
    std::memcpy(rec + 36, &qWhole, 4);  // little-endian as stored
    std::memcpy(rec + 40, &qFraction, 4);
    const std::uint32_t number = static_cast<std::uint32_t>(z - 1);
    std::memcpy(rec + 88, &number, 4);
  }
};

}  // namespace vudero::testing
