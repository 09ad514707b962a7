#pragma once
// Numbers of the archive tables.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vudero {

// "---" for a value outside -10000..1100000 (an empty or damaged record),
// else x rounded to `decimals` (ties to even) in the fewest digits.
std::string FormatArchiveNumber(double x, int decimals);

// x rounded to `decimals` decimals, ties to even, as the tables show it.
double RoundToDecimals(double x, int decimals);

// The change of the total at `offset` between two records.
double PeriodValue(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t offset);

}  // namespace vudero
