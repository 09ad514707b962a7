// SPDX-License-Identifier: Apache-2.0
// Several vudero-poll processes on one database, all as processes over the
// simulator's fleet: two started together read every meter once, a killed
// poller's meter is taken by another once its lease ran out, a site's
// meters are read only by that site's poller, and a configuration imported
// once is read from the database. The same cases over every kind of
// database the program stores in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "../cli/process.h"
#include "../reports/export_fixture.h"
#include "fleet_simulator.h"
#include "fleet_store/schema.h"
#include "shared_database.h"

namespace vudero::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Args = std::vector<std::string>;

// The waits below end as soon as what they wait for is there; the bound
// only keeps a broken program from hanging the suite.
constexpr auto kPatience = std::chrono::minutes(3);

// A copy of the arguments with more appended.
Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

ProcessResult RunPoll(const Args& args, const fs::path& cwd) { return RunProgram(BinPath("vudero-poll"), args, cwd); }

// vudero-poll in the background, its output in files of its own, so that
// several run side by side in one folder.
class PollerProcess {
 public:
  // Both files are truncated, so each name is used once per folder; the parent closes its
  // descriptors once Spawn returns.
  PollerProcess(const fs::path& dir, const std::string& name, const Args& args)
      : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
    const int outFd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = detail::Spawn(BinPath("vudero-poll"), args, dir, outFd, errFd);
    ::close(outFd);
    ::close(errFd);
  }
  // After Wait the pid is -1 and nothing is killed; otherwise SIGKILL keeps a failed assertion
  // from leaving a poller running.
  ~PollerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  PollerProcess(const PollerProcess&) = delete;
  PollerProcess& operator=(const PollerProcess&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }

  // Its exit status, or 128 + the signal that ended it.
  ProcessResult Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ProcessResult r;
    // Killed by SIGKILL (9) this gives 137, by SIGTERM (15) 143.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after exit, so the files are complete.
    r.out = detail::Slurp(out_);
    r.err = detail::Slurp(err_);
    return r;
  }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
};

