// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_source.h"

#include "model/config_block.h"
#include "model/current_values.h"
#include "model/image_loading.h"
#include "model/indicator_block.h"

namespace vudero {

ArchiveSource ArchiveSourceFrom(const DeviceImages& images, int energyUnit) {
  const bool indicator = images.IndicatorMode.load() != 0;
  const std::vector<std::uint8_t>& store = indicator ? images.IndicatorArchiveBuffer : images.HeatArchiveStore;
  const CurrentValues current = DecodeCurrentValues(images.ConfigImage);

  ArchiveSource source;
  source.store = store.data();
  source.storeSize = store.size();
  source.layout = ArchiveLayoutOf(indicator, images.SelectedSystem);
  source.writeCounts = {current.HourCount, current.DayCount, current.MonthCount};
  source.kindCode = KindCode(images);
  source.schemeCode = DecodeConfig(images.ConfigImage).SchemeCode;
  source.linkFault = IndicatorBlockInEffect(images).IndLinkFault != 0;
  source.energyUnit = energyUnit;
  return source;
}

}  // namespace vudero
