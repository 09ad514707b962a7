// SPDX-License-Identifier: Apache-2.0
// The program's own objects in one process, offscreen: how long the main
// window takes from nothing to shown, and the resident memory after the
// largest read there is, the full indicator archive of six systems (every
// hour, day, month and event the span dialog can ask for) through the
// worker from the simulator on loopback TCP, displayed as after any read.
// The start of a fresh process under a real X server is measured by
// scripts/start-time.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QSlider>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../qt_bench_main.h"
#include "app/application.h"
#include "app/display/named_controls.h"
#include "app/form_cfg.h"
#include "app/select_read_mode.h"
#include "model/dialog_control_names.h"
#include "sim/simulator.h"
#include "workflow/data_module.h"

namespace vudero {
namespace {

// "VmRSS" or "VmHWM" of this process in KB.
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key + ":") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vudero-bench-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The export's log goes to the working directory.
  std::filesystem::current_path(dir);
  return dir;
}

std::unique_ptr<VuderoApp> MakeProgram(const std::filesystem::path& dir, const std::string& settings) {
  std::ofstream(dir / "qvox.ini") << settings;
  AppOptions options;
  options.programDir = dir.string() + "/";
  options.timing = TimingProfile::Fast();
  options.tracePath = (dir / "test.txt").string();
  options.startupPauseMs = 0;
  return std::make_unique<VuderoApp>(options);
}

void BM_MainWindowShown(benchmark::State& bench) {
  const auto dir = FreshDir("start");
  for (auto _ : bench) {
    auto program = MakeProgram(dir, "[Setting]\nInterface=TCP\nIPaddr=127.0.0.1\nIPport=1\nNetAddr=1\n");
    program->FormCfg().show();
    if (!QTest::qWaitForWindowExposed(&program->FormCfg())) bench.SkipWithError("no window shown");
    bench.PauseTiming();
    program.reset();
    bench.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FullIndicatorArchiveRead(benchmark::State& bench) {
  sim::SimOptions options;
  options.kind = sim::DeviceKind::Indicator;
  options.systems = 6;
  options.tcpPort = 0;
  sim::Simulator device(options);
  std::string error;
  if (!device.Start(&error)) return bench.SkipWithError(error.c_str());
  const auto dir = FreshDir("archive");
  const long before = StatusKb("VmRSS");
  for (auto _ : bench) {
    auto program =
        MakeProgram(dir, "[Setting]\nInterface=TCP\nIPaddr=127.0.0.1\nIPport=" + std::to_string(device.TcpPort()) +
                             "\nNetAddr=65\nIPRepeat=1\n");
    program->FormCfg().show();
    // Every record of every kind, all six systems, as the span dialog offers.
    TSelectReadMode& span = program->SelectReadMode();
    for (const ControlName& name : ctl::span::kSliders) {
      auto* slider = span.findChild<QSlider*>(ui::ObjectName(name));
      slider->setValue(slider->maximum());
    }
    for (const ControlName& name : ctl::span::kSystemBoxes)
      span.findChild<QCheckBox*>(ui::ObjectName(name))->setChecked(true);

    program->FormCfg().ButtonArchIndClick();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (program->FormCfg().windowTitle() != "Чтение успешно" && std::chrono::steady_clock::now() < deadline)
      QTest::qWait(20);
    if (program->FormCfg().windowTitle() != "Чтение успешно")
      bench.SkipWithError(program->FormCfg().windowTitle().toStdString().c_str());
    bench.counters["records_on_hand"] = static_cast<double>(program->DT().images.archiveSpan.records[0]);
    bench.counters["rss_kb_before"] = static_cast<double>(before);
    bench.counters["rss_kb_after"] = static_cast<double>(StatusKb("VmRSS"));
    bench.counters["peak_rss_kb"] = static_cast<double>(StatusKb("VmHWM"));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullIndicatorArchiveRead)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace vudero

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
