#pragma once
// The command record that a start hands to the worker: what to do, where to
// connect, and every buffer the command reads into or writes from. The
// worker touches no other memory of its caller.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/exchange_codes.h"
#include "link/link_target.h"
#include "link/record_span.h"

namespace vudero {

// What the read commands fetch, in device order (positions from device
// byte 0 of the destination).
inline constexpr std::size_t kHeatMeterBlockBytes = 1122;          // commands 1 and 3
inline constexpr std::size_t kIndicatorHeadBytes = 0x8000;         // commands 13 and 14
inline constexpr std::size_t kIndicatorBlockBytes = 2400;          // copied reversed by command 14
inline constexpr std::size_t kHeatArchiveAt = 0x1000;              // command 3: archive memory here
inline constexpr std::size_t kHeatArchiveBytes = 0x40000;
inline constexpr std::size_t kIndicatorRecordsAt = 0x10000;        // command 14: record n at + 96 n

// The fields StartSerial / StartTcp filled one by one in the original.
struct CommandRecord {
  WorkerCommand command = WorkerCommand::None;
  LinkTarget target;
  // Read commands: the Destination and its size; reads never run past it.
  std::span<std::uint8_t> destination;
  // Command 14: receives the indicator block of the destination, reversed,
  // before the plan runs (IndicatorImage).
  std::span<std::uint8_t> indicatorImage;
  // Command 14: the spans to read after the indicator head; none if empty.
  IndicatorPlanFn indicatorPlan;
  // Command 4: the byte-reversed image and its diff base, of equal size.
  // Command 6: the image, and the field of it to write.
  std::span<const std::uint8_t> image;
  std::span<const std::uint8_t> base;
  std::size_t fieldOffset = 0;
  std::size_t fieldSize = 0;
  // Where progress 0..100 is shown (ProgressByte); null: the worker's own byte.
  std::atomic<std::uint8_t>* progress = nullptr;
};

}  // namespace vudero
