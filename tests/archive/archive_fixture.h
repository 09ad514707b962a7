// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small builders of archive records for the decoding tests.

#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/archive_source.h"
#include "archive/record_fields.h"

namespace vudero::testing {

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = v & 0xFF;
  p[1] = v >> 8;
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutTotal(std::uint8_t* rec, std::size_t offset, std::uint32_t whole, float fraction) {
  PutU32(rec + offset, whole);
  std::uint32_t bits;
  std::memcpy(&bits, &fraction, sizeof bits);
  PutU32(rec + offset + 4, bits);
}

struct RecordBuilder {
  std::uint8_t* rec;
  RecordBuilder& Stamp(std::uint8_t hour, std::uint8_t day, std::uint8_t month, std::uint8_t year) {
    rec[record::Hour] = hour;
    rec[record::Day] = day;
    rec[record::Month] = month;
    rec[record::Year] = year;
    return *this;
  }
  RecordBuilder& Total(std::size_t offset, std::uint32_t whole, float fraction = 0) {
    PutTotal(rec, offset, whole, fraction);
    return *this;
  }
  RecordBuilder& U16(std::size_t offset, std::uint16_t v) {
    PutU16(rec + offset, v);
    return *this;
  }
  RecordBuilder& U32(std::size_t offset, std::uint32_t v) {
    PutU32(rec + offset, v);
    return *this;
  }
};

// A heat meter archive store with every record written and valid.
struct HeatArchiveFixture {
  std::vector<std::uint8_t> store = std::vector<std::uint8_t>(kHeatArchiveSize, 0);
  ArchiveSource source;

  HeatArchiveFixture() {
    source.store = store.data();
    source.storeSize = store.size();
    source.layout = ArchiveLayoutOf(false, 0);
    source.writeCounts = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    source.energyUnit = 0;
  }
  // Record i (0-based) of section `kind`, numbered i + 1 as a section the
  // device wrote from its start, so that each record follows the one
  // stored before it; a test may number it otherwise.
  RecordBuilder Record(int kind, int i) {
    RecordBuilder rec{store.data() + source.layout.starts[kind] + kRecordSize * i};
    if (LeU32(rec.rec + record::Number) == 0) rec.U32(record::Number, static_cast<std::uint32_t>(i) + 1);
    return rec;
  }
  std::uint8_t* Event(int i) { return store.data() + source.layout.starts[3] + kEventRecordSize * i; }
};

}  // namespace vudero::testing
