// SPDX-License-Identifier: Apache-2.0
#include "link/write_windows.h"

#include <algorithm>

namespace vudero {

// Each window is cut into runs of bytes to send; bytes that need not be sent may sit inside a run
// as filler unless their rule is Hold.
std::vector<ImageSpan> WindowSpans(const std::uint8_t* image, const std::uint8_t* base,
                                   std::span<const WriteRule> rules, std::size_t size, std::size_t off, bool writeAll) {
  std::vector<ImageSpan> spans;
  if (off >= size) return spans;
  // The window is at most 17 bytes and stops at the image end, e.g. size 40 and off 34 give end
  // 40, a 6-byte window.
  const std::size_t end = off + std::min(kWriteWindow, size - off);
  // Rules apply only when there is exactly one per image byte; a span of any other length makes
  // every byte Compare, not just an empty one.
  const auto rule = [&](std::size_t i) { return rules.size() == size ? rules[i] : WriteRule::Compare; };
  const auto wanted = [&](std::size_t i) {
    const WriteRule r = rule(i);
    return r == WriteRule::Always || image[i] != base[i] || (writeAll && r != WriteRule::Hold);
  };
  std::size_t first = end;  // start of the open run; end: none open
  std::size_t last = 0;     // its last wanted byte
  const auto close = [&] {
    // The length runs to the last wanted byte, so Compare bytes after it never trail the run.
    if (first != end) spans.push_back({first, last - first + 1});
    first = end;
  };
  for (std::size_t i = off; i < end; ++i) {
    if (wanted(i)) {
      if (first == end) first = i;
      last = i;
    } else if (rule(i) == WriteRule::Hold) {
      close();
    }
  }
  close();
  return spans;
}

std::vector<ImageSpan> PlanConfigWrite(const std::uint8_t* image, const std::uint8_t* base, std::size_t size,
                                       bool writeAll, std::span<const WriteRule> rules) {
  std::vector<ImageSpan> spans;
  // Windows start at multiples of 17 and each one is planned alone, so no run ever crosses a
  // window boundary.
  for (std::size_t off = 0; off < size; off += kWriteWindow) {
    const auto window = WindowSpans(image, base, rules, size, off, writeAll);
    spans.insert(spans.end(), window.begin(), window.end());
  }
  return spans;
}

}  // namespace vudero
