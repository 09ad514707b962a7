#include "workflow/image_steps.h"

#include <algorithm>

#include "model/config_layout.h"
#include "model/image_access.h"
#include "model/image_loading.h"

namespace vudero {

void CopyHeatArchive(DeviceImages& images) {
  const auto from = images.ReceiveArea.begin() + kHeatArchiveOffset;
  std::copy(from, from + kHeatArchiveSize, images.HeatArchiveStore.begin());
}

void RestoreOneShotBytes(DeviceImages& images) {
  // Both spans by device address: the seven clock bytes from the year to
  // the seconds, and the command word.
  auto restore = [&](std::size_t address, std::size_t width) {
    const std::size_t first = ImageRange(kConfigSize, address, width);
    std::copy_n(images.ConfigBase.begin() + first, width, images.ConfigImage.begin() + first);
  };
  restore(addr::ClockYear, addr::ClockSecond - addr::ClockYear + 1);
  restore(addr::CommandWord, 2);
}

int ExtraDecimalsAfterStop(const DeviceImages& images) {
  // A signed field: a run just started carries its 0x8000 flag and reads negative.
  const int time = ImageI16(images.ConfigImage.data(), kConfigSize, addr::VerificationTime);
  return time > 1 ? 3 : 0;
}

DeviceKindView ViewForAddress(int netAddr, const std::string& capVrtIVP, const std::string& capVrtI) {
  DeviceKindView v;
  v.indicator = IsIndicatorAddress(netAddr);
  v.labelVrt = v.indicator ? capVrtI : capVrtIVP;
  v.panelKontur = v.indicator;
  v.panelRead2 = v.indicator;
  v.panelRead = !v.indicator;
  v.tabVrtI = v.indicator;
  return v;
}

}  // namespace vudero
