// SPDX-License-Identifier: Apache-2.0
#include "sim/record_packer.h"

#include "sim/block_layout.h"

namespace vudero::sim {

// The first whole record is copied as is. Each later byte becomes a single 0 bit when it equals
// the byte one record earlier, else a 1 bit followed by its 8 bits. A trailing partial record is
// dropped.
std::vector<std::uint8_t> PackArchiveRecords(std::span<const std::uint8_t> records) {
  const std::size_t length = records.size() / kArchiveRecordSize * kArchiveRecordSize;
  std::vector<std::uint8_t> wire;
  if (length == 0) return wire;
  wire.assign(records.begin(), records.begin() + kArchiveRecordSize);
  // Bits wait here, lowest first, until a whole byte can go out.
  std::uint32_t waiting = 0;
  unsigned held = 0;
  // At most 7 bits stay held between calls, so 7 + 9 = 16 fits in 32 bits: with 7 held, a 9-bit
  // put makes 16 and emits two bytes.
  const auto put = [&](std::uint32_t bits, unsigned width) {
    waiting |= bits << held;
    held += width;
    for (; held >= 8; held -= 8, waiting >>= 8) wire.push_back(static_cast<std::uint8_t>(waiting & 0xFF));
  };
  for (std::size_t i = kArchiveRecordSize; i < length; ++i) {
    const std::uint8_t byte = records[i];
    if (byte == records[i - kArchiveRecordSize]) {
      put(0, 1);
    } else {
      put(1U | (std::uint32_t{byte} << 1), 9);
    }
  }
  return wire;
}

}  // namespace vudero::sim
