// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device images as a read of the simulator's heat meter or full indicator
// leaves them, for the display benchmarks.

#include <algorithm>
#include <memory>

#include "model/image_loading.h"
#include "sim/heat_device.h"
#include "sim/indicator_device.h"

namespace vudero::bench {

// Only the configuration registers go through ReadRegisters and LoadConfigFromReceive. The archive
// is copied straight from the device's memory.
inline std::unique_ptr<DeviceImages> HeatMeterImages() {
  sim::DeviceSetup setup;
  setup.kind = sim::DeviceKind::Heat;
  auto device = sim::MakeDevice(setup);
  auto images = std::make_unique<DeviceImages>();
  device->ReadRegisters(0, kConfigSize, images->receiveArea.data());
  LoadConfigFromReceive(*images);
  const auto& archive = static_cast<sim::HeatDevice&>(*device).ArchiveMemory();
  // If the device's archive is longer than the store, its tail is dropped. If it is shorter, the
  // rest of the store is left as the new DeviceImages made it.
  std::copy_n(archive.begin(), std::min(archive.size(), images->heatArchiveStore.size()),
              images->heatArchiveStore.begin());
  return images;
}

// The whole device memory is copied into the buffer, with no register read or configuration load.
inline std::unique_ptr<DeviceImages> IndicatorImages() {
  sim::DeviceSetup setup;
  setup.kind = sim::DeviceKind::Indicator;
  setup.systems = 8;
  auto device = sim::MakeDevice(setup);
  auto images = std::make_unique<DeviceImages>();
  // The cast is unchecked: it needs the device made for kind Indicator to be an IndicatorDevice.
  const auto& memory = static_cast<sim::IndicatorDevice&>(*device).Memory();
  std::copy_n(memory.begin(), std::min(memory.size(), images->indicatorArchiveBuffer.size()),
              images->indicatorArchiveBuffer.begin());
  images->indicatorMode = 1;
  return images;
}

}  // namespace vudero::bench
