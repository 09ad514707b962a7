// SPDX-License-Identifier: Apache-2.0
#pragma once
// A store in front of the store: everything goes through, and the archive
// records each stored poll brought are counted for the line `run` prints.

#include <cstddef>
#include <map>
#include <mutex>

#include "fleet_store/fleet_store.h"

namespace vudero::poll {

class ReadingCounter : public fleet::FleetStore {
 public:
  explicit ReadingCounter(fleet::FleetStore& store) : store_(store) {}

  int SchemaVersion() override { return store_.SchemaVersion(); }
  void SyncMeters(const std::vector<fleet::MeterDefinition>& meters) override { store_.SyncMeters(meters); }
  std::string Cursor(const std::string& meterId) override { return store_.Cursor(meterId); }
  void StorePoll(const fleet::PollRecord& poll, const fleet::MeterReading* reading) override;
  std::vector<fleet::MeterStatus> Status() override { return store_.Status(); }
  std::optional<fleet::StoredMeter> LoadMeter(const std::string& meterId) override { return store_.LoadMeter(meterId); }
  std::map<std::string, fleet::PollHistory> Histories() override { return store_.Histories(); }
  fleet::ClaimResult ClaimMeter(const std::string& meterId, const fleet::LeaseRequest& lease,
                                const std::function<bool(const fleet::PollHistory&)>& stillDue) override {
    return store_.ClaimMeter(meterId, lease, stillDue);
  }
  void ReleaseMeter(const std::string& meterId, const std::string& poller) override {
    store_.ReleaseMeter(meterId, poller);
  }
  void ImportConfig(const fleet::StoredConfig& config, const std::vector<fleet::MeterDefinition>& meters) override {
    store_.ImportConfig(config, meters);
  }
  std::optional<fleet::StoredConfig> LoadConfig() override { return store_.LoadConfig(); }

  // The records the meter's last stored poll brought (0 for a failure),
  // forgotten once taken.
  std::size_t TakeRecords(const std::string& meterId);

 private:
  fleet::FleetStore& store_;
  std::mutex mutex_;
  std::map<std::string, std::size_t> records_;
};

}  // namespace vudero::poll
