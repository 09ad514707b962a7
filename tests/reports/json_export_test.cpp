// SPDX-License-Identifier: Apache-2.0
// The JSON outputs' values: shown dates and times in ISO 8601 with the
// offset in force at them, and an archive table as JSON Lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "reports/archive_json.h"
#include "reports/json_values.h"
#include "scoped_env.h"

namespace vudero {
namespace {

using testing::kCentralEurope;
using testing::TimeZone;

TEST(JsonValues, ShownTimesBecomeIsoWithTheOffsetOfTheirDay) {
  const TimeZone zone(kCentralEurope);
  const std::pair<const char*, nlohmann::ordered_json> cases[] = {
      {"23:54:23 16/12/2026", "2026-12-16T23:54:23+01:00"},  // the device clock
      {"00:00:01 15/07/2026", "2026-07-15T00:00:01+02:00"},  // summer: the stamp's offset, not today's
      {"1.2.2026 9:00:00", "2026-02-01T09:00:00+01:00"},     // the tables' form
      {"16.12.2026 5:00", "2026-12-16T05:00:00+01:00"},      // the hourly table
      {"15.12.2026", "2026-12-15"},                          // a day has no offset
      {"01.12.26", "2026-12-01"},                            // a monthly stamp
      {"29.02.2028", "2028-02-29"},
      {"31.02.2026", nullptr},  // no such day
      {"29.02.2027", nullptr},
      {"---", nullptr},
      {"1A.12.26", nullptr},  // a stamp byte with a digit A..F
      {"25:00:00 16/12/2026", nullptr},
      {"", nullptr},
  };
  for (const auto& [text, iso] : cases) EXPECT_EQ(ShownTime(text), iso) << text;
}

TEST(JsonValues, ShownNumbersAreNumbersOrNull) {
  const std::pair<const char*, nlohmann::ordered_json> cases[] = {
      {"12.345", 12.345}, {"-0.5", -0.5},   {"7", 7},           {"-12", -12},     {"---", nullptr},
      {"", nullptr},      {"1,5", nullptr}, {"12 м3", nullptr}, {"nan", nullptr}, {"inf", nullptr},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ShownNumber(text), value) << text;
}

class JsonLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<DisplayState>();
    ArchiveTables& tables = state_->archives;
    TextTable& hour = tables.hour.cells;
    hour.Reset(4, kRecordColumns);  // header, two records, an unused row
    for (int col = 0; col < kRecordColumns; ++col) hour.Set(0, col, kRecordHeaders[col]);
    tables.hour.columnVisible.fill(false);
    for (int col :
         {record_col::Number, record_col::Time, record_col::Q, record_col::T1, record_col::Faults, record_col::DTall})
      tables.hour.columnVisible[col] = true;
    hour.Set(1, record_col::Number, "1(5)");
    hour.Set(1, record_col::Time, "01.02.2026 9:00");
    hour.Set(1, record_col::Q, "  9.99 ");
    hour.Set(1, record_col::V1, "12.345");  // hidden: stays out
    hour.Set(1, record_col::T1, "71.25");
    hour.Set(1, record_col::Faults, "3");
    hour.Set(1, record_col::DTall, "1");
    hour.Set(2, record_col::Number, "2");  // an empty record: no number of its own
    hour.Set(2, record_col::Time, "---");
    hour.Set(2, record_col::Q, "---");
    hour.Set(2, record_col::T1, "---");

    TextTable& events = tables.events;
    events.Reset(3, kEventColumns);
    for (int col = 0; col < 3; ++col) events.Set(0, col, kEventHeaders[col]);
    events.Set(1, event_col::Number, "1");
    events.Set(1, event_col::Time, "03.07.2026 08:15:00");
    events.Set(1, event_col::Text, "Ошибки 0x0003 \"Нет воды\"");
  }

  std::unique_ptr<DisplayState> state_;
};

TEST_F(JsonLinesTest, OneObjectPerRecordWithUnitsInTheKeys) {
  const TimeZone zone(kCentralEurope);
  const struct {
    ControlName unitItem;
    ArchiveTableKind kind;
    std::string lines;
  } cases[] = {
      {ctl::setGkal, ArchiveTableKind::Hourly,
       R"({"row":1,"record":5,"time":"2026-02-01T09:00:00+01:00","time_text":"01.02.2026 9:00","Q_Gcal":9.99,)"
       R"("t1_C":71.25,"faultClass":3,"dTall_h":1})"
       "\n"
       R"({"row":2,"record":null,"time":null,"time_text":"---","Q_Gcal":null,"t1_C":null,"faultClass":null,)"
       R"("dTall_h":null})"
       "\n"},
      {ctl::setMVt, ArchiveTableKind::Events,
       R"({"row":1,"time":"2026-07-03T08:15:00+02:00","time_text":"03.07.2026 08:15:00",)"
       R"("event":"Ошибки 0x0003 \"Нет воды\""})"
       "\n"},
      {ctl::setGJ, ArchiveTableKind::Daily, ""},  // a table no pass filled: no lines
  };
  for (const auto& c : cases) {
    state_->controls[c.unitItem].checked = true;
    EXPECT_EQ(ArchiveTableJsonLines(*state_, c.kind), c.lines);
    state_->controls[c.unitItem].checked = false;
  }
  state_->controls[ctl::setGJ].checked = true;
  const std::string line = ArchiveTableJsonLines(*state_, ArchiveTableKind::Hourly);
  EXPECT_NE(line.find(R"("Q_GJ":9.99)"), std::string::npos) << line;
}

}  // namespace
}  // namespace vudero
