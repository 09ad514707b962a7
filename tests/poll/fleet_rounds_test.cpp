// SPDX-License-Identifier: Apache-2.0
// Rounds of vudero-poll over the simulator's fleet, both as processes:
// every meter stored under its own serial number, failing meters left to
// the next round, a second round moving only the new records, a round
// stopped by SIGTERM finished by the next run, meters sharing one line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>

#include "../cli/process.h"
#include "../reports/export_fixture.h"
#include "fleet_simulator.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

ProcessResult RunPoll(const std::vector<std::string>& args, const fs::path& cwd) {
  return RunProgram(BinPath("vudero-poll"), args, cwd);
}

// Every meter becomes due a second after its last attempt.
void DueEverySecond(const fs::path& config) {
  std::string text = detail::Slurp(config);
  const std::string hourly = "every = \"1h\"";
  const auto at = text.find(hourly);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, hourly.size(), "every = \"1s\"");
  std::ofstream(config, std::ios::binary | std::ios::trunc) << text;
}

// The status document's meters by id.
std::map<std::string, json> StatusById(const fs::path& dir) {
  const ProcessResult status = RunPoll({"status", "--db", "sqlite:fleet.sqlite", "--json"}, dir);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  std::map<std::string, json> byId;
  const json document = json::parse(status.out);
  for (const json& m : document.at("meters")) byId[m.at("id").get<std::string>()] = m;
  EXPECT_FALSE(byId.empty()) << status.out;
  return byId;
}

std::int64_t Stored(const json& meter, const char* kind) { return meter.at("stored").at(kind).get<std::int64_t>(); }

TEST(FleetRoundsTest, EveryMeterStoredUnderItsSerialAndASecondRoundMovesOnlyNewRecords) {
  const fs::path dir = ScratchDir("vudero-fleet-rounds-");
  // An hour of device time passes every real second.
  FleetSimulator sim(dir, {"--fleet", "6", "--tcp", "0", "--fleet-silent", "1", "--fleet-faulty", "1", "--seed", "4",
                           "--clock-start", "2026-03-01T10:20:00", "--clock-rate", "3600"});
  const auto& meters = sim.Meters();
  ASSERT_GE(meters.size(), 6u);
  DueEverySecond(dir / "fleet.toml");

  const std::vector<std::string> run = {"run",    "--config", "fleet.toml", "--db",   "sqlite:fleet.sqlite",
                                        "--once", "--timing", "fast",       "--jobs", "3"};
  const ProcessResult first = RunPoll(run, dir);
  // The silent and the faulty meter fail; the round goes on without them.
  EXPECT_EQ(first.exitCode, 1) << first.out << first.err;
  const auto firstStatus = StatusById(dir);
  ASSERT_EQ(firstStatus.size(), meters.size());
  int answering = 0;
  for (std::size_t i = 0; i < meters.size(); ++i) {
    const json& m = firstStatus.at(IdOf(i));
    if (meters[i].state == "ok") {
      ++answering;
      EXPECT_EQ(m.at("serial"), meters[i].serial) << IdOf(i);
      EXPECT_EQ(m.at("last_attempt").at("result"), "ok") << IdOf(i);
      // A whole ring of hourly records on the first read: the heat meter
      // keeps 1536 of them, an indicator's system more; the running clock
      // may overwrite the oldest while the ring is read.
      EXPECT_GE(Stored(m, "hourly"), 1500) << IdOf(i);
      EXPECT_GT(Stored(m, "daily"), 0) << IdOf(i);
      EXPECT_FALSE(m.at("failing").get<bool>()) << IdOf(i);
    } else {
      EXPECT_TRUE(m.at("serial").is_null()) << IdOf(i);
      EXPECT_EQ(m.at("last_attempt").at("result"), "failed") << IdOf(i);
      EXPECT_TRUE(m.at("failing").get<bool>()) << IdOf(i);
    }
  }
  EXPECT_NE(first.out.find(std::to_string(meters.size()) + " meters due: " + std::to_string(answering) + " ok, " +
                           std::to_string(meters.size() - answering) + " failed"),
            std::string::npos)
      << first.out;

  // Two device hours later: the answering meters are due again, the failed
  // ones wait out their back-off.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const ProcessResult second = RunPoll(run, dir);
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_NE(second.out.find(std::to_string(answering) + " meters due: " + std::to_string(answering) + " ok, 0 failed"),
            std::string::npos)
      << second.out;
  const auto secondStatus = StatusById(dir);
  for (std::size_t i = 0; i < meters.size(); ++i) {
    if (meters[i].state != "ok") continue;
    const json& before = firstStatus.at(IdOf(i));
    const json& after = secondStatus.at(IdOf(i));
    // Only the hours since: nothing stored twice, nothing missed.
    const std::int64_t newHours = Stored(after, "hourly") - Stored(before, "hourly");
    EXPECT_GE(newHours, 1) << IdOf(i);
    EXPECT_LE(newHours, 60) << IdOf(i);
    EXPECT_EQ(Stored(after, "monthly"), Stored(before, "monthly")) << IdOf(i);
    const double firstBytes = before.at("last_attempt").at("bytes").get<double>();
    const double secondBytes = after.at("last_attempt").at("bytes").get<double>();
    // The configuration and current values (1122 bytes) come every time;
    // of the archives only a few records.
    EXPECT_LT(secondBytes, 0.04 * firstBytes) << IdOf(i);
  }
}

