// SPDX-License-Identifier: Apache-2.0
// An hour of "Текущие в цикле" on a heat meter without the device: each
// pass is the display pass with its history row and the hourly view's
// model refreshed behind its view, as the window runs them, and the
// "out.txt" export. It reports the CPU time of the first passes and of the
// last ones (after an hour's rows), the display's part and the export's
// part apart: a cycle must not slow down as it goes on, but for the
// export, which writes every row each time.
//
// The export runs in the first and the last sampled passes only: it writes
// files and changes nothing the next pass reads, and an hour of exports of
// a growing history would take the benchmark far longer than the hour's
// display passes do.
//
// VUDERO_CYCLE_PASSES sets the number of passes (default: an hour at
// three passes a second).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../qt_bench_main.h"
#include "app/display/archive_table_model.h"
#include "display/cycle_history.h"
#include "display/display_pass.h"
#include "reports/txt_export.h"
#include "sim_images.h"

namespace vudero {
namespace {

constexpr int kPassesPerSecond = 3;
constexpr int kHourPasses = 3600 * kPassesPerSecond;
constexpr int kSampledPasses = 50;

int PassCount() {
  const char* text = std::getenv("VUDERO_CYCLE_PASSES");
  const int passes = text ? std::atoi(text) : kHourPasses;
  return passes >= 2 * kSampledPasses ? passes : 2 * kSampledPasses;
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double MeanMs(const std::vector<double>& seconds, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += seconds[i];
  return sum * 1000.0 / static_cast<double>(count);
}

struct PassCosts {
  std::vector<double> display;   // CPU seconds of each pass's display part
  std::vector<double> exported;  // and of its export, sampled passes only
};

void BM_CycleHour(benchmark::State& state) {
  const auto images = bench::HeatMeterImages();
  const auto dir = std::filesystem::temp_directory_path() / ("vudero-cycle-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TxtOutPaths paths;
  paths.programDir = dir.string() + "/";
  paths.logDir = paths.programDir;

  const int passes = PassCount();
  PassCosts cost{std::vector<double>(static_cast<std::size_t>(passes)),
                 std::vector<double>(static_cast<std::size_t>(passes))};
  DisplaySettings settings;
  DisplayInputs inputs;
  inputs.cyclicReading = true;
  QTableView view;
  ArchiveTableModel model;
  for (auto _ : state) {
    DisplayState display = InitialDisplayState();
    StartCycleDisplay(display);
    for (int pass = 0; pass < passes; ++pass) {
      const auto at = static_cast<std::size_t>(pass);
      const double start = CpuSeconds();
      inputs.pcDateTime = 1'700'000'000'000LL + pass * 1000LL / kPassesPerSecond;
      RunDisplayPass(*images, settings, inputs, display);
      RefreshArchiveView(&view, &model, &display.archives.hour.cells, {});
      const double displayed = CpuSeconds();
      cost.display[at] = displayed - start;
      if (pass < kSampledPasses || pass >= passes - kSampledPasses) {
        ExportAfterDisplay(display, images->configImage, paths);
        cost.exported[at] = CpuSeconds() - displayed;
      }
    }
    state.counters["history_rows"] = display.archives.hour.cells.RowCount() - 2;
  }
  std::filesystem::remove_all(dir);
  const std::size_t lastFrom = cost.display.size() - kSampledPasses;
  const double firstDisplay = MeanMs(cost.display, 0, kSampledPasses);
  const double lastDisplay = MeanMs(cost.display, lastFrom, kSampledPasses);
  const double firstExport = MeanMs(cost.exported, 0, kSampledPasses);
  const double lastExport = MeanMs(cost.exported, lastFrom, kSampledPasses);
  state.counters["first_display_ms"] = firstDisplay;
  state.counters["last_display_ms"] = lastDisplay;
  state.counters["first_export_ms"] = firstExport;
  state.counters["last_export_ms"] = lastExport;
  state.counters["first_pass_ms"] = firstDisplay + firstExport;
  state.counters["last_pass_ms"] = lastDisplay + lastExport;
  state.counters["display_last_over_first"] = lastDisplay / firstDisplay;
}

BENCHMARK(BM_CycleHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vudero

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
