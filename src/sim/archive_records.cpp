// SPDX-License-Identifier: Apache-2.0
#include "sim/archive_records.h"

#include <cmath>
#include <cstring>

#include "sim/byte_order.h"

namespace vudero::sim {
namespace {

// A total takes 8 bytes: the whole part as a 4-byte little-endian integer, then the fraction as a
// little-endian float.
void PutTotal(std::uint8_t* out, double value) {
  const TotalParts parts = SplitTotal(value);
  PutLe(out, 4, parts.whole);
  PutLeFloat(out + 4, parts.fraction);
}

}  // namespace

TotalParts SplitTotal(double value) {
  const double whole = std::floor(value);
  // Floor keeps the fraction in [0, 1). For example, 12.75 gives 12 and 0.75, and -0.25 gives a
  // floor of -1, which wraps to 0xFFFFFFFF, with 0.75.
  return {static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)), static_cast<float>(value - whole)};
}

void EncodeArchiveRecord(const ArchiveRecord& r, std::uint8_t* out) {
  // Zero-filling leaves bytes 76..87 and 94..95 zero, since nothing below writes them.
  std::memset(out, 0, 96);
  const CivilFields when = SplitCivil(r.stamp);
  // Only the hour, day, month and two-digit year are stamped, each as BCD; minutes and seconds are
  // dropped.
  out[0] = ToBcd(when.hour);
  out[1] = ToBcd(when.day);
  out[2] = ToBcd(when.month);
  out[3] = ToBcd(when.year % 100);
  PutTotal(out + 4, r.totals.m1);
  PutTotal(out + 12, r.totals.m2);
  PutTotal(out + 20, r.totals.v1);
  PutTotal(out + 28, r.totals.v2);
  PutTotal(out + 36, r.totals.q);
  // The cast keeps the bit pattern, so the no-value marker -1 is stored as 0xFFFF.
  PutLe(out + 44, 2, static_cast<std::uint16_t>(r.t1));
  PutLe(out + 46, 2, static_cast<std::uint16_t>(r.t2));
  PutLe(out + 48, 2, static_cast<std::uint16_t>(r.t3));
  PutLe(out + 50, 2, r.p1);
  PutLe(out + 52, 2, r.p2);
  PutLe(out + 54, 2, r.p3);
  // The conversion to an integer drops any fraction of a second from the time counters.
  PutLe(out + 56, 4, static_cast<std::uint32_t>(r.totals.terr));
  PutLe(out + 60, 4, static_cast<std::uint32_t>(r.totals.tdt));
  PutLe(out + 64, 4, static_cast<std::uint32_t>(r.totals.tgmax));
  PutLe(out + 68, 4, static_cast<std::uint32_t>(r.totals.tgmin));
  PutLe(out + 72, 4, static_cast<std::uint32_t>(r.totals.tall));
  PutLe(out + 88, 4, r.number);
  PutLe(out + 92, 2, r.faults);
}

void EncodeEventRecord(const EventRecord& r, std::uint8_t* out) {
  // The stamp, code, what and count fill bytes 0..11; bytes 12..15 stay zero.
  std::memset(out, 0, 16);
  const CivilFields when = SplitCivil(r.stamp);
  out[0] = ToBcd(when.second);
  out[1] = ToBcd(when.minute);
  out[2] = ToBcd(when.hour);
  out[3] = ToBcd(when.day);
  out[4] = ToBcd(when.month);
  out[5] = ToBcd(when.year % 100);
  // Negative codes such as PowerOff (-1) are stored as their 16-bit two's complement, 0xFFFF.
  PutLe(out + 6, 2, static_cast<std::uint16_t>(r.code));
  PutLe(out + 8, 2, r.what);
  PutLe(out + 10, 2, r.count);
}

}  // namespace vudero::sim