TEST(FleetRoundsTest, ARoundStoppedBySigtermIsFinishedByTheNextRun) {
  const fs::path dir = ScratchDir("vudero-fleet-rounds-");
  FleetSimulator sim(dir, {"--fleet", "16", "--tcp", "0", "--seed", "8", "--clock-rate", "0"});
  const std::size_t count = sim.Meters().size();

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t poller = detail::Spawn(
      BinPath("vudero-poll"),
      {"run", "--config", "fleet.toml", "--db", "sqlite:fleet.sqlite", "--once", "--jobs", "1", "--timing", "fast"},
      dir, fds[1], 2);
  ::close(fds[1]);
  // The first meter stored, then the stop: one meter at a time, so most
  // of the round is still ahead.
  std::string line;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::kill(poller, SIGTERM);
  std::string rest;
  while (::read(fds[0], &c, 1) == 1) rest += c;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(poller, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143) << line << "\n" << rest;
  EXPECT_EQ(line.rfind("m001 ok", 0), 0u) << line;

  const ProcessResult check = RunProgram("/usr/bin/sqlite3", {"fleet.sqlite", "PRAGMA integrity_check;"}, dir);
  if (check.exitCode != 127) {
    EXPECT_EQ(check.out, "ok\n") << check.err;
  }
  const auto stopped = StatusById(dir);
  std::size_t read = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const json& m = stopped.at(IdOf(i));
    if (m.at("serial").is_null()) {
      // A meter the stop cut short stored nothing, not even its attempt.
      EXPECT_TRUE(m.at("last_attempt").is_null()) << IdOf(i);
      EXPECT_EQ(Stored(m, "hourly"), 0) << IdOf(i);
    } else {
      ++read;
      EXPECT_GE(Stored(m, "hourly"), 1536) << IdOf(i);
    }
  }
  EXPECT_GE(read, 1u);
  ASSERT_LT(read, count);

  // The next run reads only the meters the stopped one left.
  const ProcessResult next =
      RunPoll({"run", "--config", "fleet.toml", "--db", "sqlite:fleet.sqlite", "--once", "--timing", "fast"}, dir);
  EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
  EXPECT_NE(next.out.find(std::to_string(count - read) + " meters due: " + std::to_string(count - read) + " ok"),
            std::string::npos)
      << next.out;
  for (const auto& [id, m] : StatusById(dir)) EXPECT_FALSE(m.at("serial").is_null()) << id;
}

TEST(FleetRoundsTest, MetersSharingOneSerialLineAreEachReadAtTheirAddress) {
  const fs::path dir = ScratchDir("vudero-fleet-rounds-");
  FleetSimulator sim(dir, {"--fleet", "3", "--pty", (dir / "rs485").string(), "--seed", "2", "--clock-rate", "0"});
  ASSERT_EQ(sim.Meters().size(), 3u);
  const ProcessResult run =
      RunPoll({"run", "--config", "fleet.toml", "--db", "sqlite:fleet.sqlite", "--once", "--timing", "fast"}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto status = StatusById(dir);
  for (std::size_t i = 0; i < sim.Meters().size(); ++i) {
    EXPECT_EQ(status.at(IdOf(i)).at("serial"), sim.Meters()[i].serial) << IdOf(i);
    EXPECT_EQ(status.at(IdOf(i)).at("address"), sim.Meters()[i].address) << IdOf(i);
  }
}

TEST(FleetRoundsTest, AMalformedConfigurationIsRefusedWithItsLineBeforeAnythingIsRead) {
  const fs::path dir = ScratchDir("vudero-fleet-rounds-");
  std::ofstream(dir / "fleet.toml") << "[defaults]\nevery = \"1h\"\n\n[[meter]]\nid = \"a\"\ntcp = \"127.0.0.1:"
                                    << ClosedPort() << "\"\naddress = 300\n";
  const ProcessResult run = RunPoll({"run", "--config", "fleet.toml", "--db", "sqlite:fleet.sqlite", "--once"}, dir);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.rfind("vudero-poll: fleet.toml:7:", 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists(dir / "fleet.sqlite"));
}

}  // namespace
}  // namespace vudero::testing
