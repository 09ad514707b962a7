// SPDX-License-Identifier: Apache-2.0
#include "poll/status_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vudero::poll {
namespace {

using fleet::MeterStatus;
using fleet::PollRecord;
using fleet::PollResult;

// Every timestamp in the fleet is an offset from kNow, and all expected times in the text and JSON
// follow from it.
constexpr std::int64_t kNow = 1797300000;  // 2026-12-15T02:00:00Z
constexpr std::int64_t kHour = 3600;

// Three meters: read an hour ago; read three days ago and failing since;
// never read. A fourth configured every 15 minutes, read an hour ago.
std::vector<MeterStatus> Fleet() {
  MeterStatus fine;
  fine.meter = {"boiler-1", "tcp:10.0.0.7:4001", 1, 0, std::nullopt, ""};
  fine.serial = "120034";
  fine.lastSuccess = kNow - kHour;
  // The positional fields are meter id, start, end, result, message, bytes, attempts and poller,
  // as the JSON test reads them back. An empty poller gives no "poller" key in JSON.
  fine.lastAttempt = PollRecord{"boiler-1", kNow - kHour - 20, kNow - kHour, PollResult::Ok, "", 5000, 1, ""};
  // The counts are in the order hourly, daily, monthly, events, which is the order the text prints
  // them.
  fine.storedEntries = {1536, 384, 120, 40};

  MeterStatus failing;
  // A site of "" prints no site and gives JSON null, the same as std::nullopt in the other meters.
  failing.meter = {"boiler-2", "serial:/dev/ttyUSB0", 2, 0, "", ""};
  failing.serial = "120035";
  failing.lastSuccess = kNow - 72 * kHour;
  failing.lastAttempt = PollRecord{"boiler-2", kNow - 600, kNow - 590, PollResult::Failed, "no reply", 20, 3, ""};
  // This count is shown as "FAILING (4 in a row)" in text and as failures_in_row in JSON.
  failing.failuresInRow = 4;
  failing.storedEntries = {24, 1, 0, 2};
  failing.earlierSerials = {"110001"};

  MeterStatus never;
  // This meter has no serial, no success and no attempt. Text prints "-", "never" and "never
  // attempted" with zero counts, and JSON gives nulls.
  never.meter = {"ind-3", "modem:/dev/ttyACM0:5551234", 65, 3, "", ""};

  // This is a copy of the fine meter with only its id changed. Its 15 minute interval in Clock()
  // makes the same hour-old read overdue.
  MeterStatus frequent = fine;
  frequent.meter.id = "boiler-4";
  return {fine, failing, never, frequent};
}

// Only boiler-4 gets its own interval. Every other meter falls back to kOverdueWithoutConfig.
StatusClock Clock() {
  StatusClock clock;
  clock.now = kNow;
  clock.intervals["boiler-4"] = 15 * 60;
  return clock;
}

TEST(StatusReportTest, OverdueAndFailingMarks) {
  const auto meters = Fleet();
  const StatusClock clock = Clock();
  // boiler-2 is 72 hours past its last success, which is over the default threshold. ind-3 has
  // never succeeded. boiler-4 is one hour past a 15 minute interval.
  const bool overdue[] = {false, true, true, true};
  // ind-3 is overdue but not failing because it has no failures in a row. IsFailing takes no
  // clock.
  const bool failing[] = {false, true, false, false};
  for (std::size_t i = 0; i < meters.size(); ++i) {
    EXPECT_EQ(IsOverdue(meters[i], clock), overdue[i]) << meters[i].meter.id;
    EXPECT_EQ(IsFailing(meters[i]), failing[i]) << meters[i].meter.id;
  }
  // A day without success is overdue only once the day has passed.
  MeterStatus edge = meters[0];
  // At exactly the threshold the meter is not overdue; one more second makes it overdue, so the
  // comparison is strictly greater.
  edge.lastSuccess = kNow - kOverdueWithoutConfig;
  EXPECT_FALSE(IsOverdue(edge, clock));
  *edge.lastSuccess -= 1;
  EXPECT_TRUE(IsOverdue(edge, clock));
}

TEST(StatusReportTest, TextHasALinePerMeterAndTheMarkedOnes) {
  // Each meter line ends with its optional marks, and the final line lists the overdue and failing
  // ids in input order.
  EXPECT_EQ(StatusText(Fleet(), Clock()),
            "boiler-1  tcp:10.0.0.7:4001  serial 120034  last success 2026-12-15T01:00:00Z  last attempt "
            "2026-12-15T01:00:00Z ok  records hourly 1536 daily 384 monthly 120 events 40\n"
            "boiler-2  serial:/dev/ttyUSB0  serial 120035  last success 2026-12-12T02:00:00Z  last attempt "
            "2026-12-15T01:50:10Z failed: no reply  records hourly 24 daily 1 monthly 0 events 2  earlier serials "
            "110001  OVERDUE  FAILING (4 in a row)\n"
            "ind-3  modem:/dev/ttyACM0:5551234  serial -  last success never  never attempted  records hourly 0 "
            "daily 0 monthly 0 events 0  OVERDUE\n"
            "boiler-4  tcp:10.0.0.7:4001  serial 120034  last success 2026-12-15T01:00:00Z  last attempt "
            "2026-12-15T01:00:00Z ok  records hourly 1536 daily 384 monthly 120 events 40  OVERDUE\n"
            "4 meters; overdue: boiler-2, ind-3, boiler-4; failing: boiler-2\n");
  // With one unmarked meter the summary uses the singular and a fixed "none" phrase instead of
  // empty lists.
  const std::string one = StatusText({Fleet()[0]}, Clock());
  EXPECT_EQ(one.substr(one.find('\n') + 1), "1 meter; none overdue or failing\n");
}

TEST(StatusReportTest, JsonHoldsTheSameWithStableKeys) {
  const auto document = nlohmann::json::parse(StatusJson(Fleet(), Clock()));
  EXPECT_EQ(document["now"], "2026-12-15T02:00:00Z");
  EXPECT_EQ(document["overdue"], nlohmann::json({"boiler-2", "ind-3", "boiler-4"}));
  EXPECT_EQ(document["failing"], nlohmann::json({"boiler-2"}));
  ASSERT_EQ(document["meters"].size(), 4u);
  const auto& failing = document["meters"][1];
  EXPECT_EQ(failing["id"], "boiler-2");
  EXPECT_EQ(failing["link"], "serial:/dev/ttyUSB0");
  EXPECT_EQ(failing["address"], 2);
  EXPECT_EQ(failing["system"], 0);
  EXPECT_EQ(failing["serial"], "120035");
  EXPECT_EQ(failing["earlier_serials"], nlohmann::json({"110001"}));
  EXPECT_EQ(failing["last_success"], "2026-12-12T02:00:00Z");
  // There is no "poller" key here because this attempt's poller field is empty.
  EXPECT_EQ(failing["last_attempt"], nlohmann::json({{"started", "2026-12-15T01:50:00Z"},
                                                     {"ended", "2026-12-15T01:50:10Z"},
                                                     {"result", "failed"},
                                                     {"message", "no reply"},
                                                     {"bytes", 20},
                                                     {"attempts", 3}}));
  EXPECT_EQ(failing["failures_in_row"], 4);
  EXPECT_EQ(failing["stored"], nlohmann::json({{"hourly", 24}, {"daily", 1}, {"monthly", 0}, {"events", 2}}));
  EXPECT_EQ(failing["overdue"], true);
  EXPECT_EQ(failing["failing"], true);
  const auto& never = document["meters"][2];
  // Missing values are JSON null, not absent keys and not the "-" that text uses.
  EXPECT_TRUE(never["serial"].is_null());
  EXPECT_TRUE(never["last_success"].is_null());
  EXPECT_TRUE(never["last_attempt"].is_null());
  EXPECT_EQ(never["system"], 3);
}

// Several pollers on one database: the site a serial or modem meter is
// bound to, and the poller that holds it while its lease runs.
TEST(StatusReportTest, SiteAndLiveLeaseInTextAndJson) {
  auto meters = Fleet();
  // The site is printed right after the link in text and appears as "site" in JSON.
  meters[1].meter.site = "north";
  meters[1].lastAttempt->poller = "box-1:411";
  // This lease runs 60 seconds past now, so it is live and shown as "held by ... until".
  meters[1].lease = fleet::Lease{"box-2:77", kNow + 60};
  // A lease ending exactly at now counts as expired: nothing is printed and JSON has null.
  meters[0].lease = fleet::Lease{"box-1:411", kNow};  // ran out just now
  const std::string text = StatusText(meters, Clock());
  EXPECT_NE(text.find("boiler-2  serial:/dev/ttyUSB0  site north  serial 120035"), std::string::npos) << text;
  EXPECT_NE(text.find("earlier serials 110001  held by box-2:77 until 2026-12-15T02:01:00Z  OVERDUE"),
            std::string::npos)
      << text;
  // This string appears nowhere in the text. The expired lease is hidden, and the last attempt's
  // poller is only written to JSON.
  EXPECT_EQ(text.find("box-1:411"), std::string::npos) << text;

  const auto document = nlohmann::json::parse(StatusJson(meters, Clock()));
  const auto& held = document["meters"][1];
  EXPECT_EQ(held["site"], "north");
  EXPECT_EQ(held["lease"], nlohmann::json({{"poller", "box-2:77"}, {"until", "2026-12-15T02:01:00Z"}}));
  EXPECT_EQ(held["last_attempt"]["poller"], "box-1:411");
  const auto& expired = document["meters"][0];
  EXPECT_TRUE(expired["site"].is_null());
  EXPECT_TRUE(expired["lease"].is_null());
  EXPECT_FALSE(expired["last_attempt"].contains("poller"));
  EXPECT_TRUE(document["meters"][2]["site"].is_null());  // a modem without a site
}

// A device's message may hold bytes that are not UTF-8; the document stays valid.
TEST(StatusReportTest, JsonSurvivesAMessageThatIsNotUtf8) {
  auto meters = Fleet();
  // These bytes are invalid UTF-8, and a plain nlohmann dump would throw on them. StatusJson must
  // still produce parseable JSON with a string here.
  meters[1].lastAttempt->message = "bad \xFF\xFE reply";
  EXPECT_NO_THROW(EXPECT_TRUE(
      nlohmann::json::parse(StatusJson(meters, Clock()))["meters"][1]["last_attempt"]["message"].is_string()));
}

}  // namespace
}  // namespace vudero::poll
