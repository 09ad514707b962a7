// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "archive/archive_rings.h"
#include "archive/archive_span_choice.h"
#include "archive/indicator_plan.h"

namespace vudero {
namespace {

using Spans = std::vector<RecordSpan>;

// Each pointer is a little-endian 16-bit value at 216 + 132 × system + 2 × kind. For system 3,
// monthly, that is 216 + 396 + 4 = 616.
struct IndicatorFixture {
  std::array<std::uint8_t, kIndicatorSize> image{};
  void SetPointer(int system, int kind, std::uint16_t p) {
    const std::size_t at = 216 + 132 * system + 2 * kind;
    image[at] = p & 0xFF;
    image[at + 1] = p >> 8;
  }
};

// Builds settings that read `count` records of one kind from one system, with every other count
// and system set to zero.
ArchiveSpanSettings Only(int system, int kind, std::int32_t count) {
  ArchiveSpanSettings span;
  span.records = {0, 0, 0, 0};
  span.systemOn = {0, 0, 0, 0, 0, 0};
  span.systemOn[system] = 1;
  span.records[kind] = count;
  return span;
}

// Each system owns 10880 records: hourly 6784, daily 1344, monthly 1344 and events 1408, laid end
// to end. So system 2's daily ring starts at 2 × 10880 + 6784, and one system's event ring ends
// where the next system's hourly ring starts.
TEST(ArchiveRings, BoundsFollowTheUnitSplit) {
  EXPECT_EQ(ArchiveRingStart(0, kHourly), 0);
  EXPECT_EQ(ArchiveRingStart(0, kDaily), 6784);
  EXPECT_EQ(ArchiveRingStart(0, kMonthly), 8128);
  EXPECT_EQ(ArchiveRingStart(0, kEvents), 9472);
  EXPECT_EQ(ArchiveRingEnd(0, kEvents), 10880);
  EXPECT_EQ(ArchiveRingStart(2, kDaily), 2 * 10880 + 6784);
  EXPECT_EQ(ArchiveRingEnd(2, kMonthly), ArchiveRingStart(2, kEvents));
  EXPECT_EQ(ArchiveRingEnd(5, kEvents), ArchiveRingStart(6, kHourly));
  EXPECT_EQ(ArchiveRingSize(kHourly), 6784);
  EXPECT_EQ(ArchiveRingSize(kDaily), 1344);
  EXPECT_EQ(ArchiveRingSize(kMonthly), 1344);
  EXPECT_EQ(ArchiveRingSize(kEvents), 1408);
}

// Only the two bytes of the named system and kind are read, so the daily pointer of the same
// system stays 0.
TEST(ArchiveRings, PointerIsReadLittleEndianPerSystemAndKind) {
  IndicatorFixture f;
  f.SetPointer(3, kMonthly, 0x1234);
  EXPECT_EQ(f.image[216 + 132 * 3 + 4], 0x34);
  EXPECT_EQ(ArchiveRingPointer(f.image.data(), 3, kMonthly), 0x1234);
  EXPECT_EQ(ArchiveRingPointer(f.image.data(), 3, kDaily), 0);
}

struct PlanCase {
  const char* name;
  int system;
  int kind;
  std::uint16_t pointer;
  std::int32_t count;
  Spans expected;  // relative to the ring start; negative = from the ring end
};

// Spans are half-open, so {26, 50} is the 24 records just before pointer 50. With pointer 10 only
// 10 records lie before it, and the other 14 come from the ring's end, {6770, 6784]. A pointer
// equal to the count gives no empty second span.
TEST(IndicatorPlan, SpansOfOneRing) {
  const std::int32_t h = 6784;
  // 282 × 24 = 6768 records before pointer 100 take 100 from the head and 6668 from {116, 6784}. A
  // pointer of 0xFFFF is held to the daily ring size, giving its last 24 records, 1320 to 1344. A
  // count of 100000 is held to the monthly ring size, 5 + 1339 = 1344.
  const std::vector<PlanCase> cases{
      {"p = 0 reads the head and the last N", 0, kHourly, 0, 24, {{0, 10}, {h - 24, h}}},
      {"p = 50, one day", 0, kHourly, 50, 24, {{26, 50}}},
      {"p = 10 wraps the rest", 0, kHourly, 10, 24, {{0, 10}, {h - 14, h}}},
      {"p = N sends no empty wrap", 0, kHourly, 24, 24, {{0, 24}}},
      {"282 days stay inside the ring", 0, kHourly, 100, 282 * 24, {{0, 100}, {116, h}}},
      {"1344 events", 0, kEvents, 1400, 1344, {{56, 1400}}},
      {"pointer beyond the ring is clamped", 1, kDaily, 0xFFFF, 24, {{1320, 1344}}},
      {"count beyond the ring is clamped", 1, kMonthly, 5, 100000, {{0, 5}, {5, 1344}}},
      {"whole ring at its end", 2, kEvents, 1408, 1408, {{0, 1408}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IndicatorFixture f;
    f.SetPointer(c.system, c.kind, c.pointer);
    const std::int32_t base = ArchiveRingStart(c.system, c.kind);
    Spans expected;
    // The expected spans are written relative to the ring and shifted here by its absolute start,
    // so one table of cases serves any system.
    for (const auto& s : c.expected) expected.push_back({base + s.first, base + s.last});
    EXPECT_EQ(PlanIndicatorArchive(f.image.data(), Only(c.system, c.kind, c.count)), expected);
  }
}

// Zero counts on every kind, or no system switched on, plan nothing even when a pointer is set.
TEST(IndicatorPlan, NothingToReadWithoutCountsOrSystems) {
  IndicatorFixture f;
  f.SetPointer(0, kHourly, 50);
  ArchiveSpanSettings noCounts;
  noCounts.records = {0, 0, 0, 0};
  noCounts.systemOn = {1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(PlanIndicatorArchive(f.image.data(), noCounts).empty());
  ArchiveSpanSettings noSystems;
  noSystems.records = {24, 10, 10, 10};
  noSystems.systemOn = {0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(PlanIndicatorArchive(f.image.data(), noSystems).empty());
}

// Systems are visited in order, and within each system the kinds in order. System 0's events with
// pointer 3 and count 5 take 3 from the head, {9472, 9475}, and 2 from the ring's end, {10878,
// 10880}.
TEST(IndicatorPlan, VisitsSystemsThenKindsInOrder) {
  IndicatorFixture f;
  f.SetPointer(0, kHourly, 100);
  f.SetPointer(0, kEvents, 3);
  f.SetPointer(2, kHourly, 30);
  f.SetPointer(2, kEvents, 200);
  ArchiveSpanSettings span;
  span.records = {24, 0, 0, 5};
  span.systemOn = {1, 0, 1, 0, 0, 0};
  const std::int32_t s2 = 2 * 10880;
  const Spans expected{
      {76, 100}, {9472, 9475}, {10880 - 2, 10880}, {s2 + 6, s2 + 30}, {s2 + 9472 + 195, s2 + 9472 + 200}};
  EXPECT_EQ(PlanIndicatorArchive(f.image.data(), span), expected);
}

// With every pointer at 0xFFFF and every count at 2^30, each span is still ordered and
// non-negative, and it ends inside the indicator buffer once the records offset is added.
TEST(IndicatorPlan, EverySpanStaysInsideTheBuffer) {
  IndicatorFixture f;
  f.image.fill(0xFF);
  ArchiveSpanSettings span;
  span.records = {1 << 30, 1 << 30, 1 << 30, 1 << 30};
  span.systemOn = {1, 1, 1, 1, 1, 1};
  for (const auto& s : PlanIndicatorArchive(f.image.data(), span)) {
    EXPECT_LE(s.first, s.last);
    EXPECT_GE(s.first, 0);
    EXPECT_LE(kIndicatorRecordsOffset + kRecordSize * s.last, kIndicatorArchiveBufferSize);
  }
}

// The heat meter plan takes no settings: it is always records 0 to 2730.
TEST(HeatPlan, WholeRecordsOfTheArchiveMemory) { EXPECT_EQ(HeatArchivePlan(), (RecordSpan{0, 2730})); }

// The default choice reads 24 hourly records from system 1 (index 0) only.
TEST(SelectReadMode, StartsWithOneDayOfSystemOne) {
  const ArchiveSpanSettings span = ArchiveSpanChoice{}.SpanToRead();
  EXPECT_EQ(span.records, (std::array<std::int32_t, 4>{24, 0, 0, 0}));
  EXPECT_EQ(span.systemOn, (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 0}));
}

// An hourly count of 282 becomes 282 × 24 = 6768 records, and a typed 31.9 days is truncated to
// 31. The 5000 monthly records are held to the ring size of 1344, and an event count of 8064 is
// held to 1344 too.
TEST(SelectReadMode, ControlsStayInStepAndBecomeCounts) {
  ArchiveSpanChoice state;
  state.SetCount(kHourly, 282);
  state.SetTypedCount(kDaily, 31.9);
  state.SetCount(kMonthly, 5000);
  state.SetTypedCount(kEvents, 100);
  EXPECT_EQ(state.TypedCount(kHourly), 282);
  EXPECT_EQ(state.Count(kDaily), 31);
  EXPECT_EQ(state.TypedCount(kMonthly), 1344);
  EXPECT_EQ(state.SpanToRead().records, (std::array<std::int32_t, 4>{6768, 31, 1344, 16}));
  state.SetCount(kEvents, 8064);
  EXPECT_EQ(state.SpanToRead().records[kEvents], 1344);
}

// With systems 1 and 4 on, the first toggle, made while system 1 is on, clears all six; the second
// sets all six.
TEST(SelectReadMode, AllButtonTogglesFromSystemOne) {
  ArchiveSpanChoice state;  // system 1 on
  state.SetSystem(3, true);
  state.ToggleAllSystems();
  EXPECT_EQ(state.SpanToRead().systemOn, (std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}));
  state.ToggleAllSystems();
  EXPECT_EQ(state.SpanToRead().systemOn, (std::array<std::int32_t, 6>{1, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace vudero
