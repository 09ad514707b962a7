// SPDX-License-Identifier: Apache-2.0
#include "reports/stream_number.h"

#include <charconv>
#include <cmath>

#include "model/number_format.h"

namespace vudero {

std::string StreamNumber(double x) {
  // Non-finite values read as the display shows them.
  if (!std::isfinite(x)) return ShowShortest(x);
  // to_chars is printf's "%.6g" in the C locale, never the user's.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6);
  return std::string(buf, res.ptr);
}

}  // namespace vudero
