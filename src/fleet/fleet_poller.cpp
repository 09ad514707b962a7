// SPDX-License-Identifier: Apache-2.0
#include "fleet/fleet_poller.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "fleet/meter_reader.h"
#include "fleet_plan/round_plan.h"

namespace vudero::fleet {
namespace {

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

MeterHistory HistoryFrom(const PollHistory& stored) { return {stored.lastAttemptEnded, stored.failuresInRow}; }

std::vector<MeterHistory> HistoriesOf(const FleetConfig& config, FleetStore& store) {
  const std::map<std::string, PollHistory> known = store.Histories();
  std::vector<MeterHistory> histories;
  histories.reserve(config.meters.size());
  for (const MeterConfig& meter : config.meters) {
    const auto it = known.find(meter.id);
    histories.push_back(it == known.end() ? MeterHistory{} : HistoryFrom(it->second));
  }
  return histories;
}

// Sleeps in short steps, so that a stop wakes the poller within a fraction
// of a second. False when stopped.
template <typename Done>
bool WaitUnlessStopped(const std::atomic<bool>& stop, Done done) {
  while (!stop.load() && !done()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return !stop.load();
}

// The lines of one round, handed out to the reading threads one at a time.
class RoundWork {
 public:
  RoundWork(const FleetConfig& config, FleetStore& store, const PollerOptions& options, const std::atomic<bool>& stop,
            const PollObserver& observer, std::vector<LineGroup> lines)
      : config_(config), store_(store), options_(options), stop_(stop), observer_(observer), lines_(std::move(lines)) {}

  void Run() {
    const std::size_t threads = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(options_.jobs, 1)), 1,
                                                        std::max<std::size_t>(lines_.size(), 1));
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) pool.emplace_back([this] { ReadLines(); });
    for (std::thread& t : pool) t.join();
    if (failure_) std::rethrow_exception(failure_);
  }

  RoundSummary Summary() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return summary_;
  }

 private:
  bool Ending() const { return stop_.load() || aborted_.load(); }

  void ReadLines() {
    // One reader per thread: its images and worker serve every meter the
    // thread reads.
    MeterReader reader(options_.timing);
    for (;;) {
      const std::size_t index = next_.fetch_add(1);
      if (index >= lines_.size()) return;
      for (const std::size_t meter : lines_[index].meters) {
        if (Ending()) {
          Count(PollResult::Stopped);
          continue;
        }
        try {
          ReadOne(reader, config_.meters[meter]);
        } catch (...) {
          // The store failed: the round cannot go on storing.
          std::lock_guard<std::mutex> lock(mutex_);
          if (!failure_) failure_ = std::current_exception();
          aborted_ = true;
        }
      }
    }
  }

  // Another poller may hold the meter, or have read it since the round was
  // planned: only a meter claimed now is read.
  bool Claim(const MeterConfig& meter) {
    const std::int64_t now = Now();
    const LeaseRequest lease{options_.poller, options_.site, now, options_.lease.count()};
    const ClaimResult claim = store_.ClaimMeter(
        meter.id, lease, [&](const PollHistory& stored) { return DueAt(meter.settings, HistoryFrom(stored)) <= now; });
    if (claim == ClaimResult::Claimed) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    ++(claim == ClaimResult::NotDue ? summary_.noLongerDue : summary_.leftToOthers);
    return false;
  }

  void ReadOne(MeterReader& reader, const MeterConfig& meter) {
    if (!Claim(meter)) return;
    PollRecord poll;
    poll.meterId = meter.id;
    poll.poller = options_.poller;
    poll.started = Now();
    MeterReadOutcome outcome = reader.Read(meter, store_.Cursor(meter.id), stop_);
    poll.ended = Now();
    poll.result = outcome.result;
    poll.message = outcome.message;
    poll.bytes = outcome.bytes;
    poll.attempts = outcome.attempts;
    // A read a stop cut short stores nothing, not even its attempt: the
    // meter stays due and is read whole again next time, by any poller.
    if (poll.result != PollResult::Stopped) {
      store_.StorePoll(poll, poll.result == PollResult::Ok ? &outcome.reading : nullptr);
    } else {
      store_.ReleaseMeter(meter.id, options_.poller);
    }
    Count(poll.result);
    if (observer_) observer_(poll);
  }

  void Count(PollResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (result) {
      case PollResult::Ok:
        ++summary_.ok;
        break;
      case PollResult::Failed:
        ++summary_.failed;
        break;
      case PollResult::Stopped:
        ++summary_.stopped;
        break;
    }
  }

  const FleetConfig& config_;
  FleetStore& store_;
  const PollerOptions& options_;
  const std::atomic<bool>& stop_;
  const PollObserver& observer_;
  const std::vector<LineGroup> lines_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> aborted_{false};
  mutable std::mutex mutex_;
  RoundSummary summary_;
  std::exception_ptr failure_;
};

}  // namespace

RoundSummary RunRound(const FleetConfig& config, FleetStore& store, const PollerOptions& options,
                      const std::atomic<bool>& stop, const PollObserver& observer) {
  RoundPlan plan = PlanRound(config, HistoriesOf(config, store), Now(), options.site);
  int due = 0;
  for (const LineGroup& line : plan.lines) due += static_cast<int>(line.meters.size());
  RoundWork work(config, store, options, stop, observer, std::move(plan.lines));
  work.Run();
  RoundSummary summary = work.Summary();
  summary.due = due;
  return summary;
}

RoundSummary RunPoller(const FleetConfig& config, FleetStore& store, const PollerOptions& options,
                       const std::atomic<bool>& stop, const PollObserver& observer) {
  RoundSummary last;
  for (;;) {
    last = RunRound(config, store, options, stop, observer);
    if (options.once || stop.load()) return last;
    const RoundPlan next = PlanRound(config, HistoriesOf(config, store), Now(), options.site);
    if (!next.lines.empty()) {
      // Due meters that other pollers hold stay due until they store them
      // or their leases run out: look again after a pause, never at once.
      if (last.leftToOthers == 0) continue;
      const auto retryAt = std::chrono::steady_clock::now() + options.retryPause;
      if (!WaitUnlessStopped(stop, [&] { return std::chrono::steady_clock::now() >= retryAt; })) return last;
      continue;
    }
    // Sleep until the next meter is due.
    const std::int64_t wakeAt = next.nextDue.value_or(Now() + 60);
    if (!WaitUnlessStopped(stop, [&] { return Now() >= wakeAt; })) return last;
  }
}

}  // namespace vudero::fleet
