// SPDX-License-Identifier: Apache-2.0
#pragma once
// The records an archive read fetches, as planned above the link from the
// block the worker has just read.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vudero {

// Device records [first, last).
struct RecordSpan {
  std::int32_t first;
  std::int32_t last;
  friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

// Gets the indicator image the worker has just copied (byte-reversed) and
// returns the spans to read in order; whatever else the plan needs its
// maker captures.
using IndicatorPlanFn = std::function<std::vector<RecordSpan>(std::span<const std::uint8_t> indicatorImage)>;

// Gets the register bytes as read (device order) and the record area (record
// byte position p at records[p]) with what the spans read so far brought,
// and returns the next spans to read; none ends the read. Called again after
// each batch, so that a plan can follow what arrives (a ring without a
// pointer).
using RecordPlanFn = std::function<std::vector<RecordSpan>(std::span<const std::uint8_t> registerBytes,
                                                           std::span<const std::uint8_t> records)>;

// A plan is asked at most this often in one read, whatever it returns.
inline constexpr int kRecordPlanCallsAtMost = 64;

}  // namespace vudero
