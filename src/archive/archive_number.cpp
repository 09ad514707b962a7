// SPDX-License-Identifier: Apache-2.0
#include "archive/archive_number.h"

#include <charconv>
#include <cmath>

#include "archive/record_fields.h"
#include "model/number_format.h"

namespace vudero {
std::string FormatArchiveNumber(double x, int decimals) {
  if (!InArchiveRange(x)) return "---";
  return ShowRounded(x, decimals);
}

double RoundToDecimals(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  // Exact: both the integer and the power of ten are doubles without error,
  // so the quotient is the double nearest the decimal, as reading it gives.
  if (const auto scaled = ScaledRound(x, decimals)) {
    if (*scaled == 0) return std::copysign(0.0, x);
    double power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    return static_cast<double>(*scaled) / power;
  }
  // The same single decimal rounding as the texts, so values and cells agree.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (res.ec != std::errc{}) return x;
  double rounded = x;
  std::from_chars(buf, res.ptr, rounded);
  return rounded;
}

double PeriodValue(const std::uint8_t* cur, const std::uint8_t* prev, std::size_t offset) {
  return RecordTotal(cur, offset) - RecordTotal(prev, offset);
}

}  // namespace vudero
