// SPDX-License-Identifier: Apache-2.0
#pragma once
// The records an indicator archive read fetches, as planned above the link
// from the indicator block the worker has just read.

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

}  // namespace vudero
