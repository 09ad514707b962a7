// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which bytes a configuration write sends: the image is compared with its
// base in windows of 17 bytes, and each window yields the runs from its
// first to its last byte to send (or the whole window when writing all).
// A byte the device keeps itself is never sent to fill a run: the run is
// cut there instead.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vudero {

inline constexpr std::size_t kWriteWindow = 17;

// What a write does with one image byte.
enum class WriteRule : std::uint8_t {
  Compare,  // sent when it differs from the base; every byte of a write-all
  Hold,     // the device keeps it (clock, measurements, counters, command
            // words): sent only when it differs from the base, never as
            // filler of a run nor by a write-all
  Always,   // a command's own bytes: sent even when the base holds them
};

struct ImageSpan {
  std::size_t off;
  std::size_t length;
  friend bool operator==(const ImageSpan&, const ImageSpan&) = default;
};

// The runs of the window starting at off, cut at the end of the image.
// `rules` holds one rule per image byte, or nothing (every byte Compare).
std::vector<ImageSpan> WindowSpans(const std::uint8_t* image, const std::uint8_t* base,
                                   std::span<const WriteRule> rules, std::size_t size, std::size_t off, bool writeAll);
// Every window's runs, in order.
std::vector<ImageSpan> PlanConfigWrite(const std::uint8_t* image, const std::uint8_t* base, std::size_t size,
                                       bool writeAll, std::span<const WriteRule> rules = {});

}  // namespace vudero
