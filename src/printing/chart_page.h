// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the trend chart goes on a printed page: inside a border of a
// twentieth of the width at the sides and a tenth of the height at top and
// bottom (integer divisions of the printable size in printer pixels).

namespace vudero {

struct PageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

PageRect ChartRect(int pageWidth, int pageHeight);

}  // namespace vudero
