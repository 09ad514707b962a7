// SPDX-License-Identifier: Apache-2.0
// The incremental plans of a heat meter's archive read, on a block and an
// archive memory made up by the test.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "bytes/byte_order.h"
#include "fleet/heat_record_plan.h"
#include "model/config_layout.h"
#include "model/device_images.h"

namespace vudero::fleet {
namespace {

using Spans = std::vector<RecordSpan>;
constexpr ArchiveChoice kRecordsOnly{true, true, true, false};
constexpr std::uint32_t kSerial = 4711;

// The meter's block in device order with its serial number and write counts.
std::vector<std::uint8_t> Block(std::uint32_t hours, std::uint32_t days = 0, std::uint32_t months = 0) {
  std::vector<std::uint8_t> block(kConfigSize, 0);
  SetBeU32(block.data() + addr::SerialNumber, kSerial);
  SetBeU32(block.data() + addr::HourCount, hours);
  SetBeU32(block.data() + addr::DayCount, days);
  SetBeU32(block.data() + addr::MonthCount, months);
  return block;
}

MeterCursor Cursor(std::optional<std::uint32_t> hour, std::optional<std::uint32_t> day = std::nullopt) {
  MeterCursor cursor;
  cursor.serial = std::to_string(kSerial);
  cursor.newestRecord = {hour, day, std::nullopt};
  return cursor;
}

struct RecordCase {
  const char* name;
  MeterCursor cursor;
  std::vector<std::uint8_t> block;
  ArchiveChoice archives;
  Spans spans;
};

// Hourly records lie in records 0..1535, daily from 1536, monthly from
// 1920, the events from 2040 to the end of the reachable memory, 2730.
TEST(HeatRecordPlan, ReadsTheRecordsNumberedAfterTheCursor) {
  const std::vector<RecordCase> cases = {
      {"first read, ring not yet full", {}, Block(10), kRecordsOnly, {{0, 10}}},
      {"first read, ring full: oldest slot first",
       {},
       Block(2000, 3),
       kRecordsOnly,
       {{464, 1536}, {0, 464}, {1536, 1539}}},
      {"the events too", {}, Block(1), {true, false, false, true}, {{0, 1}, {2040, 2730}}},
      {"new records across the ring's end", Cursor(1530), Block(1540), kRecordsOnly, {{1531, 1536}, {0, 4}}},
      {"nothing new", Cursor(9), Block(10), kRecordsOnly, {}},
      {"more came than the ring holds", Cursor(5), Block(5000), kRecordsOnly, {{392, 1536}, {0, 392}}},
      {"the archives were cleared since", Cursor(100), Block(50), kRecordsOnly, {{0, 50}}},
      {"a daily record", Cursor(9, 3), Block(10, 5), kRecordsOnly, {{1540, 1541}}},
      {"a kind without a cursor is read whole", Cursor(9), Block(10, 2), kRecordsOnly, {{1536, 1538}}},
      {"a kind left out", Cursor(std::nullopt), Block(10, 2), {false, true, false, false}, {{1536, 1538}}},
  };
  for (const RecordCase& c : cases) {
    HeatRecordPlan plan(c.cursor, c.archives);
    const std::vector<std::uint8_t> memory(kHeatArchiveSize, 0xFF);
    EXPECT_EQ(plan.Next(c.block, memory), c.spans) << c.name;
    EXPECT_EQ(plan.Next(c.block, memory), Spans{}) << c.name;
  }

  // Another serial number: another device, read whole.
  MeterCursor other = Cursor(1999);
  other.serial = "1";
  HeatRecordPlan plan(other, kRecordsOnly);
  EXPECT_EQ(plan.Next(Block(2000), std::vector<std::uint8_t>(kHeatArchiveSize, 0xFF)), (Spans{{464, 1536}, {0, 464}}));
}

// Events of the heat meter's ring, 16 bytes at slot i of the event section.
class EventRing {
 public:
  EventRing() : memory_(kHeatArchiveSize, 0xFF) {}
  // An event at day 1 of March 2026, `second` seconds into 10:00.
  void Put(int slot, int second) {
    std::uint8_t* ev = memory_.data() + kEventsAt + 16 * slot;
    const auto bcd = [](int v) { return static_cast<std::uint8_t>((v / 10) << 4 | v % 10); };
    ev[0] = bcd(second % 60);
    ev[1] = bcd(second / 60);
    ev[2] = bcd(10);
    ev[3] = bcd(1);
    ev[4] = bcd(3);
    ev[5] = bcd(26);
    ev[6] = 0xFD;
    ev[7] = 0xFF;
  }
  static std::int64_t Stamp(int second) {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}.time_since_epoch().count() * 86400 + 10 * 3600 +
           second;
  }
  const std::vector<std::uint8_t>& Memory() const { return memory_; }

