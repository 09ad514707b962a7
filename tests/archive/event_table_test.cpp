// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/decode_archives.h"
#include "archive/event_text.h"
#include "archive_fixture.h"

namespace vudero {
namespace {

// The output starts as "stale", so every case also checks that EventText replaces the string
// rather than appending to it.
std::string Text(std::int16_t code, std::uint16_t what = 0, std::uint16_t count = 0, bool linkFault = false) {
  std::string out = "stale";
  EventText(code, what, count, linkFault, out);
  return out;
}

// Negative codes give fixed messages; -4 and -5 add the changed parameter and the byte count as
// four hex digits. Both -6 and 0x1004 give the configuration-mode line.
TEST(EventText, EveryKindOfEvent) {
  struct Case {
    std::int16_t code;
    std::uint16_t what, count;
    bool linkFault;
    const char* text;
  };
  // Other codes print the code in hex and then one name for each set bit of the low twelve (0x0FFF
  // names all twelve); bit 13 of 0x2401 adds no name. A link fault appends " RS485 " only to these
  // error lines, never to -5.
  const std::vector<Case> cases{
      {-1, 0, 0, false, "       Выключение прибора"},
      {-2, 0, 0, false, "Включение прибора"},
      {-3, 0, 0, false, "Корр. времени"},
      {-4, 0x0123, 2, false, "Корр. пар:0x0123 Число измененных байт:0x0002"},
      {-5, 0xABCD, 0x10, true, "Корр. врем. и пар:0xABCD Число измененных байт:0x0010"},
      {0x1004, 0, 0, false, "--Включен Режим конфигурирования--"},
      {-6, 0, 0, false, "--Включен Режим конфигурирования--"},
      {0x0004, 0, 0, false, "Ошибки 0x0004 G1min, "},
      {0x0000, 0, 0, false, "Ошибки 0x0000 Нет ошибок "},
      {0x0000, 0, 0, true, "Ошибки 0x0000 Нет ошибок  RS485 "},
      {0x0FFF, 0, 0, false,
       "Ошибки 0x0FFF Нет возбуждения,  Нет воды,  G1min,  G1max,  G2min,  G2max,  dT,  T3, "
       " T1,  T2,  P1,  P2, "},
      {0x2401, 0, 0, true, "Ошибки 0x2401 Нет возбуждения,  P1,  RS485 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.code, c.what, c.count, c.linkFault), c.text) << c.code;
  }
}

// Each event stamp is six BCD bytes, from seconds up to the year. The six events exercise a valid
// stamp, a minute of 60, an hour of 24, the latest date, hex digits A to F and an impossible day.
TEST(EventTable, RowsNumberedWithStampAndText) {
  testing::HeatArchiveFixture f;
  auto put = [&](int i, std::array<std::uint8_t, 6> stamp, std::int16_t code) {
    std::uint8_t* ev = f.Event(i);
    std::copy(stamp.begin(), stamp.end(), ev);
    testing::PutU16(ev + event::Code, static_cast<std::uint16_t>(code));
    testing::PutU16(ev + event::What, 0x0123);
    testing::PutU16(ev + event::Count, 2);
  };
  // The bytes 09 05 07 29 02 16 read as seconds, minutes, hour, day, month and year, giving
  // 29.02.2016 7:05:09.
  put(0, {0x09, 0x05, 0x07, 0x29, 0x02, 0x16}, -4);  // 29.02.2016 7:05:09
  put(1, {0x00, 0x60, 0x07, 0x29, 0x02, 0x16}, -2);  // minute 60
  put(2, {0x00, 0x00, 0x24, 0x01, 0x01, 0x16}, -2);  // hour 24
  put(3, {0x59, 0x59, 0x23, 0x31, 0x12, 0x99}, -1);
  put(4, {0x00, 0x00, 0x00, 0x1A, 0x0B, 0x16}, -3);  // digits A..F fall back to the 1st
  put(5, {0x00, 0x00, 0x00, 0x31, 0x04, 0x16}, -3);  // 31.04: no such day
  // A link fault changes none of these texts, because none of these codes is an error-bit code.
  f.source.linkFault = true;
  ArchiveTables tables;
  ASSERT_TRUE(DecodeArchives(f.source, tables));
  const TextTable& t = tables.events;

  // The heat layout gives a header row plus 4145 rows. The last row, 4145, carries no number at
  // all.
  EXPECT_EQ(t.RowCount(), 4146);
  EXPECT_EQ(t.ColumnCount(), 5);
  EXPECT_EQ(t.Cell(0, 0), "N");
  EXPECT_EQ(t.Cell(0, 1), "ДатаВремя");
  EXPECT_EQ(t.Cell(0, 2), "Событие");
  EXPECT_EQ(t.Cell(1, 0), "1");
  EXPECT_EQ(t.Cell(1, 1), "29.02.2016 7:05:09");
  EXPECT_EQ(t.Cell(1, 2), "Корр. пар:0x0123 Число измененных байт:0x0002");
  // A minute of 60 or an hour of 24 clears both the stamp and the text of the row, leaving only
  // its running number.
  for (int row : {2, 3}) {
    EXPECT_EQ(t.Cell(row, 0), std::to_string(row));
    EXPECT_EQ(t.Cell(row, 1), "");
    EXPECT_EQ(t.Cell(row, 2), "");
  }
  EXPECT_EQ(t.Cell(4, 1), "31.12.2099 23:59:59");
  // Day 0x1A and month 0x0B both fall back to 1, giving 01.01.2016 at midnight.
  EXPECT_EQ(t.Cell(5, 1), "01.01.2016 0:00:00");
  // For 31.04 the stamp stays empty but the event text is kept, unlike the rows with an
  // out-of-range time.
  EXPECT_EQ(t.Cell(6, 1), "");
  EXPECT_EQ(t.Cell(6, 2), "Корр. времени");
  // Unwritten memory is event code 0 on 00.00.00: number only.
  EXPECT_EQ(t.Cell(4144, 0), "4144");
  EXPECT_EQ(t.Cell(4144, 2), "");
  EXPECT_EQ(t.Cell(4145, 0), "");
  // Columns 3 and 4 exist in the event table, but no event row writes to them.
  for (int col : {3, 4}) EXPECT_EQ(t.Cell(1, col), "");
}

}  // namespace
}  // namespace vudero
