// SPDX-License-Identifier: Apache-2.0
#pragma once
// The archive entries of the records a read fetched: the record area holds
// device record n at byte 96 n, and an entry's position is that offset.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fleet_store/fleet_store.h"
#include "link/record_span.h"

namespace vudero::fleet {

// The kind of device record n, as the meter lays out its archives.
using KindOfRecord = EntryKind (*)(std::int32_t record, int system);

// Every record of the spans (overlapping spans counted once) with a valid
// stamp and, for records, a number below its kind's write count (hourly,
// daily, monthly); every event of the spans with a valid stamp.
std::vector<ArchiveEntry> FetchedEntries(std::span<const std::uint8_t> records, std::vector<RecordSpan> spans,
                                         const std::array<std::uint32_t, 3>& writeCounts, KindOfRecord kindOf,
                                         int system);

// The stamp of a record or event as seconds of its civil time counted as
// if it were UTC; none when the stamp is not valid.
std::optional<std::int64_t> RecordSeconds(const std::uint8_t* record);
std::optional<std::int64_t> EventSeconds(const std::uint8_t* event);

}  // namespace vudero::fleet
