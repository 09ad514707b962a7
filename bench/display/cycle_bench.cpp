// An hour of "Текущие в цикле" on a heat meter without the device: each
// pass is the display pass with its history row, the hourly view's model
// refreshed behind its view, and the "out.txt" export, as the window runs
// them. It reports the CPU time of the first passes and of the last ones
// (after an hour's rows): a cycle must not slow down as it goes on.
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
constexpr int kSampledPasses = 100;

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

void RunCycle(benchmark::State& state, bool withExport) {
  const auto images = bench::HeatMeterImages();
  const auto dir = std::filesystem::temp_directory_path() / ("vudero-cycle-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TxtOutPaths paths;
  paths.programDir = dir.string() + "/";
  paths.logDir = paths.programDir;

  const int passes = PassCount();
  std::vector<double> cpu(static_cast<std::size_t>(passes));
  DisplaySettings settings;
  DisplayInputs inputs;
  inputs.CycleMode = true;
  QTableView view;
  ArchiveTableModel model;
  for (auto _ : state) {
    DisplayState display = InitialDisplayState();
    StartCycleDisplay(display);
    for (int pass = 0; pass < passes; ++pass) {
      const double start = CpuSeconds();
      inputs.pcDateTime = 1'700'000'000'000LL + pass * 1000LL / kPassesPerSecond;
      RunDisplayPass(*images, settings, inputs, display);
      RefreshArchiveView(&view, &model, &display.archives.hour.cells, {});
      if (withExport) ExportAfterDisplay(display, images->ConfigImage, paths);
      cpu[static_cast<std::size_t>(pass)] = CpuSeconds() - start;
    }
    state.counters["history_rows"] = display.archives.hour.cells.RowCount() - 2;
  }
  std::filesystem::remove_all(dir);
  const double first = MeanMs(cpu, 0, kSampledPasses);
  const double last = MeanMs(cpu, cpu.size() - kSampledPasses, kSampledPasses);
  state.counters["first_pass_ms"] = first;
  state.counters["last_pass_ms"] = last;
  state.counters["last_over_first"] = last / first;
}

void BM_CycleHourDisplay(benchmark::State& state) { RunCycle(state, false); }
void BM_CycleHourWithExport(benchmark::State& state) { RunCycle(state, true); }

BENCHMARK(BM_CycleHourDisplay)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_CycleHourWithExport)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vudero

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
