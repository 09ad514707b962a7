// SPDX-License-Identifier: Apache-2.0
// The display pass on a full indicator system (eight systems, full rings)
// and on a heat meter with its whole archive, alone and with the archive
// table models refreshed behind their views, as after a read.

#include <benchmark/benchmark.h>

#include "../qt_bench_main.h"

#include <QApplication>
#include <QTableView>

#include <array>

#include "app/display/archive_table_model.h"
#include "display/display_pass.h"
#include "sim_images.h"

namespace vudero {
namespace {

using bench::HeatMeterImages;
using bench::IndicatorImages;

// State, views and models live across iterations. Every pass after the first therefore starts from
// what the previous pass left, and each view keeps its model.
void RunPasses(benchmark::State& bench, DeviceImages& images, bool withModels) {
  DisplaySettings settings;
  DisplayInputs inputs;
  DisplayState state = InitialDisplayState();
  std::array<QTableView, 4> views;
  std::array<ArchiveTableModel, 4> models;
  for (auto _ : bench) {
    RunDisplayPass(images, settings, inputs, state);
    if (withModels) {
      // Hour, day, month and events, in that order; entry i goes to views[i] and models[i].
      const TextTable* tables[4] = {&state.archives.hour.cells, &state.archives.day.cells, &state.archives.month.cells,
                                    &state.archives.events};
      for (std::size_t i = 0; i < 4; ++i) RefreshArchiveView(&views[i], &models[i], tables[i], {});
    }
    // Using the pass's output keeps the compiler from treating the pass as dead work.
    benchmark::DoNotOptimize(state.controls.size());
  }
  // Checked once, after the loop, on the state left by the last pass.
  if (!state.archivesDecoded) bench.SkipWithError("the archives were not decoded");
  bench.counters["hour_rows"] = state.archives.hour.cells.RowCount();
}

// Images are built before RunPasses enters its timed loop, so building them is not measured.
void BM_PassHeatMeter(benchmark::State& bench) {
  auto images = HeatMeterImages();
  RunPasses(bench, *images, false);
}
void BM_PassAndModelsHeatMeter(benchmark::State& bench) {
  auto images = HeatMeterImages();
  RunPasses(bench, *images, true);
}
void BM_PassIndicatorSystem(benchmark::State& bench) {
  auto images = IndicatorImages();
  RunPasses(bench, *images, false);
}
void BM_PassAndModelsIndicatorSystem(benchmark::State& bench) {
  auto images = IndicatorImages();
  RunPasses(bench, *images, true);
}

BENCHMARK(BM_PassHeatMeter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassAndModelsHeatMeter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassIndicatorSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassAndModelsIndicatorSystem)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vudero

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
