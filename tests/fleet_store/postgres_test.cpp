// SPDX-License-Identifier: Apache-2.0
// What only the PostgreSQL store has: processes and threads on one
// server, lost connections, and credentials that never show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "fleet_store/postgres_connection.h"
#include "fleet_store/schema.h"
#include "store_fixture.h"

namespace vudero::fleet::testing {
namespace {

using vudero::testing::TemporaryPostgres;

std::string DatabaseOf(const std::string& url) {
  const auto start = url.find(":///") + 4;
  return url.substr(start, url.find('?') - start);
}

TEST(PostgresStore, ANewerDatabaseIsRefused) {
  const std::string url = TemporaryPostgres::Shared().NewDatabaseUrl();
  EXPECT_EQ(OpenStore(url)->SchemaVersion(), LatestSchemaVersion());
  const int newer = LatestSchemaVersion() + 3;
  PostgresConnection(url)
      .Statement("INSERT INTO schema_version (version, applied_at) VALUES ($1, 0)")
      ->Bind(1, std::int64_t{newer})
      .Step();
  try {
    OpenStore(url);
    FAIL() << "a database of a newer program was opened";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("schema version " + std::to_string(newer) + ", newer than this program's " +
                        std::to_string(LatestSchemaVersion())),
              std::string::npos)
        << error.what();
  }
}

// Started together through a pipe, several processes open one fresh
// database: each must find it migrated once, none fail.
TEST(PostgresStore, ProcessesOpeningAFreshDatabaseAtOnceMigrateItOnce) {
  constexpr int kProcesses = 4;
  const std::string url = TemporaryPostgres::Shared().NewDatabaseUrl();
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char byte = 0;
      [[maybe_unused]] auto got = ::read(start[0], &byte, 1);
      int code = 0;
      try {
        code = OpenStore(url)->SchemaVersion() == LatestSchemaVersion() ? 0 : 2;
      } catch (const StoreError& error) {
        std::fprintf(stderr, "child: %s\n", error.what());
        code = 1;
      }
      ::_exit(code);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  PostgresConnection check(url);
  auto versions = check.Statement("SELECT COUNT(*), MAX(version) FROM schema_version");
  ASSERT_TRUE(versions->Step());
  EXPECT_EQ(versions->Int(0), static_cast<std::int64_t>(StoreMigrations().size()));
  EXPECT_EQ(versions->Int(1), LatestSchemaVersion());
}

constexpr int kClaimedMeters = 50;
constexpr int kClaimingPollers = 4;
using ClaimCounts = std::vector<std::array<std::atomic<int>, kClaimedMeters>>;

// Pollers of their own, each with its store, claim the same meters at
// once, each from another end of the list; how often each claimed each.
void ClaimAtOnce(const std::string& url, const std::vector<MeterDefinition>& meters, ClaimCounts& claims) {
  std::vector<std::unique_ptr<FleetStore>> stores;
  for (int p = 0; p < kClaimingPollers; ++p) stores.push_back(OpenStore(url));
  std::atomic<int> errors{0};
  std::atomic<int> ready{0};
  std::vector<std::thread> pollers;
  for (int p = 0; p < kClaimingPollers; ++p) {
    pollers.emplace_back([&, p] {
      ++ready;
      while (ready < kClaimingPollers) std::this_thread::yield();
      const LeaseRequest lease{"poller-" + std::to_string(p), "", 1000, 600};
      for (int n = 0; n < kClaimedMeters; ++n) {
        const int i = p % 2 == 0 ? n : kClaimedMeters - 1 - n;
        try {
          const auto result = stores[p]->ClaimMeter(meters[i].id, lease, [](const PollHistory&) { return true; });
          if (result == ClaimResult::Claimed)
            ++claims[p][i];
          else if (result != ClaimResult::Leased)
            ++errors;
        } catch (const StoreError&) {
          ++errors;
        }
      }
    });
  }
  for (auto& poller : pollers) poller.join();
  EXPECT_EQ(errors, 0);
}

TEST(PostgresStore, PollersClaimingTheSameMetersAtOnceClaimEachOnce) {
  const std::string url = TemporaryPostgres::Shared().NewDatabaseUrl();
  std::vector<MeterDefinition> meters;
  for (int i = 0; i < kClaimedMeters; ++i)
    meters.push_back({"m" + std::to_string(i), "tcp:127.0.0.1:1", 1, 0, std::nullopt, ""});
  OpenStore(url)->SyncMeters(meters);
  ClaimCounts claims(kClaimingPollers);
  ClaimAtOnce(url, meters, claims);

  std::map<std::string, std::string> holders;
  for (const MeterStatus& status : OpenStore(url)->Status())
    holders[status.meter.id] = status.lease ? status.lease->poller : "";
  for (int i = 0; i < kClaimedMeters; ++i) {
    int total = 0;
    std::string claimer;
    for (int p = 0; p < kClaimingPollers; ++p) {
      total += claims[p][i];
      if (claims[p][i] > 0) claimer = "poller-" + std::to_string(p);
    }
    EXPECT_EQ(total, 1) << meters[i].id;
    EXPECT_EQ(holders[meters[i].id], claimer) << meters[i].id;
  }
}

// Meters that share a line (five to a gateway here): whoever claims first
// holds the line, and no other poller gets one of its meters meanwhile.
TEST(PostgresStore, PollersClaimingMetersOfOneLineAtOnceNeverShareTheLine) {
  const std::string url = TemporaryPostgres::Shared().NewDatabaseUrl();
  std::vector<MeterDefinition> meters;
  for (int i = 0; i < kClaimedMeters; ++i) {
    const std::string line = "tcp:127.0.0.1:" + std::to_string(4000 + i / 5);
    meters.push_back({"m" + std::to_string(i), line, i % 5 + 1, 0, std::nullopt, line});
  }
  OpenStore(url)->SyncMeters(meters);
  ClaimCounts claims(kClaimingPollers);
  ClaimAtOnce(url, meters, claims);

  std::map<std::string, std::set<int>> pollersOfLine;
  for (int i = 0; i < kClaimedMeters; ++i) {
    int total = 0;
    for (int p = 0; p < kClaimingPollers; ++p) {
      total += claims[p][i];
      if (claims[p][i] > 0) pollersOfLine[meters[i].line].insert(p);
    }
    EXPECT_LE(total, 1) << meters[i].id;
  }
  for (const auto& [line, pollers] : pollersOfLine) EXPECT_EQ(pollers.size(), 1U) << line;
}

// The server ends the store's sessions (a restart, an administrator): the
// call on the lost connection fails, the next one connects again.
TEST(PostgresStore, ALostConnectionIsNotUsedAgain) {
  const std::string url = TemporaryPostgres::Shared().NewDatabaseUrl();
  auto store = OpenStore(url);
  store->SyncMeters({kBoiler});
  TemporaryPostgres::Shared().ExecuteAsSuperuser(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + DatabaseOf(url) + "'");
  EXPECT_THROW(store->Status(), StoreError);
  ASSERT_EQ(store->Status().size(), 1U);
  const MeterReading reading = Reading("1", {Entry(EntryKind::Hourly, 3600, 0)});
  store->StorePoll(Poll(kBoiler.id, 1000), &reading);
  EXPECT_EQ(store->Status().at(0).lastSuccess, 1000);
}

TEST(PostgresStore, AnAddressWithAPasswordIsRefusedWithoutShowingIt) {
  const std::vector<std::string> urls{
      "postgresql://vudero:hunter2@/fleet?host=/tmp",
      "postgres://vudero:hunter2@db.example.com:5433/fleet",
      "postgresql:///fleet?user=vudero&password=hunter2",
      "postgresql://vudero@/fleet?host=/tmp&password=hunter2%zz",
      "postgresql://vudero:hunter2%zz@/fleet",
  };
  for (const std::string& url : urls) {
    try {
      OpenStore(url);
      ADD_FAILURE() << url << " was opened";
    } catch (const StoreError& error) {
      const std::string text = error.what();
      EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
      if (url.find("%zz") == std::string::npos) {
        EXPECT_NE(text.find("passfile="), std::string::npos) << text;
      }
    }
  }
}

class PasswordServerTest : public StoreTest {};

// A server that asks for a scram password: the URL names the password
// file, which the message of a failure does not show either.
TEST_F(PasswordServerTest, APasswordFileNamedInTheAddressOpensTheStore) {
  const std::string password = "s3cret-Ω-pw";
  TemporaryPostgres server({password});
  server.ExecuteAsSuperuser("CREATE DATABASE fleet");
  const std::string base = "postgresql:///fleet?host=" + server.SocketDir() + "&port=" + std::to_string(server.Port()) +
                           "&user=" + server.User();
  try {
    OpenStore(base);
    ADD_FAILURE() << "connected without a password";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot connect"), std::string::npos) << error.what();
  }
  const std::string passfile = (dir_ / "pgpass").string();
  std::ofstream(passfile) << "*:" << server.Port() << ":fleet:" << server.User() << ":" << password << "\n";
  ASSERT_EQ(::chmod(passfile.c_str(), 0600), 0);
  auto store = OpenStore(base + "&passfile=" + passfile);
  store->SyncMeters({kBoiler});
  EXPECT_EQ(OpenStore(base + "&passfile=" + passfile)->Status().size(), 1U);

  std::ofstream(passfile) << "*:" << server.Port() << ":fleet:" << server.User() << ":wrong-" << password << "\n";
  try {
    OpenStore(base + "&passfile=" + passfile);
    ADD_FAILURE() << "connected with a wrong password";
  } catch (const StoreError& error) {
    EXPECT_EQ(std::string(error.what()).find(password), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vudero::fleet::testing
