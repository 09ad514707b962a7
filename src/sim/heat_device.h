// SPDX-License-Identifier: Apache-2.0
#pragma once
// A heat meter or flowmeter: the register memory of its block and its own
// archive memory, which record reads address from record 0.

#include <memory>
#include <vector>

#include "sim/meter_model.h"
#include "sim/sim_device.h"

namespace vudero::sim {

class HeatDevice : public SimDevice {
 public:
  explicit HeatDevice(const DeviceSetup& setup);

  void Refresh() override;
  void ReadRegisters(std::uint32_t address, std::size_t length, std::uint8_t* out) override;
  void ReadRecords(std::uint32_t first, std::size_t count, std::uint8_t* out) override;
  void WriteRegisters(std::uint32_t address, const std::uint8_t* data, std::size_t length) override;
  std::vector<std::uint8_t> SavedImage() const override;

  MeterModel& Meter() { return *meter_; }
  const std::vector<std::uint8_t>& ArchiveMemory() const { return archive_; }

 private:
  std::vector<std::uint8_t> archive_;
  std::unique_ptr<MeterModel> meter_;
};

}  // namespace vudero::sim
