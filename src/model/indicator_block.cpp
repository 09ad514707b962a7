// SPDX-License-Identifier: Apache-2.0
#include "model/indicator_block.h"

#include "model/config_tables.h"
#include "model/image_access.h"
#include "model/number_format.h"

namespace vudero {
namespace {

// Indicator device addresses.
constexpr std::size_t kLinkFault = 2366;
// Each constant is the lowest device address of its field; ImageReader does the byte reversal, so
// these match the device memory map.
constexpr std::size_t kNetAddress = 2274;
constexpr std::size_t kBaudIndex = 2266;
constexpr std::size_t kSerialNumber = kIndicatorSerialAddress;
constexpr std::size_t kSystemCountAddr = 2256;
constexpr std::size_t kWebOn = 2254;
constexpr std::size_t kIpAddress = 2250;
constexpr std::size_t kIpPort = 2248;
constexpr std::size_t kLinkKind = 2244;
constexpr std::size_t kEnergyUnit = 2242;
constexpr std::size_t kIpMask = 2232;
// Per-system block s: block byte b at device address 2211 - 132 s - b.
constexpr std::size_t kSystemBlockTop = 2211;
constexpr std::size_t kSystemBlockSize = 132;
constexpr std::size_t kClockSecond = 1148;
constexpr std::size_t kClockMinute = 1149;
constexpr std::size_t kClockHour = 1150;
constexpr std::size_t kClockDay = 1152;
constexpr std::size_t kClockMonth = 1153;
constexpr std::size_t kClockYear = 1154;

// The first octet is the byte at the lowest device address, so the text reads in ascending memory
// order.
std::array<std::uint8_t, 4> Octets(const ImageReader& r, std::size_t first) {
  return {r.u8(first), r.u8(first + 1), r.u8(first + 2), r.u8(first + 3)};
}

// On a BCD byte the hex digits are its decimal digits, so 0x59 shows as "59".
std::string Hex2(unsigned v) { return HexText(v, 2); }

}  // namespace

IndicatorSystemBlock DecodeIndicatorSystem(const IndicatorImageBytes& image, int system) {
  IndicatorSystemBlock b;
  // A system outside 0..kSystemCount-1 yields an all-zero block instead of reading outside the
  // image.
  if (system < 0 || system >= kSystemCount) return b;
  const ImageReader r{image.data(), kIndicatorSize};
  const std::size_t top = kSystemBlockTop - kSystemBlockSize * static_cast<std::size_t>(system);
  // Block bytes 9 down to 2 are the address in ascending device order.
  for (std::size_t i = 0; i < 8; ++i) b.zigBeeAddress[i] = r.u8(top - 9 + i);
  for (std::size_t kind = 0; kind < 4; ++kind) {
    b.ringVolume[kind] = r.i32(top - 15 - 4 * kind);  // block bytes 12.., 16.., 20.., 24..
  }
  for (std::size_t kind = 0; kind < 3; ++kind) {
    b.ringPosition[kind] = r.i16(top - 29 - 2 * kind);  // block bytes 28.., 30.., 32..
  }
  // The event ring's position is the only one read unsigned, so a value above 32767 stays positive
  // when widened to int32.
  b.ringPosition[RingEvents] = r.u16(top - 35);  // block bytes 34..35, unsigned
  return b;
}

IndicatorBlock DecodeIndicator(const IndicatorImageBytes& image) {
  const ImageReader r{image.data(), kIndicatorSize};
  IndicatorBlock b;
  b.indLinkFault = r.i16(kLinkFault);
  b.indNetAddress = r.i16(kNetAddress);
  b.indBaudIndex = r.u32(kBaudIndex);
  b.indSerialNumber = r.u32(kSerialNumber);
  b.indSystemCount = r.i16(kSystemCountAddr);
  b.indWebOn = r.i16(kWebOn);
  b.indIpAddress = Octets(r, kIpAddress);
  b.indIpPort = r.i16(kIpPort);
  b.indLinkKind = r.i16(kLinkKind);
  b.indEnergyUnit = r.u16(kEnergyUnit);
  b.indIpMask = Octets(r, kIpMask);
  // Every slot is decoded whatever indSystemCount says, so each system index has a block.
  for (int s = 0; s < kSystemCount; ++s) {
    b.systems[static_cast<std::size_t>(s)] = DecodeIndicatorSystem(image, s);
  }
  b.indClock.second = r.u8(kClockSecond);
  b.indClock.minute = r.u8(kClockMinute);
  b.indClock.hour = r.u8(kClockHour);
  b.indClock.day = r.u8(kClockDay);
  b.indClock.month = r.u8(kClockMonth);
  // The year is 16 bits, so Hex2 shows all its hex digits (at least two), not only the low byte.
  b.indClock.year = r.u16(kClockYear);
  return b;
}

IndicatorBlock IndicatorBlockInEffect(const DeviceImages& images) {
  // A zero block otherwise, never the stale indicator image, so a heat meter takes no indicator
  // values.
  return images.indicatorMode.load() != 0 ? DecodeIndicator(images.indicatorImage) : IndicatorBlock{};
}

std::string IndicatorTimeText(const IndicatorClock& c) {
  return Hex2(c.hour) + ":" + Hex2(c.minute) + ":" + Hex2(c.second);
}

std::string IndicatorDateText(const IndicatorClock& c) {
  return Hex2(c.day) + "." + Hex2(c.month) + "." + Hex2(c.year);
}

std::string OctetsText(const std::array<std::uint8_t, 4>& octets) {
  std::string text;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(octets[i]);
  }
  return text;
}

