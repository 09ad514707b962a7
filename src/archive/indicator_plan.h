// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which device records an archive read fetches; the worker reads the
// spans.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/record_span.h"
#include "model/device_images.h"

namespace vudero {

// The spans of an indicator archive read, in the order they are sent:
// system 1 hourly, daily, monthly, events, then system 2 and so on. A ring's
// newest records come first, then its wrapped tail. Every span lies inside
// its ring, whatever the pointers in the image hold.
std::vector<RecordSpan> PlanIndicatorArchive(const std::uint8_t* indicatorImage, const ArchiveSpanSettings& span);

// The most records PlanIndicatorArchive can plan for `span`, whatever the
// ring pointers: the read's progress runs against it until the plan is made.
std::size_t IndicatorArchiveRecordsAtMost(const ArchiveSpanSettings& span);

// The heat meter's archive memory is always read whole: 0x40000 bytes cut
// down to whole records.
RecordSpan HeatArchivePlan();

}  // namespace vudero
