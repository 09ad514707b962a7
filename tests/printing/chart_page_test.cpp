// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "printing/chart_page.h"

namespace vudero {
namespace {

// ChartRect insets by width/20 and height/10 using integer division. For 4819x6609, 4819/20 = 240
// gives a right edge of 4579, and 6609/10 = 660 gives a bottom of 5949. For 19x9 both divisions
// give 0.
TEST(ChartPage, ChartTakesThePageInsideATwentiethAtTheSidesAndATenthAtTopAndBottom) {
  const struct {
    int width, height;
    PageRect expected;
  } cases[] = {
      {4800, 6600, {240, 660, 4560, 5940}},
      {4819, 6609, {240, 660, 4579, 5949}},  // whole divisions, rounded down
      {19, 9, {0, 0, 19, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(ChartRect(c.width, c.height), c.expected);
  }
}

}  // namespace
}  // namespace vudero