// Checks every 100 ms and gives up after kPatience, returning false.
bool WaitFor(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// One stored poll as the polls table holds it.
struct PollRow {
  // ok is set where result is "0".
  std::string meter, poller;
  std::int64_t started = 0;
  bool ok = false;
};

std::vector<PollRow> Polls(SharedDatabase& db) {
  std::vector<PollRow> rows;
  // Ordered by poll_id, so rows come in the order they were stored.
  for (const auto& row : db.Query("SELECT meter_id, poller, started, result FROM polls ORDER BY poll_id"))
    rows.push_back({row.at(0), row.at(1), std::stoll(row.at(2)), row.at(3) == "0"});
  return rows;
}

std::map<std::string, std::vector<PollRow>> PollsByMeter(SharedDatabase& db) {
  std::map<std::string, std::vector<PollRow>> byMeter;
  for (PollRow& row : Polls(db)) byMeter[row.meter].push_back(std::move(row));
  return byMeter;
}

// On a failed status run the map stays empty, and the callers' at() then throws instead of reading
// stale data.
std::map<std::string, json> StatusById(const fs::path& dir, const std::string& url) {
  const ProcessResult status = RunPoll({"status", "--db", url, "--json"}, dir);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  std::map<std::string, json> byId;
  if (status.exitCode != 0) return byId;
  const json document = json::parse(status.out);
  for (const json& m : document.at("meters")) byId[m.at("id").get<std::string>()] = m;
  return byId;
}

// Ids as the configuration numbers them, with a prefix for the meters renamed per site.
std::set<std::string> FleetIds(const FleetSimulator& sim, const std::string& prefix = "") {
  std::set<std::string> ids;
  for (std::size_t i = 0; i < sim.Meters().size(); ++i) ids.insert(prefix + IdOf(i));
  return ids;
}

class SharedPollers : public ::testing::TestWithParam<DatabaseKind> {
 protected:
  // A fresh database per test: a SQLite file in the scratch folder, or a new database on the
  // shared PostgreSQL server.
  void SetUp() override {
    dir_ = ScratchDir("vudero-shared-pollers-");
    db_ = GetParam().fresh(dir_);
    url_ = db_->Url();
  }

  // fleet.toml is the file FleetSimulator writes into the scratch folder under its default name.
  Args Run(const Args& more) const {
    return With({"run", "--config", "fleet.toml", "--db", url_, "--timing", "fast"}, more);
  }

  fs::path dir_;
  std::unique_ptr<SharedDatabase> db_;
  std::string url_;
};

TEST_P(SharedPollers, TwoPollersStartedTogetherReadEveryMeterOnce) {
  FleetSimulator sim(dir_, {"--fleet", "12", "--tcp", "0", "--seed", "5", "--clock-rate", "0"});
  // Both are started before either is waited for, so they run side by side, three jobs each.
  PollerProcess a(dir_, "a", Run({"--once", "--jobs", "3", "--poller", "a"}));
  PollerProcess b(dir_, "b", Run({"--once", "--jobs", "3", "--poller", "b"}));
  const ProcessResult first = a.Wait();
  const ProcessResult second = b.Wait();
  EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;

  const auto polls = PollsByMeter(*db_);
  std::set<std::string> read;
  for (const auto& [meter, rows] : polls) {
    read.insert(meter);
    ASSERT_EQ(rows.size(), 1u) << meter << " read by " << rows[0].poller << " and " << rows[1].poller;
    EXPECT_TRUE(rows[0].ok) << meter;
    EXPECT_TRUE(rows[0].poller == "a" || rows[0].poller == "b") << rows[0].poller;
  }
  // Every fleet meter was read, and nothing else.
  EXPECT_EQ(read, FleetIds(sim));
  const auto status = StatusById(dir_, url_);
  // Each stored serial matches the one the simulator lists for that meter.
  for (std::size_t i = 0; i < sim.Meters().size(); ++i)
    EXPECT_EQ(status.at(IdOf(i)).at("serial"), sim.Meters()[i].serial) << IdOf(i);
}

TEST_P(SharedPollers, AKilledPollersMeterIsTakenByAnotherOnceItsLeaseRanOut) {
  // Slow replies: a read lasts seconds, so the poller is killed mid-read.
  FleetSimulator sim(dir_, {"--fleet", "4", "--tcp", "0", "--seed", "6", "--clock-rate", "0", "--reply-delay", "20"});
  // A 5 s lease and one job, so the poller holds one meter at a time.
  PollerProcess doomed(dir_, "doomed", Run({"--once", "--jobs", "1", "--poller", "doomed", "--lease", "5s"}));
  std::string held;
  // Waits until status shows a lease held by the doomed poller and keeps that meter's id.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& [id, m] : StatusById(dir_, url_))
      if (m.at("lease").is_object() && m.at("lease").at("poller") == "doomed") held = id;
    return !held.empty();
  }));
  // SIGKILL gives the poller no chance to release its lease.
  doomed.Signal(SIGKILL);
  EXPECT_EQ(doomed.Wait().exitCode, 128 + SIGKILL);
  // The lease end as stored, compared below with when the taker started its read.
  const auto leased = db_->Query("SELECT lease_until FROM meters WHERE meter_id = '" + held + "'");
  ASSERT_EQ(leased.size(), 1u);
  const std::int64_t leaseEnd = std::stoll(leased[0].at(0));

  // A continuous poller leaves the held meter while the lease runs, then takes it.
  PollerProcess taker(dir_, "taker", Run({"--jobs", "4", "--poller", "taker"}));
  // The taker runs without --once, so it is stopped once every meter has an ok poll.
  const std::size_t count = sim.Meters().size();
  EXPECT_TRUE(WaitFor([&] {
    std::set<std::string> ok;
    for (const PollRow& row : Polls(*db_))
      if (row.ok) ok.insert(row.meter);
    return ok.size() == count;
  }));
  taker.Signal(SIGTERM);
  const ProcessResult stopped = taker.Wait();
  // 143 is 128 + 15, SIGTERM's number.
  EXPECT_EQ(stopped.exitCode, 143) << stopped.out << stopped.err;

  // Exactly one poll per meter: the killed read stored nothing.
  const auto polls = PollsByMeter(*db_);
  EXPECT_EQ(polls.size(), count);
  for (const auto& [meter, rows] : polls) {
    ASSERT_EQ(rows.size(), 1u) << meter;
    EXPECT_TRUE(rows[0].ok) << meter;
  }
  const PollRow& taken = polls.at(held).at(0);
  EXPECT_EQ(taken.poller, "taker");
  // The taker began only after the lease had ended.
  EXPECT_GE(taken.started, leaseEnd) << held << " read while the dead poller's lease held";
  EXPECT_NE(stopped.out.find(held + " ok"), std::string::npos) << stopped.out;
}

