// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device side of the protocol: a memory that register reads and writes
// address by byte, and a record space that record reads address by record
// number. Not thread-safe; the simulator serialises access.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/device_clock.h"
#include "sim/device_kind.h"

namespace vudero::sim {

class SimDevice {
 public:
  virtual ~SimDevice() = default;

  // Brings the live values and archives up to the device clock.
  virtual void Refresh() = 0;
  // Bytes beyond the memory read as 0.
  virtual void ReadRegisters(std::uint32_t address, std::size_t length, std::uint8_t* out) = 0;
  // 96-byte records; records beyond the archive memory read as erased (0xFF).
  virtual void ReadRecords(std::uint32_t first, std::size_t count, std::uint8_t* out) = 0;
  // Applies a register write and acts on what it carries.
  virtual void WriteRegisters(std::uint32_t address, const std::uint8_t* data, std::size_t length) = 0;
  // The memory in the program's data file layout.
  virtual std::vector<std::uint8_t> SavedImage() const = 0;

  DeviceClock& Clock() { return clock_; }

 protected:
  explicit SimDevice(DeviceClock clock) : clock_(std::move(clock)) {}

 private:
  DeviceClock clock_;
};

struct DeviceSetup {
  DeviceKind kind = DeviceKind::Heat;
  int scheme = -1;  // -1: the kind's default
  int systems = 1;  // indicator only
  std::uint64_t seed = 1;
  std::uint8_t address = 1;
  std::uint32_t serialNumber = 0;  // 0: from the seed; an indicator's system s has serialNumber + s
  DeviceClock clock;
};

std::unique_ptr<SimDevice> MakeDevice(const DeviceSetup& setup);

// Copies memory[offset, offset + length) to out; what lies beyond the
// memory is filled with `fill`.
void CopyOut(const std::vector<std::uint8_t>& memory, std::size_t offset, std::size_t length, std::uint8_t* out,
             std::uint8_t fill);

}  // namespace vudero::sim
