// SPDX-License-Identifier: Apache-2.0
#pragma once
// The indicator "ВРТ-И": its own 2400-byte block, a slot per system holding
// a copy of that system's heat meter block, and per-system archive rings.

#include <memory>
#include <vector>

#include "sim/meter_model.h"
#include "sim/sim_device.h"

namespace vudero::sim {

class IndicatorDevice : public SimDevice {
 public:
  explicit IndicatorDevice(const DeviceSetup& setup);

  void Refresh() override;
  void ReadRegisters(std::uint32_t address, std::size_t length, std::uint8_t* out) override;
  void ReadRecords(std::uint32_t first, std::size_t count, std::uint8_t* out) override;
  void WriteRegisters(std::uint32_t address, const std::uint8_t* data, std::size_t length) override;
  std::vector<std::uint8_t> SavedImage() const override;

  const std::vector<std::uint8_t>& Memory() const { return memory_; }
  MeterModel& System(int s) { return *systems_.at(static_cast<std::size_t>(s)); }
  int SystemCount() const { return static_cast<int>(systems_.size()); }

 private:
  void WriteOwnBlock(const DeviceSetup& setup);

  std::vector<std::uint8_t> memory_;
  std::vector<std::unique_ptr<MeterModel>> systems_;
};

}  // namespace vudero::sim
