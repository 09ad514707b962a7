#pragma once
// Which bytes a configuration write sends: the image is compared with its
// base in windows of 17 bytes, and each window yields at most one span, from
// its first to its last changed byte (or the whole window when writing all).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vudero {

inline constexpr std::size_t kWriteWindow = 17;

struct ImageSpan {
  std::size_t off;
  std::size_t length;
  friend bool operator==(const ImageSpan&, const ImageSpan&) = default;
};

// The span of the window starting at off, cut at the end of the image.
std::optional<ImageSpan> ChangedSpan(const std::uint8_t* image, const std::uint8_t* base, std::size_t size,
                                     std::size_t off, bool writeAll);
// Every window's span, in order.
std::vector<ImageSpan> PlanConfigWrite(const std::uint8_t* image, const std::uint8_t* base, std::size_t size,
                                       bool writeAll);

}  // namespace vudero
