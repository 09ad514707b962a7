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

std::vector<MeterHistory> HistoriesOf(const FleetConfig& config, FleetStore& store) {
  std::map<std::string, MeterHistory> known;
  for (const MeterStatus& status : store.Status()) {
    MeterHistory& h = known[status.meter.id];
    if (status.lastAttempt) h.lastAttempt = status.lastAttempt->ended;
    h.failuresInRow = status.failuresInRow;
  }
  std::vector<MeterHistory> histories;
  histories.reserve(config.meters.size());
  for (const MeterConfig& meter : config.meters) {
    const auto it = known.find(meter.id);
    histories.push_back(it == known.end() ? MeterHistory{} : it->second);
  }
  return histories;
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

  void ReadOne(MeterReader& reader, const MeterConfig& meter) {
    PollRecord poll;
    poll.meterId = meter.id;
    poll.started = Now();
    MeterReadOutcome outcome = reader.Read(meter, store_.Cursor(meter.id), stop_);
    poll.ended = Now();
    poll.result = outcome.result;
    poll.message = outcome.message;
    poll.bytes = outcome.bytes;
    poll.attempts = outcome.attempts;
    // A read a stop cut short stores nothing, not even its attempt: the
    // meter stays due and is read whole again next time.
    if (poll.result != PollResult::Stopped) {
      store_.StorePoll(poll, poll.result == PollResult::Ok ? &outcome.reading : nullptr);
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
  RoundPlan plan = PlanRound(config, HistoriesOf(config, store), Now());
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
    // Sleep until the next meter is due; a stop wakes the poller within a
    // fraction of a second.
    const RoundPlan next = PlanRound(config, HistoriesOf(config, store), Now());
    if (!next.lines.empty()) continue;
    const std::int64_t wakeAt = next.nextDue.value_or(Now() + 60);
    while (!stop.load() && Now() < wakeAt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (stop.load()) return last;
  }
}

}  // namespace vudero::fleet
