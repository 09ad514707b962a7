// SPDX-License-Identifier: Apache-2.0
#include "workflow/image_steps.h"

#include <algorithm>

#include "model/config_block.h"
#include "model/config_layout.h"
#include "model/image_access.h"
#include "model/image_loading.h"
#include "model/indicator_block.h"
#include "model/kept_fields.h"

namespace vudero {
namespace {

// Two loads count as the same device only when both the serial number and the kind code match.
struct DeviceIdentity {
  std::uint32_t serialNumber = 0;
  int kind = 0;
  bool operator==(const DeviceIdentity&) const = default;
};

DeviceIdentity IdentityOf(const ConfigImageBytes& image) {
  const std::uint8_t* bytes = image.data();
  return {ImageU32(bytes, kConfigSize, addr::SerialNumber),
          KindCodeOf(ImageU16(bytes, kConfigSize, addr::VersionCode))};
}

}  // namespace

void LoadReceivedDevice(DeviceImages& images) {
  // Taken before the load, because the load overwrites ConfigBase.
  const DeviceIdentity held = IdentityOf(images.configBase);
  LoadConfigFromReceive(images);
  if (IdentityOf(images.configBase) != held) {
    std::fill(images.heatArchiveStore.begin(), images.heatArchiveStore.end(), 0);
  }
}

void DropArchiveOfAnotherIndicator(DeviceImages& images) {
  IndicatorImageBytes head;
  // The buffer holds the head in device order; reversing its first kIndicatorSize bytes gives the
  // layout IndicatorBase has, so both decode alike.
  std::reverse_copy(images.indicatorArchiveBuffer.begin(), images.indicatorArchiveBuffer.begin() + kIndicatorSize,
                    head.begin());
  if (DecodeIndicator(head).indSerialNumber == DecodeIndicator(images.indicatorBase).indSerialNumber) return;
  // Only the rings behind the head are zeroed; the head just read stays.
  std::fill(images.indicatorArchiveBuffer.begin() + kIndicatorHeadSize, images.indicatorArchiveBuffer.end(), 0);
}

void CopyHeatArchive(DeviceImages& images) {
  // Copied in device order, without reversing.
  const auto from = images.receiveArea.begin() + kHeatArchiveOffset;
  std::copy(from, from + kHeatArchiveSize, images.heatArchiveStore.begin());
}

void RestoreOneShotBytes(DeviceImages& images) {
  for (const DeviceField& f : kCommandFields) {
    // ImageRange gives each field's image offset, and the field's width in bytes is copied from
    // there.
    const std::size_t first = ImageRange(kConfigSize, f.address, f.width);
    std::copy_n(images.configBase.begin() + first, f.width, images.configImage.begin() + first);
  }
}

void SettleWrittenImage(DeviceImages& images) {
  // An indicator image has no markers to clear, so it becomes the base exactly as sent.
  if (images.indicatorMode != 0) {
    images.indicatorBase = images.indicatorImage;
    return;
  }
  // The device takes a marked value in and keeps it without the marker.
  for (const std::size_t marked : {addr::Du1Size, addr::Du2Size, addr::SchemeCode}) {
    const std::uint16_t value = ImageU16(images.configImage.data(), kConfigSize, marked);
    // Clearing bit 15 turns 0x8012 into 0x0012.
    SetImageU16(images.configImage.data(), kConfigSize, marked, value & 0x7FFF);
  }
  // Done after the markers are cleared, so the next write's compare does not see them as changes.
  images.configBase = images.configImage;
}

int ExtraDecimalsAfterStop(const DeviceImages& images) {
  // A signed field: a run just started carries its 0x8000 flag and reads negative.
  const int time = ImageI16(images.configImage.data(), kConfigSize, addr::VerificationTime);
  // A value of 2 or more gives 3, and 0, 1 and every negative value give 0: 0x8005 reads as
  // -32763.
  return time > 1 ? 3 : 0;
}

DeviceKindView ViewForAddress(int netAddr, const std::string& meterTitle, const std::string& indicatorTitle) {
  DeviceKindView v;
  // Every flag of the view follows this one test of the address.
  v.indicator = IsIndicatorAddress(netAddr);
  v.deviceTitle = v.indicator ? indicatorTitle : meterTitle;
  v.systemButtons = v.indicator;
  v.indicatorReadPanel = v.indicator;
  v.meterReadPanel = !v.indicator;
  v.indicatorPage = v.indicator;
  return v;
}

}  // namespace vudero
