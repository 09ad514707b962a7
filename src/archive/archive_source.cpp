// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_source.h"

#include "model/config_block.h"
#include "model/current_values.h"
#include "model/image_loading.h"
#include "model/indicator_block.h"

namespace vudero {

ArchiveSource ArchiveSourceFrom(const DeviceImages& images, int energyUnit) {
  // The mode is loaded once, so the store and the layout chosen below agree with each other.
  const bool indicator = images.indicatorMode.load() != 0;
  const std::vector<std::uint8_t>& store = indicator ? images.indicatorArchiveBuffer : images.heatArchiveStore;
  const CurrentValues current = DecodeCurrentValues(images.configImage);

  ArchiveSource source;
  // This is a pointer into the images' own vector, valid only while that vector lives and is not
  // resized.
  source.store = store.data();
  source.storeSize = store.size();
  source.layout = ArchiveLayoutOf(indicator, images.selectedSystem);
  // Only the three record kinds have write counts; events have none.
  source.writeCounts = {current.hourCount, current.dayCount, current.monthCount};
  source.kindCode = KindCode(images);
  source.schemeCode = DecodeConfig(images.configImage).schemeCode;
  // The fault word comes from whichever indicator block IndicatorBlockInEffect picks.
  source.linkFault = IndicatorBlockInEffect(images).indLinkFault != 0;
  source.energyUnit = energyUnit;
  return source;
}

}  // namespace vudero