std::string ZigBeeAddressText(const std::array<std::uint8_t, 8>& address) {
  std::string text;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (i > 0) text += '.';
    text += Hex2(address[i]);
  }
  return text;
}

// Volume and position share one scale; an event volume of 100 records shows as 600.
std::string RingVolumeText(const IndicatorSystemBlock& system, RingKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  // 64-bit so that a garbage volume cannot overflow when scaled.
  const long long scale = kind == RingEvents ? 6 : 1;
  return std::to_string(system.ringVolume[k] * scale) + "/" + std::to_string(system.ringPosition[k] * scale);
}

ControlValues IndicatorPageControls(const IndicatorBlock& block, int selectedSystem) {
  ControlValues c;
  const IndicatorSystemBlock& sys =
      block
          .systems[static_cast<std::size_t>(selectedSystem >= 0 && selectedSystem < kSystemCount ? selectedSystem : 0)];
  c[ctl::LabeledEditTimeVRT].text = IndicatorTimeText(block.indClock);
  c[ctl::LabeledEditDataVRT].text = IndicatorDateText(block.indClock);
  c[ctl::LabeledEditSadrVRT].text = std::to_string(block.indNetAddress);
  c[ctl::LabeledEditPortVRT].text = std::to_string(block.indIpPort);
  c[ctl::LabeledEditNVRT].text = std::to_string(block.indSystemCount);
  c[ctl::LabeledEditWEBVRT].text = block.indWebOn != 0 ? "вкл" : "выкл";
  c[ctl::LabeledEditIPVRT].text = OctetsText(block.indIpAddress);
  c[ctl::LabeledEditMaskVRT].text = OctetsText(block.indIpMask);
  c[ctl::LabeledEditZigBeeVRT].text = block.indLinkKind != 0 ? "ZigBee" : "RS485";
  auto& zigbee = c[ctl::LabeledEditZadrVRT];
  zigbee.text = ZigBeeAddressText(sys.zigBeeAddress);
  // The ZigBee address is shown only when the link kind is nonzero (ZigBee).
  zigbee.visible = block.indLinkKind != 0;
  // An index outside the item list gives itemIndex -1 and empty text, so the combo shows no choice
  // rather than a wrong one.
  auto combo = [&](const ControlName& name, long index, auto& items) {
    auto& v = c[name];
    const bool known = index >= 0 && static_cast<std::size_t>(index) < items.size();
    v.itemIndex = known ? static_cast<int>(index) : -1;
    v.text = known ? std::string(items[static_cast<std::size_t>(index)]) : std::string();
  };
  combo(ctl::ComboBoxRSVRT, static_cast<long>(block.indBaudIndex), kBaudRates);
  combo(ctl::ComboBoxEdVRT, block.indEnergyUnit, kIndicatorEnergyUnits);
  c[ctl::LabeledEditHoursVRT].text = RingVolumeText(sys, RingHourly);
  c[ctl::LabeledEditDayVRT].text = RingVolumeText(sys, RingDaily);
  c[ctl::LabeledEditMonVRT].text = RingVolumeText(sys, RingMonthly);
  c[ctl::LabeledEditSobVRT].text = RingVolumeText(sys, RingEvents);
  return c;
}

}  // namespace vudero
