#include "link/write_windows.h"

#include <algorithm>

namespace vudero {

std::optional<ImageSpan> ChangedSpan(const std::uint8_t* image, const std::uint8_t* base, std::size_t size,
                                     std::size_t off, bool writeAll) {
  if (off >= size) return std::nullopt;
  const std::size_t window = std::min(kWriteWindow, size - off);
  if (writeAll) return ImageSpan{off, window};
  std::size_t last = window;  // one past the highest changed index
  while (last > 0 && image[off + last - 1] == base[off + last - 1]) --last;
  if (last == 0) return std::nullopt;
  std::size_t first = 0;
  while (image[off + first] == base[off + first]) ++first;
  return ImageSpan{off + first, last - first};
}

std::vector<ImageSpan> PlanConfigWrite(const std::uint8_t* image, const std::uint8_t* base, std::size_t size,
                                       bool writeAll) {
  std::vector<ImageSpan> spans;
  for (std::size_t off = 0; off < size; off += kWriteWindow) {
    if (auto span = ChangedSpan(image, base, size, off, writeAll)) spans.push_back(*span);
  }
  return spans;
}

}  // namespace vudero
