// SPDX-License-Identifier: Apache-2.0
#include "fleet/stored_images.h"

#include <algorithm>

namespace vudero::fleet {
namespace {

// Whether `entry` lies inside `area` bytes counted from `base`.
bool Fits(const ArchiveEntry& entry, std::size_t base, std::size_t area) {
  if (entry.position < 0) return false;
  const auto at = base + static_cast<std::size_t>(entry.position);
  return at <= area && entry.bytes.size() <= area - at;
}

void PlaceEntries(const std::vector<ArchiveEntry>& entries, std::size_t base, std::vector<std::uint8_t>& memory) {
  for (const ArchiveEntry& entry : entries)
    std::copy(entry.bytes.begin(), entry.bytes.end(),
              memory.begin() + static_cast<std::ptrdiff_t>(base + entry.position));
}

bool RebuildHeatMeter(const StoredMeter& meter, DeviceImages& images) {
  if (meter.head.size() != kConfigSize) return false;
  for (const ArchiveEntry& entry : meter.entries)
    if (!Fits(entry, 0, kHeatArchiveSize)) return false;
  // As a data file loads: the configuration, the zero-padded head of the
  // receive area, and the archive memory, erased where nothing is stored.
  std::copy(meter.head.begin(), meter.head.end(), images.configImage.begin());
  images.configBase = images.configImage;
  std::fill_n(images.receiveArea.begin(), kHeatArchiveOffset, 0);
  std::copy(meter.head.begin(), meter.head.end(), images.receiveArea.begin());
  images.heatArchiveStore.assign(kHeatArchiveSize, 0xFF);
  PlaceEntries(meter.entries, 0, images.heatArchiveStore);
  images.selectedSystem = 0;
  images.indicatorMode = 0;
  return true;
}

// A read leaves what it did not fetch zero, and the tables take a zero
// record for one never read.
bool RebuildIndicator(const StoredMeter& meter, DeviceImages& images) {
  if (meter.head.empty() || meter.head.size() > kIndicatorHeadSize) return false;
  for (const ArchiveEntry& entry : meter.entries)
    if (!Fits(entry, kIndicatorRecordsOffset, kIndicatorArchiveBufferSize)) return false;
  std::fill(images.indicatorArchiveBuffer.begin(), images.indicatorArchiveBuffer.end(), 0);
  std::copy(meter.head.begin(), meter.head.end(), images.indicatorArchiveBuffer.begin());
  PlaceEntries(meter.entries, kIndicatorRecordsOffset, images.indicatorArchiveBuffer);
  images.selectedSystem = meter.meter.system - 1;
  images.indicatorMode = 1;
  return true;
}

}  // namespace

bool RebuildImages(const StoredMeter& meter, DeviceImages& images) {
  const int system = meter.meter.system;
  if (system == 0) return RebuildHeatMeter(meter, images);
  if (system < 1 || system > kSystemCount) return false;
  return RebuildIndicator(meter, images);
}

}  // namespace vudero::fleet
