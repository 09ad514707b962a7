// SPDX-License-Identifier: Apache-2.0
#pragma once
// A store in a fresh folder per test, and the readings the tests store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fleet_store/fleet_store.h"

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
    dir_ = std::filesystem::temp_directory_path() /
           ("vudero-store-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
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

inline const MeterDefinition kBoiler{"boiler-3", "tcp:127.0.0.1:4001", 1, 0, std::nullopt};
inline const MeterDefinition kFlat{"flat-7", "serial:/dev/ttyUSB0", 2, 0, ""};

}  // namespace vudero::fleet::testing