  static constexpr std::size_t kEventsAt = 195840;
  static constexpr std::int32_t kFirstRecord = 2040;

 private:
  std::vector<std::uint8_t> memory_;
};

MeterCursor EventCursor(int slot, int second) {
  MeterCursor cursor = Cursor(9);
  cursor.eventSlot = slot;
  cursor.eventStamp = EventRing::Stamp(second);
  return cursor;
}

// Runs the plan to its end over the ring; the spans it asked for.
Spans Follow(HeatRecordPlan& plan, const EventRing& ring) {
  Spans all;
  for (int call = 0; call < 100; ++call) {
    const Spans spans = plan.Next(Block(10), ring.Memory());
    if (spans.empty()) break;
    all.insert(all.end(), spans.begin(), spans.end());
  }
  return all;
}

TEST(HeatRecordPlan, FollowsTheEventRingFromTheNewestEventRead) {
  constexpr ArchiveChoice kEventsOnly{false, false, false, true};
  constexpr std::int32_t r = EventRing::kFirstRecord;
  {
    // Three new events after slot 10 (one in the next record), then one
    // older than the newest read: the walk stops there.
    EventRing ring;
    for (const auto& [slot, second] : {std::pair{9, 1}, {10, 5}, {11, 5}, {12, 9}, {13, 30}, {14, 0}})
      ring.Put(slot, second);
    HeatRecordPlan plan(EventCursor(10, 5), kEventsOnly);
    EXPECT_EQ(Follow(plan, ring), (Spans{{r + 1, r + 3}}));
    const MeterCursor next = plan.NewCursor(ring.Memory());
    EXPECT_EQ(next.eventSlot, 13);
    EXPECT_EQ(next.eventStamp, EventRing::Stamp(30));
  }
  {
    // New events run on into records not read yet, asked for in larger
    // batches, and end at an erased slot.
    EventRing ring;
    for (int slot = 10; slot < 40; ++slot) ring.Put(slot, slot);
    HeatRecordPlan plan(EventCursor(10, 10), kEventsOnly);
    EXPECT_EQ(Follow(plan, ring), (Spans{{r + 1, r + 3}, {r + 3, r + 11}}));
    EXPECT_EQ(plan.NewCursor(ring.Memory()).eventSlot, 39);
  }
  {
    // The ring turned past the newest event read: it is read whole.
    EventRing ring;
    ring.Put(10, 50);
    ring.Put(700, 55);
    HeatRecordPlan plan(EventCursor(10, 5), kEventsOnly);
    EXPECT_EQ(Follow(plan, ring), (Spans{{r + 1, r + 3}, {r, r + 1}, {r + 3, 2730}}));
    const MeterCursor next = plan.NewCursor(ring.Memory());
    EXPECT_EQ(next.eventSlot, 700);
    EXPECT_EQ(next.eventStamp, EventRing::Stamp(55));
  }
  {
    // At the ring's end the walk goes on from its first slot.
    EventRing ring;
    ring.Put(4139, 5);
    ring.Put(0, 6);
    HeatRecordPlan plan(EventCursor(4139, 5), kEventsOnly);
    EXPECT_EQ(Follow(plan, ring), (Spans{{2729, 2730}, {r, r + 8}}));
    EXPECT_EQ(plan.NewCursor(ring.Memory()).eventSlot, 0);
  }
}

}  // namespace
}  // namespace vudero::fleet
