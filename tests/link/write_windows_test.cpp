// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "link/write_windows.h"
#include "model/device_images.h"

namespace vudero {
namespace {

// PlanConfigWrite splits the image into 17-byte windows starting at multiples of 17. It returns
// one {offset, length} span per window, running from the first to the last byte that must go, with
// the unchanged bytes between them included.
TEST(WriteWindows, SpansOfChangedBytes) {
  struct Case {
    const char* name;
    std::size_t size;
    std::vector<std::size_t> changed;  // image offsets that differ from the base
    bool writeAll;
    std::vector<ImageSpan> spans;
  };
  const Case cases[] = {
      {"unchanged image sends nothing", kConfigSize, {}, false, {}},
      {"one byte", kConfigSize, {20}, false, {{20, 1}}},
      {"bytes 0 and 16 of a window cover it whole", kConfigSize, {17, 33}, false, {{17, 17}}},
      {"only byte 0 of a window", kConfigSize, {34}, false, {{34, 1}}},
      {"two windows, unchanged bytes between changes are sent", kConfigSize, {2, 5, 40}, false, {{2, 4}, {40, 1}}},
      {"last byte of the image", kConfigSize, {1121}, false, {{1121, 1}}},
      {"last indicator window is 3 bytes", kIndicatorSize, {2399}, false, {{2399, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> base(c.size, 0x5A), image(c.size, 0x5A);
    // XOR with 0xFF makes each listed byte differ from the 0x5A base. Offsets 17 and 33 are the
    // first and last bytes of window 1, hence the whole-window span {17, 17}.
    for (std::size_t at : c.changed) image[at] ^= 0xFF;
    EXPECT_EQ(PlanConfigWrite(image.data(), base.data(), c.size, c.writeAll), c.spans);
  }
}

// Hold bytes go out only when they changed and never fill a gap between changes. Always bytes go
// out even unchanged and widen their window's span.
TEST(WriteWindows, KeptBytesAreNeverFillerAndCommandBytesAlwaysGo) {
  using R = WriteRule;
  struct Rules {
    std::size_t first, last;
    WriteRule rule;
  };
  struct Case {
    const char* name;
    std::vector<std::size_t> changed;
    std::vector<Rules> rules;  // the rest Compare
    bool writeAll;
    std::vector<ImageSpan> spans;
  };
  // Hold at 5..6 splits changes 2, 4, 7, 9 into 2..4 and 7..9. With write-all, Hold at 0, 8 and 16
  // leaves window 0 as 1..7 and 9..15, while window 1 goes whole.
  const Case cases[] = {
      {"a kept byte between two changes cuts the run", {2, 4, 7, 9}, {{5, 6, R::Hold}}, false, {{2, 3}, {7, 3}}},
      {"a kept byte that changed is sent", {5}, {{5, 5, R::Hold}}, false, {{5, 1}}},
      {"writing all leaves kept bytes out",
       {},
       {{0, 0, R::Hold}, {8, 8, R::Hold}, {16, 16, R::Hold}},
       true,
       {{1, 7}, {9, 7}, {17, 17}}},
      {"a window of kept bytes sends nothing", {}, {{17, 33, R::Hold}}, true, {{0, 17}}},
      {"command bytes go out unchanged", {}, {{20, 21, R::Always}}, false, {{20, 2}}},
      {"command bytes join the changes of their window", {17}, {{21, 21, R::Always}}, false, {{17, 5}}},
  };
  // Two whole windows, 0..16 and 17..33.
  constexpr std::size_t kSize = 34;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> base(kSize, 0x5A), image(kSize, 0x5A);
    for (std::size_t at : c.changed) image[at] ^= 0xFF;
    std::vector<WriteRule> rules(kSize, R::Compare);
    // r.last is inclusive, hence the + 1.
    for (const Rules& r : c.rules) std::fill(rules.begin() + r.first, rules.begin() + r.last + 1, r.rule);
    EXPECT_EQ(PlanConfigWrite(image.data(), base.data(), kSize, c.writeAll, rules), c.spans);
  }
}

TEST(WriteWindows, WriteAllCoversEveryWindowAndStopsAtTheImageEnd) {
  std::vector<std::uint8_t> image(kIndicatorSize, 1), base(kIndicatorSize, 1);
  // The vectors are indicator-sized, but only kConfigSize bytes are planned: 66 windows of 17 make
  // 1122 bytes.
  const auto heat = PlanConfigWrite(image.data(), base.data(), kConfigSize, true);
  ASSERT_EQ(heat.size(), 66u);
  for (std::size_t i = 0; i < heat.size(); ++i) EXPECT_EQ(heat[i], (ImageSpan{17 * i, 17}));

  const auto indicator = PlanConfigWrite(image.data(), base.data(), kIndicatorSize, true);
  // 141 whole windows cover 2397 bytes, so the last of the 2400 bytes form a 3-byte tail starting
  // at 2397.
  ASSERT_EQ(indicator.size(), 142u);
  EXPECT_EQ(indicator.back(), (ImageSpan{2397, 3}));
}

}  // namespace
}  // namespace vudero
