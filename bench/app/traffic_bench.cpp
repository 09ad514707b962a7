// SPDX-License-Identifier: Apache-2.0
// The traffic monitor's model: appending 100 000 lines in the batches the
// window takes every 100 ms, with a view over it, and the work past the
// line limit, where every batch drops as many old lines as it adds.

#include <benchmark/benchmark.h>

#include "../qt_bench_main.h"

#include <QApplication>
#include <QTableView>

#include <vector>

#include "app/traffic_model.h"
#include "link/frames.h"

namespace vudero {
namespace {

constexpr int kLines = 100000;
constexpr int kBatch = 200;  // a busy link's frames in one poll

std::vector<ObservedFrame> Batch() {
  const auto request = BuildRegisterReadRequest(1, 0, 1122);
  std::vector<std::uint8_t> reply(1127, 0x5A);
  AppendCrc(reply.data(), reply.size() - 2);
  std::vector<ObservedFrame> frames;
  for (int i = 0; i < kBatch; ++i) {
    if (i % 2 == 0)
      frames.push_back({std::chrono::system_clock::now(), FrameDirection::Sent, {request.begin(), request.end()}});
    else
      frames.push_back({std::chrono::system_clock::now(), FrameDirection::Received, reply});
  }
  return frames;
}

void BM_Append100kLines(benchmark::State& state) {
  const auto batch = Batch();
  for (auto _ : state) {
    TrafficModel model;
    QTableView view;
    view.setModel(&model);
    for (int n = 0; n < kLines; n += kBatch) model.Append(batch);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_AppendPastTheLimit(benchmark::State& state) {
  const auto batch = Batch();
  TrafficModel model;
  QTableView view;
  view.setModel(&model);
  for (int n = 0; n < kLines; n += kBatch) model.Append(batch);
  for (auto _ : state) model.Append(batch);
  state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_Append100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendPastTheLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vudero

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
