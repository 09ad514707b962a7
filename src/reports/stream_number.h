// SPDX-License-Identifier: Apache-2.0
#pragma once
// Numbers the interchange export computes itself: general notation with at
// most six significant digits and "." always (1234567 -> "1.23457e+06",
// 12.50 -> "12.5"), whatever the machine's locale.

#include <string>

namespace vudero {

std::string StreamNumber(double x);

}  // namespace vudero
