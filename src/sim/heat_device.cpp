// SPDX-License-Identifier: Apache-2.0
#include "sim/heat_device.h"

#include <algorithm>

#include "sim/config_write.h"

namespace vudero::sim {

namespace {
// Size of the configuration area at the head of the saved data file; the archive memory begins
// right after it, at byte 4096, whatever size the block is.
constexpr std::size_t kDataFileConfigArea = 4096;
}

// The archive memory starts all 0xFF before the meter model writes its history into it; archive_
// is declared before meter_, so the vector exists when the model takes its data pointer.
HeatDevice::HeatDevice(const DeviceSetup& setup) : SimDevice(setup.clock), archive_(kHeatArchiveBytes, 0xFF) {
  // A negative scheme in the setup means the kind's default scheme.
  const int scheme = setup.scheme >= 0 ? setup.scheme : DefaultScheme(setup.kind);
  Installation plant = MakeInstallation(setup.kind, scheme, setup.seed);
  // A serial number of 0 keeps the one MakeInstallation drew from the seed.
  if (setup.serialNumber != 0) plant.serialNumber = setup.serialNumber;
  meter_ = std::make_unique<MeterModel>(plant, setup.address, Clock().Now(), archive_.data(), kHeatArchiveLayout);
}

void HeatDevice::Refresh() { meter_->AdvanceTo(Clock().Now()); }

void HeatDevice::ReadRegisters(std::uint32_t address, std::size_t length, std::uint8_t* out) {
  CopyOut(meter_->Block(), address, length, out, 0);
}

void HeatDevice::ReadRecords(std::uint32_t first, std::size_t count, std::uint8_t* out) {
  // Record n begins at byte n * kArchiveRecordSize of the archive memory; the 0xFF passed here
  // matches the erased state of that memory, where register reads pass 0.
  CopyOut(archive_, static_cast<std::size_t>(first) * kArchiveRecordSize, count * kArchiveRecordSize, out, 0xFF);
}

void HeatDevice::WriteRegisters(std::uint32_t address, const std::uint8_t* data, std::size_t length) {
  ApplyConfigurationWrite(*meter_, Clock(), address, data, length);
}

std::vector<std::uint8_t> HeatDevice::SavedImage() const {
  // The program's heat meter data file: the block byte-reversed, zero fill
  // to 4096, then the archive memory in device order.
  std::vector<std::uint8_t> file(kDataFileConfigArea + kHeatArchiveBytes, 0);
  const std::vector<std::uint8_t>& block = meter_->Block();
  // The whole block is reversed, so the last block byte lands at file offset 0 and block byte 0 at
  // offset kBlockSize - 1.
  std::reverse_copy(block.begin(), block.begin() + kBlockSize, file.begin());
  std::copy(archive_.begin(), archive_.end(), file.begin() + kDataFileConfigArea);
  return file;
}

}  // namespace vudero::sim
