// SPDX-License-Identifier: Apache-2.0
#pragma once
// Numbers of the archive tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/number_format.h"

namespace vudero {

// Whether x lies in -10000..1100000; outside (or NaN from a damaged
// fraction) the tables show "---".
inline bool InArchiveRange(double x) { return x >= -10000 && x <= 1100000; }

// "---" for a value outside -10000..1100000 (an empty or damaged record),
// else x rounded to `decimals` (ties to even) in the fewest digits.
std::string FormatArchiveNumber(double x, int decimals);

// Hands `sink` the text of FormatArchiveNumber as a string_view, built
// without a string where the cheap rounding is certain: the decoder writes
// tens of thousands of these a pass.
template <typename Sink>
void WithArchiveNumberText(double x, int decimals, Sink&& sink) {
  if (InArchiveRange(x)) {
    if (const auto scaled = ScaledRound(x, decimals)) {
      char text[kScaledTextCapacity];
      sink(std::string_view(text, WriteScaledInteger(*scaled, decimals, text)));
      return;
    }
  }
  sink(std::string_view(FormatArchiveNumber(x, decimals)));
}

// x rounded to `decimals` decimals, ties to even, as the tables show it.
double RoundToDecimals(double x, int decimals);

// The change of the total at `offset` between two records.
double PeriodValue(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t offset);

}  // namespace vudero
