// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command record that a start hands to the worker: what to do, where to
// connect, and every buffer the command reads into or writes from. The
// worker touches no other memory of its caller.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/exchange_codes.h"
#include "link/link_target.h"
#include "link/record_span.h"
#include "link/write_windows.h"

namespace vudero {

// Everything the worker needs for one operation, handed over whole by
// StartSerial / StartTcp while the worker is suspended.
struct CommandRecord {
  WorkerCommand command = WorkerCommand::None;
  LinkTarget target;
  // Read commands: the Destination and its size; reads never run past it.
  std::span<std::uint8_t> destination;
  // Read commands: register reads fetch device bytes [0, registerBytes)
  // into the destination from its start.
  std::size_t registerBytes = 0;
  // Commands 3 and 14: record byte position p lands at destination[recordsAt + p].
  std::size_t recordsAt = 0;
  // Command 3: the record byte positions [0, recordBytes) read after the
  // register span, unless a record plan says which.
  std::size_t recordBytes = 0;
  // Command 3: when set, the spans to read after the register span, asked
  // for batch by batch; progress runs against recordBytes until the plan
  // is known.
  RecordPlanFn recordPlan;
  // Command 14: receives, before the plan runs, the first size() bytes of
  // the register span reversed (IndicatorImage). Empty, or longer than the
  // register span or the destination, fails the read.
  std::span<std::uint8_t> indicatorImage;
  // Command 14: the spans to read after the register span; none if empty.
  IndicatorPlanFn indicatorPlan;
  // Command 14: the most records the plan can come to, so that progress
  // runs over the whole read before the plan is made.
  std::size_t indicatorRecordsAtMost = 0;
  // Command 4: the byte-reversed image and its diff base, of equal size.
  // Command 6: the image, and the field of it to write.
  std::span<const std::uint8_t> image;
  std::span<const std::uint8_t> base;
  // Command 4: what the write does with each image byte (one rule per byte
  // of `image`); empty: every byte is compared with the base.
  std::vector<WriteRule> writeRules;
  std::size_t fieldOffset = 0;
  std::size_t fieldSize = 0;
  // Where progress 0..100 is shown (ProgressByte); null: the worker's own byte.
  std::atomic<std::uint8_t>* progress = nullptr;
};

}  // namespace vudero
