// SPDX-License-Identifier: Apache-2.0
#pragma once
// A store held in memory: the meters it can load, and the polls it was
// given, in order.

#include <map>
#include <string>
#include <vector>

#include "fleet_store/fleet_store.h"

namespace vudero::testing {

// Records the polls it is given and answers LoadMeter from the public map; every other override
// returns an empty or fixed value, so each claim succeeds and no cursor, status, history or stored
// configuration ever exists.
class MemoryStore : public fleet::FleetStore {
 public:
  // Filled by the test itself; LoadMeter looks ids up here.
  std::map<std::string, fleet::StoredMeter> meters;
  std::vector<fleet::PollRecord> polls;

  int SchemaVersion() override { return 1; }
  void SyncMeters(const std::vector<fleet::MeterDefinition>&) override {}
  std::string Cursor(const std::string&) override { return {}; }
  // The reading pointer is ignored; only the record is kept, in call order, so tests check results
  // and messages through `polls`.
  void StorePoll(const fleet::PollRecord& poll, const fleet::MeterReading*) override { polls.push_back(poll); }
  std::vector<fleet::MeterStatus> Status() override { return {}; }
  std::map<std::string, fleet::PollHistory> Histories() override { return {}; }
  fleet::ClaimResult ClaimMeter(const std::string&, const fleet::LeaseRequest&,
                                const std::function<bool(const fleet::PollHistory&)>&) override {
    return fleet::ClaimResult::Claimed;
  }
  void ReleaseMeter(const std::string&, const std::string&) override {}
  void ImportConfig(const fleet::StoredConfig&, const std::vector<fleet::MeterDefinition>&) override {}
  std::optional<fleet::StoredConfig> LoadConfig() override { return std::nullopt; }
  // An unknown id gives nullopt; a known one returns a copy of the stored meter.
  std::optional<fleet::StoredMeter> LoadMeter(const std::string& id) override {
    const auto it = meters.find(id);
    return it == meters.end() ? std::nullopt : std::optional(it->second);
  }
};

}  // namespace vudero::testing
