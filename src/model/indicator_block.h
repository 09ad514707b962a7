// SPDX-License-Identifier: Apache-2.0
#pragma once
// The indicator's own block (device bytes 0..2399, byte-reversed in
// IndicatorImage) and the texts of the indicator page.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/control_values.h"
#include "model/device_images.h"

namespace vudero {

using IndicatorImageBytes = std::array<std::uint8_t, kIndicatorSize>;

// Device address of the indicator's serial number (4 bytes).
inline constexpr std::size_t kIndicatorSerialAddress = 2262;
// The indicator keeps no version in its block; the program names this one.
inline constexpr char kIndicatorSoftware[] = "1.37";

// Ring kinds, in the order of the per-system block.
enum RingKind : int { RingHourly = 0, RingDaily = 1, RingMonthly = 2, RingEvents = 3 };

struct IndicatorSystemBlock {
  std::array<std::uint8_t, 8> zigBeeAddress{};  // ascending device address
  // Records; the event ring counts in units of six events.
  std::array<std::int32_t, 4> ringVolume{};
  std::array<std::int32_t, 4> ringPosition{};
};

// BCD bytes; the year is 16 bits shown as its hex digits.
struct IndicatorClock {
  std::uint8_t second = 0, minute = 0, hour = 0, day = 0, month = 0;
  std::uint16_t year = 0;
};

struct IndicatorBlock {
  std::int16_t indLinkFault = 0;
  std::int16_t indNetAddress = 0;
  std::uint32_t indBaudIndex = 0;  // index into kBaudRates
  std::uint32_t indSerialNumber = 0;
  std::int16_t indSystemCount = 0;
  std::int16_t indWebOn = 0;
  std::array<std::uint8_t, 4> indIpAddress{};  // first octet first
  std::int16_t indIpPort = 0;
  std::int16_t indLinkKind = 0;     // 0 RS485, else ZigBee
  std::uint16_t indEnergyUnit = 0;  // index into kIndicatorEnergyUnits
  std::array<std::uint8_t, 4> indIpMask{};
  std::array<IndicatorSystemBlock, kSystemCount> systems{};
  IndicatorClock indClock;
};

inline constexpr std::array<std::string_view, 3> kIndicatorEnergyUnits{"Гкал", "ГДж", "МВт*ч"};

IndicatorBlock DecodeIndicator(const IndicatorImageBytes& image);
// The block that counts for the display and the archives: the indicator's
// in indicator mode, a zero block otherwise, so that a heat meter read or
// opened after an indicator takes nothing of it (no link fault, no address).
IndicatorBlock IndicatorBlockInEffect(const DeviceImages& images);
IndicatorSystemBlock DecodeIndicatorSystem(const IndicatorImageBytes& image, int system);

// "hh:mm:ss" and "dd.mm.yyyy" (the year's hex digits, at least two).
std::string IndicatorTimeText(const IndicatorClock& clock);
std::string IndicatorDateText(const IndicatorClock& clock);
// "192.168.0.10".
std::string OctetsText(const std::array<std::uint8_t, 4>& octets);
// Eight hex bytes joined by ".".
std::string ZigBeeAddressText(const std::array<std::uint8_t, 8>& address);
// Volume "/" position, both × 6 for the event ring.
std::string RingVolumeText(const IndicatorSystemBlock& system, RingKind kind);

// The controls of the page "Конфигурация ВРТ-И" for the selected system.
ControlValues IndicatorPageControls(const IndicatorBlock& block, int selectedSystem);

}  // namespace vudero
