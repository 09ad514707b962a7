// SPDX-License-Identifier: Apache-2.0
// The kept prefix sum of the staging buffer against a sum from scratch.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "link/byte_sum.h"

namespace vudero {
namespace {

std::uint8_t SumFromScratch(const std::vector<std::uint8_t>& bytes, std::size_t end) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < end; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

// The ways the reply reader and the block reader use the buffer: a reply's
// first byte at 0 and at its block's start, the reply growing from there,
// packed data written past a forgotten end, drains from the start, and
// summaries of every length in between, over blocks that mostly go up.
TEST(PrefixByteSum, EverySummaryMatchesASumFromScratch) {
  std::vector<std::uint8_t> buffer(1 << 16, 0);
  PrefixByteSum kept(buffer);
  std::mt19937 random(12345);  // a fixed script, the same on every run
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::size_t start = 0;
  for (int block = 0; block < 400; ++block) {
    start = below(8) == 0 ? below(buffer.size() - 4096) : (start + 1920) % (buffer.size() - 4096);
    std::size_t count = 0;
    kept.Store(count++, static_cast<std::uint8_t>(random()));
    ASSERT_EQ(kept.SumTo(count), SumFromScratch(buffer, count));
    kept.Store(start, buffer[0]);
    count = start + 1;
    const std::size_t length = 1 + below(2000);
    const bool packed = below(2) == 0;
    if (packed) kept.Forget(count);
    for (const std::size_t end = count + length; count < end; ++count) {
      const auto value = static_cast<std::uint8_t>(random());
      if (packed) {
        buffer[count] = value;
      } else {
        kept.Store(count, value);
      }
      if (below(300) == 0) {
        ASSERT_EQ(kept.SumTo(count), SumFromScratch(buffer, count)) << block;
      }
    }
    kept.Store(count, 0);
    ASSERT_EQ(kept.SumTo(count), SumFromScratch(buffer, count)) << block;
    const std::size_t drained = below(4);
    for (std::size_t i = 0; i < drained; ++i) kept.Store(i, static_cast<std::uint8_t>(random()));
    ASSERT_EQ(kept.SumTo(drained), SumFromScratch(buffer, drained)) << block;
    const std::size_t anywhere = below(buffer.size());
    ASSERT_EQ(kept.SumTo(anywhere), SumFromScratch(buffer, anywhere)) << block;
  }
}

}  // namespace
}  // namespace vudero
