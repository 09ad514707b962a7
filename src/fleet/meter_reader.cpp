// SPDX-License-Identifier: Apache-2.0
#include "fleet/meter_reader.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <semaphore>
#include <thread>

#include "display/computer_clock_pass.h"
#include "fleet/archive_entries.h"
#include "fleet/heat_record_plan.h"
#include "fleet/indicator_record_plan.h"
#include "fleet/meter_cursor.h"
#include "reports/json_values.h"
#include "reports/shown_texts.h"
#include "workflow/data_module.h"
#include "workflow/operations.h"

namespace vudero::fleet {
namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(50);

// The display pass is work for the processor alone, and its state is
// large (the archive tables' value stores): with many readers waiting on
// their lines at once, only as many passes as there are cores run at a time.
std::counting_semaphore<>& DisplayPasses() {
  static std::counting_semaphore<> passes(std::max<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1));
  return passes;
}

// Holds one of the display passes for its life.
class DisplayTurn {
 public:
  DisplayTurn() { DisplayPasses().acquire(); }
  ~DisplayTurn() { DisplayPasses().release(); }
  DisplayTurn(const DisplayTurn&) = delete;
  DisplayTurn& operator=(const DisplayTurn&) = delete;
};

// The indicator buffer (9 MB) is held only while a reader reads an
// indicator: most readers of a fleet never need it.
void KeepIndicatorBuffer(DeviceImages& images, bool indicator) {
  if (indicator) {
    if (images.indicatorArchiveBuffer.size() != kIndicatorArchiveBufferSize)
      images.indicatorArchiveBuffer.assign(kIndicatorArchiveBufferSize, 0);
  } else if (!images.indicatorArchiveBuffer.empty()) {
    std::vector<std::uint8_t>().swap(images.indicatorArchiveBuffer);
  }
}

std::vector<CurrentValue> CurrentValues(const DisplayState& state) {
  std::vector<CurrentValue> values;
  for (ShownText& shown : CurrentValueTexts(state)) {
    const auto number = ShownNumber(shown.text);
    std::optional<double> value;
    if (number.is_number()) value = number.get<double>();
    values.push_back({std::move(shown.key), std::move(shown.text), value, std::move(shown.unit)});
  }
  return values;
}

}  // namespace

struct MeterReader::State {
  explicit State(TimingProfile timing, const std::string& trace) : dm(timing, trace) {
    KeepIndicatorBuffer(dm.images, false);
  }
  DataModule dm;
};

MeterReader::MeterReader(TimingProfile timing, const std::string& trace)
    : state_(std::make_unique<State>(timing, trace)) {}

MeterReader::~MeterReader() = default;

MeterReadOutcome MeterReader::Read(const MeterConfig& meter, const std::string& cursorText,
                                   const std::atomic<bool>& stop) {
  MeterReadOutcome outcome;
  if (stop) {
    outcome.result = PollResult::Stopped;
    outcome.message = "stopped";
    return outcome;
  }
  DataModule& dm = state_->dm;
  DeviceImages& images = dm.images;
  dm.worker.SetAttemptCount(meter.settings.attempts);
  dm.worker.SetPauseMs(meter.settings.pauseMs);
  const MeterCursor cursor = ParseCursor(cursorText);
  const ArchiveChoice archives = meter.settings.archives;
  const bool indicator = meter.system > 0;
  const int system = meter.system - 1;
  KeepIndicatorBuffer(images, indicator);

  std::shared_ptr<HeatRecordPlan> heatPlan;
  std::shared_ptr<IndicatorRecordPlan> indicatorPlan;
  ReadPlans plans;
  WorkerCommand command = WorkerCommand::ReadArchive;
  if (indicator) {
    command = WorkerCommand::ReadIndicatorArchive;
    images.selectedSystem = system;
    images.archiveSpan = IndicatorRecordPlan::WholeRings(system, archives);
    indicatorPlan = std::make_shared<IndicatorRecordPlan>(cursor, system, archives, images.indicatorArchiveBuffer);
    plans.indicator = [indicatorPlan](std::span<const std::uint8_t> image) { return indicatorPlan->Plan(image); };
  } else {
    // What this read does not fetch reads as erased, never as another meter's.
    std::fill(images.receiveArea.begin(), images.receiveArea.end(), 0xFF);
    images.indicatorMode = 0;
    heatPlan = std::make_shared<HeatRecordPlan>(cursor, archives);
    plans.records = [heatPlan](std::span<const std::uint8_t> head, std::span<const std::uint8_t> records) {
      return heatPlan->Next(head, records);
    };
  }

  const std::uint64_t bytesBefore = dm.worker.BytesMoved();
  StartDeviceRead(dm, command, meter.target, std::move(plans));
  bool cancelled = false;
  while (!dm.worker.WaitSuspended(kPollEvery)) {
    if (!cancelled && stop) {
      dm.worker.CancelCommand();
      cancelled = true;
    }
  }
  // The image steps of the window's completion, as vudero-cli takes them.
  for (const Step step : FinishOperation(dm, command, false)) RunImageStep(images, step);
  outcome.bytes = dm.worker.BytesMoved() - bytesBefore;
  // The first request, and each one the worker had to repeat.
  outcome.attempts = 1 + dm.worker.ErrorCount();
  const ExchangeResult result = dm.worker.GetResult();
  if (cancelled || stop) {
    outcome.result = PollResult::Stopped;
    outcome.message = "stopped";
    return outcome;
  }
  if (result != ExchangeResult::Ok) {
    outcome.message = OperationFailure("read", result, dm.worker.GetMessage());
    return outcome;
  }

  MeterReading& reading = outcome.reading;
  DisplaySettings settings;
  settings.networkAddress = meter.target.netAddress;
  const DisplayTurn turn;
  // The records are stored as the device keeps them; only the current
  // values and the identity come from the pass.
  const DisplayState state = DisplayWithComputerClock(images, settings, std::time(nullptr), false);
  reading.serial = std::string(state.Text(ctl::LabeledEditZavNum));
  reading.deviceName = state.deviceName;
  reading.current = CurrentValues(state);
  if (indicator) {
    reading.head.assign(images.indicatorArchiveBuffer.begin(),
                        images.indicatorArchiveBuffer.begin() + static_cast<std::ptrdiff_t>(kIndicatorHeadSize));
    const std::span<const std::uint8_t> records(images.indicatorArchiveBuffer);
    reading.entries = FetchedEntries(records.subspan(kIndicatorRecordsOffset), indicatorPlan->Fetched(),
                                     indicatorPlan->WriteCounts(), &IndicatorRecordPlan::KindOf, system);
    reading.cursor = CursorText(indicatorPlan->NewCursor());
  } else {
    reading.head.assign(images.configImage.begin(), images.configImage.end());
    const std::span<const std::uint8_t> records(images.heatArchiveStore);
    reading.entries = FetchedEntries(records, heatPlan->Fetched(), heatPlan->WriteCounts(), &HeatRecordPlan::KindOf, 0);
    reading.cursor = CursorText(heatPlan->NewCursor(records));
  }
  outcome.result = PollResult::Ok;
  return outcome;
}

}  // namespace vudero::fleet