TEST_P(SharedPollers, ASitesMetersAreReadOnlyByThatSitesPoller) {
  FleetSimulator tcp(dir_, {"--fleet", "2", "--tcp", "0", "--seed", "3", "--clock-rate", "0"});
  // Named "line" so its line.toml and list do not overwrite the TCP fleet's files.
  FleetSimulator line(dir_, {"--fleet", "2", "--pty", (dir_ / "rs485").string(), "--seed", "7", "--clock-rate", "0"},
                      "line");
  // One configuration: the TCP meters, and the RS-485 line's meters attached to site "north".
  std::string lineMeters = detail::Slurp(dir_ / "line.toml");
  // Keeps only the meter tables, from the first [[meter]] on.
  lineMeters = lineMeters.substr(lineMeters.find("[[meter]]"));
  // Each `id = "m` (7 characters) becomes a site line plus a prefixed id, so m001 becomes
  // north-m001 of site north; the replacement no longer matches, so the scan moves on.
  for (std::size_t at = 0; (at = lineMeters.find("id = \"m", at)) != std::string::npos; at += 1)
    lineMeters.replace(at, 7, "site = \"north\"\nid = \"north-m");
  // The renamed meters are appended to the TCP fleet's configuration.
  std::ofstream(dir_ / "fleet.toml", std::ios::app) << "\n" << lineMeters;

  // A poller with no --site reads only the meters with no site, here the TCP fleet.
  const ProcessResult plain = RunPoll(Run({"--once", "--poller", "plain"}), dir_);
  EXPECT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  std::set<std::string> readByPlain;
  for (const PollRow& row : Polls(*db_)) {
    EXPECT_EQ(row.poller, "plain");
    readByPlain.insert(row.meter);
  }
  EXPECT_EQ(readByPlain, FleetIds(tcp));
  const auto before = StatusById(dir_, url_);
  EXPECT_EQ(before.at("north-m001").at("site"), "north");
  // The north meters were not even attempted.
  EXPECT_TRUE(before.at("north-m001").at("last_attempt").is_null());
  EXPECT_TRUE(before.at("m001").at("site").is_null());

  // With --site north only the north meters are read, each once across both runs.
  const ProcessResult north = RunPoll(Run({"--once", "--poller", "north", "--site", "north"}), dir_);
  EXPECT_EQ(north.exitCode, 0) << north.out << north.err;
  const auto polls = PollsByMeter(*db_);
  EXPECT_EQ(polls.size(), tcp.Meters().size() + line.Meters().size());
  for (const auto& [meter, rows] : polls) {
    ASSERT_EQ(rows.size(), 1u) << meter;
    EXPECT_EQ(rows[0].poller, meter.rfind("north-", 0) == 0 ? "north" : "plain") << meter;
  }
  const auto after = StatusById(dir_, url_);
  for (std::size_t i = 0; i < line.Meters().size(); ++i)
    EXPECT_EQ(after.at("north-" + IdOf(i)).at("serial"), line.Meters()[i].serial) << IdOf(i);
}

TEST_P(SharedPollers, AnImportedConfigurationIsWhatPollersWithoutOneRead) {
  FleetSimulator sim(dir_, {"--fleet", "3", "--tcp", "0", "--seed", "9", "--clock-rate", "0"});
  // run with --db and no --config must take its configuration from the database.
  const Args fromDatabase = {"run", "--db", url_, "--once", "--timing", "fast"};
  const ProcessResult empty = RunPoll(fromDatabase, dir_);
  // Before any import it exits 1.
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.err.find("holds no configuration: import one with 'vudero-poll import"), std::string::npos)
      << empty.err;

  // A malformed file is refused as run refuses it, and nothing is kept.
  std::ofstream(dir_ / "bad.toml") << "[[meter]]\nid = \"a\"\ntcp = \"127.0.0.1:1\"\naddress = 300\n";
  const ProcessResult bad = RunPoll({"import", "--config", "bad.toml", "--db", url_}, dir_);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err.rfind("vudero-poll: bad.toml:4:", 0), 0u) << bad.err;
  EXPECT_EQ(RunPoll(fromDatabase, dir_).exitCode, 1);

  const ProcessResult imported = RunPoll({"import", "--config", "fleet.toml", "--db", url_}, dir_);
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, "imported fleet.toml: 3 meters\n");
  // The pollers read the database's copy, not the file.
  fs::rename(dir_ / "fleet.toml", dir_ / "kept-elsewhere.toml");
  const ProcessResult run = RunPoll(fromDatabase, dir_);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("3 meters due: 3 ok, 0 failed"), std::string::npos) << run.out;
  const auto status = StatusById(dir_, url_);
  for (std::size_t i = 0; i < sim.Meters().size(); ++i)
    EXPECT_EQ(status.at(IdOf(i)).at("serial"), sim.Meters()[i].serial) << IdOf(i);

  const std::string latest = std::to_string(fleet::LatestSchemaVersion());
  const ProcessResult migrated = RunPoll({"migrate", "--db", url_}, dir_);
  EXPECT_EQ(migrated.exitCode, 0) << migrated.err;
  EXPECT_EQ(migrated.out, "schema version " + latest + "\n");
  // A database a newer program migrated is left alone.
  db_->Query("INSERT INTO schema_version (version, applied_at) VALUES (" + latest + " + 1, 0)");
  const ProcessResult newer = RunPoll({"migrate", "--db", url_}, dir_);
  EXPECT_EQ(newer.exitCode, 1);
  EXPECT_NE(newer.err.find("newer than this program's " + latest), std::string::npos) << newer.err;
  EXPECT_EQ(RunPoll(fromDatabase, dir_).exitCode, 1);
}

// Each instance is named after its database kind, SQLite or PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Databases, SharedPollers, ::testing::ValuesIn(DatabaseKinds()),
                         [](const ::testing::TestParamInfo<DatabaseKind>& info) { return info.param.name; });

}  // namespace
}  // namespace vudero::testing
