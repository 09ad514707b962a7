// SPDX-License-Identifier: Apache-2.0
#include "model/device_identity.h"

#include <algorithm>
#include <memory>

#include "model/config_block.h"
#include "model/config_layout.h"
#include "model/image_loading.h"
#include "model/indicator_block.h"
#include "model/number_format.h"

namespace vudero {
namespace {

// Runs from SerialNumber through the two bytes at VersionCode, so the length is VersionCode + 2 -
// SerialNumber; the indicator's span is the 4 bytes at its serial address.
constexpr IdentitySpan kMeterIdentity{addr::SerialNumber, addr::VersionCode + 2 - addr::SerialNumber};
constexpr IdentitySpan kIndicatorIdentity{kIndicatorSerialAddress, 4};

// The span's bytes put into an otherwise empty byte-reversed image, so the
// image decoders read them as they read a whole block.
template <typename Image>
std::unique_ptr<Image> PartialImage(const IdentitySpan& span, const std::vector<std::uint8_t>& bytes) {
  auto image = std::make_unique<Image>();
  image->fill(0);
  // Extra bytes beyond the span are dropped, and a short input leaves the rest of the image zero.
  const std::size_t n = std::min(bytes.size(), span.length);
  // Device byte start + i goes to image index size - 1 - (start + i), the byte reversal of a full
  // image; with size 1122, device byte 0 lands at index 1121.
  for (std::size_t i = 0; i < n; ++i) (*image)[image->size() - 1 - (span.start + i)] = bytes[i];
  return image;
}

}  // namespace

IdentitySpan IdentitySpanAt(int networkAddress) {
  return IsIndicatorAddress(networkAddress) ? kIndicatorIdentity : kMeterIdentity;
}

DeviceIdentity DecodeIdentity(int networkAddress, const std::vector<std::uint8_t>& bytes) {
  DeviceIdentity id;
  if (IsIndicatorAddress(networkAddress)) {
    const auto image = PartialImage<IndicatorImageBytes>(kIndicatorIdentity, bytes);
    id.name = "ВРТ-И";
    // An indicator leaves kindCode at 0 and takes its software text from a constant, not from the
    // device.
    id.serialNumber = DecodeIndicator(*image).indSerialNumber;
    id.software = kIndicatorSoftware;
    return id;
  }
  const auto image = PartialImage<ConfigImageBytes>(kMeterIdentity, bytes);
  const ConfigBlock config = DecodeConfig(*image);
  id.kindCode = KindCodeOf(config.versionCode);
  id.name = KindName(id.kindCode);
  id.serialNumber = config.serialNumber;
  // A version code of 215 shows as "2.15".
  id.software = ShowShortest(config.versionCode / 100.0);
  return id;
}

}  // namespace vudero
