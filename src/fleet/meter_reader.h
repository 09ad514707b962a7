// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads one meter of the fleet with the same workflow as `vudero-cli read`:
// configuration and current values, then only the archive records newer
// than the cursor of its last success (the whole archive the first time,
// or when the serial number changed), in one connection.

#include <atomic>
#include <memory>
#include <string>

#include "fleet_plan/fleet_config.h"
#include "fleet_store/fleet_store.h"
#include "link/timing_profile.h"

namespace vudero::fleet {

struct MeterReadOutcome {
  PollResult result = PollResult::Failed;
  std::string message;  // why it failed; empty on success
  MeterReading reading;  // filled on success only
  std::uint64_t bytes = 0;
  int attempts = 0;
};

// One reader per thread: it keeps its data module (images and worker)
// from one meter to the next.
class MeterReader {
 public:
  // `trace`: the file of every exchanged byte, empty for none.
  explicit MeterReader(TimingProfile timing, const std::string& trace = {});
  ~MeterReader();
  MeterReader(const MeterReader&) = delete;
  MeterReader& operator=(const MeterReader&) = delete;

  // `cursor` as stored with the meter's last success (empty: none). When
  // `stop` becomes true the read ends at its next exchange (a modem is hung
  // up) and the outcome is Stopped.
  MeterReadOutcome Read(const MeterConfig& meter, const std::string& cursor, const std::atomic<bool>& stop);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vudero::fleet
