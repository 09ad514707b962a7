// SPDX-License-Identifier: Apache-2.0
#pragma once
// A store in a fresh folder per test (StoreTest: SQLite; AnyStoreTest:
// each database, one run per database), and the readings the tests store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fleet_store/fleet_store.h"
#include "support/postgres_server.h"

namespace vudero::fleet::testing {

inline ArchiveEntry Entry(EntryKind kind, std::int64_t periodEnd, std::int64_t position, std::uint8_t fill = 0xA5) {
  const std::size_t size = kind == EntryKind::Events ? 16 : 96;
  return {kind, periodEnd, position, std::vector<std::uint8_t>(size, fill)};
}

inline MeterReading Reading(const std::string& serial, std::vector<ArchiveEntry> entries,
                            const std::string& cursor = "c") {
  MeterReading reading;
  reading.serial = serial;
  reading.deviceName = "ВРТ-" + serial;
  reading.head = {0x01, 0x00, 0xFF, static_cast<std::uint8_t>(serial.size())};
  reading.current = {{"Q_MWh", "12,345", 12.345, "МВт·ч"}, {"Err", "нет", std::nullopt, ""}};
  reading.entries = std::move(entries);
  reading.cursor = cursor;
  return reading;
}

inline PollRecord Poll(const std::string& meterId, std::int64_t ended, PollResult result = PollResult::Ok,
                       const std::string& message = {}) {
  return {meterId, ended - 5, ended, result, message, 4096, 1, "poller-1"};
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = std::filesystem::temp_directory_path() / ("vudero-store-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string DbPath() const { return (dir_ / "fleet.sqlite").string(); }
  std::unique_ptr<FleetStore> Open() const { return OpenStore("sqlite:" + DbPath()); }

  // The status of one meter.
  static MeterStatus StatusOf(FleetStore& store, const std::string& meterId) {
    for (const MeterStatus& status : store.Status()) {
      if (status.meter.id == meterId) return status;
    }
    ADD_FAILURE() << "no status of " << meterId;
    return {};
  }

  std::filesystem::path dir_;
};

enum class Backend : std::uint8_t { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Each test once on SQLite and once on a database of its own on the
// test process's PostgreSQL server.
class AnyStoreTest : public StoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    url_ = GetParam() == Backend::Sqlite ? "sqlite:" + DbPath()
                                         : vudero::testing::TemporaryPostgres::Shared().NewDatabaseUrl();
  }
  const std::string& Url() const { return url_; }
  // Another connection to the test's database, as another process has.
  std::unique_ptr<FleetStore> Open() const { return OpenStore(url_); }

 private:
  std::string url_;
};

#define VUDERO_ON_EVERY_DATABASE(suite) \
  INSTANTIATE_TEST_SUITE_P(Databases, suite, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName)

inline const MeterDefinition kBoiler{"boiler-3", "tcp:127.0.0.1:4001", 1, 0, std::nullopt, "tcp:127.0.0.1:4001"};
inline const MeterDefinition kFlat{"flat-7", "serial:/dev/ttyUSB0", 2, 0, "", "serial:/dev/ttyUSB0"};

}  // namespace vudero::fleet::testing
