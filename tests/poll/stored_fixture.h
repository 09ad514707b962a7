// SPDX-License-Identifier: Apache-2.0
#pragma once
// A simulated device's data file, and the same device as the poller's
// store would hold it: its archive cut into entries at their positions.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "../reports/export_fixture.h"
#include "archive/archive_layout.h"
#include "fleet_store/fleet_store.h"
#include "model/device_images.h"
#include "reports/data_files.h"
#include "sim/civil_time.h"
#include "sim/sim_device.h"

namespace vudero::testing {

// The device's data file written into `dir` and loaded as vudero-cli loads it.
struct SimDataFile {
  std::string path;
  std::unique_ptr<DeviceImages> images = std::make_unique<DeviceImages>();
};

inline SimDataFile MakeSimDataFile(sim::DeviceKind kind, const std::filesystem::path& dir, std::uint64_t seed) {
  sim::DeviceSetup setup;
  setup.kind = kind;
  setup.seed = seed;
  setup.systems = kind == sim::DeviceKind::Indicator ? 2 : 1;
  setup.clock = sim::DeviceClock([] { return sim::JoinCivil(2026, 11, 20, 14, 5, 9); });
  const auto device = sim::MakeDevice(setup);
  device->Refresh();
  SimDataFile file;
  file.path = (dir / (kind == sim::DeviceKind::Indicator ? "device.bin" : "device.qvd")).string();
  const std::vector<std::uint8_t> bytes = device->SavedImage();
  std::ofstream(file.path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(LoadDataFile(file.path, *file.images).loaded) << file.path;
  return file;
}

// Every slot of the system's archive areas that holds something (not the
// heat meter's erased 0xFF, not the indicator's unread zero) as an entry at
// its position, as the poller stores what it reads. `system` 0: heat meter.
inline fleet::StoredMeter CutIntoEntries(const DeviceImages& images, int system) {
  fleet::StoredMeter meter;
  meter.meter = {"m", "tcp:127.0.0.1:1", system == 0 ? 1 : 65, system, std::nullopt, ""};
  const bool indicator = system != 0;
  const std::vector<std::uint8_t>& memory = indicator ? images.indicatorArchiveBuffer : images.heatArchiveStore;
  const std::uint8_t blank = indicator ? 0x00 : 0xFF;
  const std::size_t base = indicator ? kIndicatorRecordsOffset : 0;
  if (indicator)
    meter.head.assign(memory.begin(), memory.begin() + kIndicatorHeadSize);
  else
    meter.head.assign(images.configImage.begin(), images.configImage.end());
  const ArchiveLayout layout = ArchiveLayoutOf(indicator, indicator ? system - 1 : 0);
  for (int kind = 0; kind < fleet::kEntryKinds; ++kind) {
    const std::size_t size = kind == 3 && !indicator ? 16 : kRecordSize;
    for (std::size_t at = layout.starts[kind]; at + size <= layout.starts[kind] + layout.sizes[kind]; at += size) {
      const auto first = memory.begin() + static_cast<std::ptrdiff_t>(at);
      if (std::all_of(first, first + static_cast<std::ptrdiff_t>(size), [&](std::uint8_t b) { return b == blank; }))
        continue;
      fleet::ArchiveEntry entry;
      entry.kind = static_cast<fleet::EntryKind>(kind);
      entry.position = static_cast<std::int64_t>(at - base);
      entry.bytes.assign(first, first + static_cast<std::ptrdiff_t>(size));
      meter.entries.push_back(std::move(entry));
    }
  }
  return meter;
}

}  // namespace vudero::testing
