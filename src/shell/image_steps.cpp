/*
 * Works on the device memory images held in DeviceImages. It copies the heat archive out of the
 * received area, and resets the clock bytes and the two command-word bytes of the working
 * configuration image to their values in the base image. It also chooses extra decimals from the
 * verification time, and picks which panels, tab and caption go with a device address.
 */
#include "shell/image_steps.h"

#include <algorithm>

#include "model/image_loading.h"

namespace vudero {

namespace {
constexpr std::size_t kClockFirst = 548;
constexpr std::size_t kClockBytes = 7;
constexpr std::size_t kCommandWord = 818;
constexpr std::size_t kVerificationTime = 464;
}  // namespace

void CopyHeatArchive(DeviceImages& images) {
  const auto from = images.ReceiveArea.begin() + kHeatArchiveOffset;
  // kHeatArchiveSize bytes are taken from kHeatArchiveOffset onward, so ReceiveArea must hold at
  // least offset plus size bytes.
  std::copy(from, from + kHeatArchiveSize, images.HeatArchiveStore.begin());
}

void RestoreOneShotBytes(DeviceImages& images) {
  auto restore = [&](std::size_t first, std::size_t count) {
    std::copy_n(images.ConfigBase.begin() + first, count, images.ConfigImage.begin() + first);
  };
  // Both ranges are copied at the same offsets from ConfigBase into ConfigImage, so other edits to
  // ConfigImage are kept.
  restore(kClockFirst, kClockBytes);
  restore(kCommandWord, 2);
}

int ExtraDecimalsAfterStop(const DeviceImages& images) {
  // The time is read as a little-endian 16-bit value; 0 and 1 give no extra decimals, and any
  // larger value gives 3.
  const unsigned time = images.ConfigImage[kVerificationTime] |
                        (unsigned(images.ConfigImage[kVerificationTime + 1]) << 8);
  return time > 1 ? 3 : 0;
}

DeviceKindView ViewForAddress(int netAddr, const std::string& capVrtIVP, const std::string& capVrtI) {
  DeviceKindView v;
  v.indicator = IsIndicatorAddress(netAddr);
  // Indicator addresses show the indicator caption, the indicator panels and the indicator tab.
  // Every other address shows the heat-meter caption and the read panel.
  v.labelVrt = v.indicator ? capVrtI : capVrtIVP;
  v.panelKontur = v.indicator;
  v.panelRead2 = v.indicator;
  v.panelRead = !v.indicator;
  v.tabVrtI = v.indicator;
  return v;
}

}  // namespace vudero
