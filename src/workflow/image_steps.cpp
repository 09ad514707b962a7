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
  const DeviceIdentity held = IdentityOf(images.ConfigBase);
  LoadConfigFromReceive(images);
  if (IdentityOf(images.ConfigBase) != held) {
    std::fill(images.HeatArchiveStore.begin(), images.HeatArchiveStore.end(), 0);
  }
}

void DropArchiveOfAnotherIndicator(DeviceImages& images) {
  IndicatorImageBytes head;
  std::reverse_copy(images.IndicatorArchiveBuffer.begin(), images.IndicatorArchiveBuffer.begin() + kIndicatorSize,
                    head.begin());
  if (DecodeIndicator(head).IndSerialNumber == DecodeIndicator(images.IndicatorBase).IndSerialNumber) return;
  std::fill(images.IndicatorArchiveBuffer.begin() + kIndicatorHeadSize, images.IndicatorArchiveBuffer.end(), 0);
}

void CopyHeatArchive(DeviceImages& images) {
  const auto from = images.ReceiveArea.begin() + kHeatArchiveOffset;
  std::copy(from, from + kHeatArchiveSize, images.HeatArchiveStore.begin());
}

void RestoreOneShotBytes(DeviceImages& images) {
  for (const DeviceField& f : kCommandFields) {
    const std::size_t first = ImageRange(kConfigSize, f.address, f.width);
    std::copy_n(images.ConfigBase.begin() + first, f.width, images.ConfigImage.begin() + first);
  }
}

void SettleWrittenImage(DeviceImages& images) {
  if (images.IndicatorMode != 0) {
    images.IndicatorBase = images.IndicatorImage;
    return;
  }
  // The device takes a marked value in and keeps it without the marker.
  for (const std::size_t marked : {addr::Du1Size, addr::Du2Size, addr::SchemeCode}) {
    const std::uint16_t value = ImageU16(images.ConfigImage.data(), kConfigSize, marked);
    SetImageU16(images.ConfigImage.data(), kConfigSize, marked, value & 0x7FFF);
  }
  images.ConfigBase = images.ConfigImage;
}

int ExtraDecimalsAfterStop(const DeviceImages& images) {
  // A signed field: a run just started carries its 0x8000 flag and reads negative.
  const int time = ImageI16(images.ConfigImage.data(), kConfigSize, addr::VerificationTime);
  return time > 1 ? 3 : 0;
}

DeviceKindView ViewForAddress(int netAddr, const std::string& heatMeterCaption, const std::string& indicatorCaption) {
  DeviceKindView v;
  v.indicator = IsIndicatorAddress(netAddr);
  v.labelVrt = v.indicator ? indicatorCaption : heatMeterCaption;
  v.panelKontur = v.indicator;
  v.panelRead2 = v.indicator;
  v.panelRead = !v.indicator;
  v.tabVrtI = v.indicator;
  return v;
}

}  // namespace vudero
