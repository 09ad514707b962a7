// SPDX-License-Identifier: Apache-2.0
#pragma once
// A device that answers register reads from its memory, record reads from
// its records (packed as a device packs them) and register writes into its
// memory: the ordinary peer of the link tests and the benchmark.

#include <cstdint>
#include <mutex>
#include <vector>

#include "device_peer.h"

namespace vudero::testing {

class MemoryDevice {
 public:
  MemoryDevice(std::uint8_t address, Bytes memory, Bytes records = {})
      : address_(address), memory_(std::move(memory)), records_(std::move(records)) {}

  Bytes Answer(const Bytes& frame);
  Bytes Memory() const;

  // Memory filled with a recognisable pattern.
  static Bytes Pattern(std::size_t size, unsigned seed);
  // Archive-like records: each one differs from the one before in a few
  // bytes, as consecutive hourly records do.
  static Bytes Records(std::size_t count, unsigned seed);

 private:
  std::uint8_t address_;
  mutable std::mutex mutex_;
  Bytes memory_;
  Bytes records_;
};

}  // namespace vudero::testing
