// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "fleet/meter_cursor.h"

namespace vudero::fleet {
namespace {

TEST(MeterCursor, KeptAsTextAndReadBack) {
  MeterCursor cursor;
  cursor.serial = "4711";
  // 4000000000 is above the signed 32-bit range, and the empty middle slot must come back empty,
  // not as zero. The round trip checks both.
  cursor.newestRecord = {std::uint32_t{4000000000u}, std::nullopt, std::uint32_t{0}};
  cursor.eventSlot = 4139;
  cursor.eventStamp = 1772359200;
  cursor.ringPointer = {std::nullopt, 7, 0, 1407};
  EXPECT_EQ(ParseCursor(CursorText(cursor)), cursor);
  EXPECT_EQ(ParseCursor(CursorText(MeterCursor{})), MeterCursor{});

  // Whatever else the store hands back means a whole read.
  for (const char* text : {"", "{", "[]", R"({"serial": 5})", R"({"records": "x", "serial": "1"})"}) {
    const MeterCursor read = ParseCursor(text);
    MeterCursor serialOnly;
    serialOnly.serial = "1";
    // Text that cannot be parsed gives either an empty serial, or just the serial where only that
    // parses. The first newest-record slot is always empty, so the next read is whole.
    EXPECT_TRUE(read.serial.empty() || read == serialOnly) << text;
    EXPECT_FALSE(read.newestRecord[0]) << text;
  }
}

}  // namespace
}  // namespace vudero::fleet
