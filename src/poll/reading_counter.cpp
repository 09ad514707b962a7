// SPDX-License-Identifier: Apache-2.0
#include "poll/reading_counter.h"

namespace vudero::poll {

// The wrapped store gets the poll first, so a store call that throws records no count, and a null
// reading (a failed poll) is counted as 0.
void ReadingCounter::StorePoll(const fleet::PollRecord& poll, const fleet::MeterReading* reading) {
  store_.StorePoll(poll, reading);
  const std::lock_guard lock(mutex_);
  // A later poll of the same meter overwrites the earlier count.
  records_[poll.meterId] = reading == nullptr ? 0 : reading->entries.size();
}

// Returns the count and erases it, so a second call gives 0, the same as a meter never stored.
std::size_t ReadingCounter::TakeRecords(const std::string& meterId) {
  const std::lock_guard lock(mutex_);
  const auto it = records_.find(meterId);
  if (it == records_.end()) return 0;
  const std::size_t records = it->second;
  records_.erase(it);
  return records;
}

}  // namespace vudero::poll
