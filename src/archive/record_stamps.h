// SPDX-License-Identifier: Apache-2.0
#pragma once
// The stamps of archive records and events: whether their digits look like
// a date, and the moment they name. The tables and the fleet's reads judge
// a stamp the same way.

#include <cstdint>
#include <optional>

#include "archive/archive_dates.h"

namespace vudero {

bool DayAndMonthLookValid(const std::uint8_t* rec);
bool HourStampLooksValid(const std::uint8_t* rec);
// The date and hour of a record's stamp; nothing when it names no real moment.
std::optional<ArchiveTime> StampTime(const std::uint8_t* rec);
// A record's stamp whose digits and moment are both valid.
std::optional<ArchiveTime> ValidRecordTime(const std::uint8_t* rec);

bool EventStampLooksValid(const std::uint8_t* ev);
// The moment of an event whose stamp looks valid and names a real moment.
std::optional<ArchiveTime> ValidEventTime(const std::uint8_t* ev);

}  // namespace vudero
