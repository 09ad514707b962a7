// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a device sends archive records to a record read: the first record
// plain, then for every later byte a 0 bit when it equals the byte at the
// same place of the record before, or a 1 bit and its eight bits, least
// significant bit first throughout. A record takes one bit per byte and
// eight more per changed byte, so the stream always ends on a whole byte.

#include <cstdint>
#include <span>
#include <vector>

namespace vudero::sim {

// The wire bytes for whole records of kArchiveRecordSize bytes; a partial
// record at the end is left out.
std::vector<std::uint8_t> PackArchiveRecords(std::span<const std::uint8_t> records);

}  // namespace vudero::sim
