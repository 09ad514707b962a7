// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a meter's next incremental read starts, kept by the store as an
// opaque text (JSON) with the meter's last success.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vudero::fleet {

struct MeterCursor {
  // The serial number the records were read under (the meter's, or the
  // system's on an indicator); another one means another device.
  std::string serial;
  // Heat meter: the newest record number read, hourly, daily, monthly.
  std::array<std::optional<std::uint32_t>, 3> newestRecord{};
  // Heat meter: the slot of the newest event read, and its stamp.
  std::optional<std::int32_t> eventSlot;
  std::int64_t eventStamp = 0;
  // Indicator: the ring pointers of the meter's system at the read.
  std::array<std::optional<std::int32_t>, 4> ringPointer{};
  friend bool operator==(const MeterCursor&, const MeterCursor&) = default;
};

// An empty or unreadable text is no cursor: the next read is whole.
MeterCursor ParseCursor(const std::string& text);
std::string CursorText(const MeterCursor& cursor);

}  // namespace vudero::fleet
