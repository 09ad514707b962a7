// SPDX-License-Identifier: Apache-2.0
// The record unpacker on any wire bytes, and the packer's bytes unpacked
// back to the very records they came from.
// Input: byte 0 even: the rest is wire data unpacked into a buffer of
// byte 0 * 3 bytes; odd: the rest, cut to whole records, goes round trip.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "link/record_packing.h"

using namespace vudero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  RecordUnpacker unpacker;
  const std::uint8_t* body = data + 1;
  const std::size_t bodySize = size - 1;
  if ((data[0] & 1) == 0) {
    const std::size_t capacity = std::size_t{data[0]} * 3;
    std::vector<std::uint8_t> buffer(capacity);
    std::size_t count = 0;
    for (std::size_t i = 0; i < bodySize; ++i) unpacker.UnpackByte(body[i], buffer.data(), count, capacity);
    // Each wire byte carries at most eight flags, so at most eight bytes.
    if (count > 8 * bodySize + kPackedRecordSize) std::abort();
    return 0;
  }
  const std::size_t records = bodySize / kPackedRecordSize;
  const std::vector<std::uint8_t> wire = PackRecords(body, records);
  std::vector<std::uint8_t> back(records * kPackedRecordSize);
  std::size_t count = 0;
  for (std::uint8_t b : wire) unpacker.UnpackByte(b, back.data(), count, back.size());
  if (count != back.size() || (count && std::memcmp(back.data(), body, count) != 0)) std::abort();
  return 0;
}
