// SPDX-License-Identifier: Apache-2.0
// Cost of one full decode of the images, as the display pass does it on
// every completed read (and, in cycle mode, several times a second).

#include <benchmark/benchmark.h>

#include "model/config_block.h"
#include "model/config_controls.h"
#include "model/current_values.h"
#include "model/indicator_block.h"
#include "model/number_format.h"
#include "model/service_diagnostics.h"
#include "ops/config_encoder.h"

namespace vudero {
namespace {

ConfigImageBytes SampleImage() {
  ConfigImageBytes image{};
  for (std::size_t k = 0; k < image.size(); ++k) image[k] = static_cast<std::uint8_t>(k * 37 + 11);
  return image;
}

void BM_DecodeConfigAndCurrentValues(benchmark::State& state) {
  const ConfigImageBytes image = SampleImage();
  IndicatorImageBytes indicator{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeConfig(image));
    benchmark::DoNotOptimize(DecodeCurrentValues(image));
    benchmark::DoNotOptimize(DecodeServiceDiagnostics(image));
    benchmark::DoNotOptimize(DecodeIndicator(indicator));
  }
}
BENCHMARK(BM_DecodeConfigAndCurrentValues);

void BM_ConfigControlsAndEncode(benchmark::State& state) {
  ConfigImageBytes image{};
  for (auto _ : state) {
    const ControlValues controls = ConfigControls(image);
    EncodeConfig(controls, image);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_ConfigControlsAndEncode);

void BM_ShowRounded(benchmark::State& state) {
  double x = 1234.56789;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShowRounded(x, 4));
    x += 0.001;
  }
}
BENCHMARK(BM_ShowRounded);

}  // namespace
}  // namespace vudero

BENCHMARK_MAIN();
