// SPDX-License-Identifier: Apache-2.0
// Showing an image and encoding the controls back without an edit must give
// the image byte for byte, so that a configuration write changes only what
// the user changed and a diff write of an untouched configuration sends no
// window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "display/display_pass.h"
#include "link/write_windows.h"
#include "model/config_controls.h"
#include "model/config_fields.h"
#include "model/config_layout.h"
#include "model/image_access.h"
#include "ops/config_encoder.h"
#include "sim/installation.h"
#include "sim/meter_model.h"

namespace vudero {
namespace {

// The controls as the display pass shows the image.
ControlValues ShownByDisplayPass(const ConfigImageBytes& stored) {
  auto images = std::make_unique<DeviceImages>();
  images->configImage = images->configBase = stored;
  DisplayState state = InitialDisplayState();
  RunDisplayPass(*images, DisplaySettings{}, DisplayInputs{}, state);
  EXPECT_EQ(images->configImage, stored) << "the display pass changed the image";
  return state.controls;
}

// Encoding the shown controls back gives the image byte for byte, and the
// diff write plans no window.
void ExpectRoundTrip(const ConfigImageBytes& stored, const ControlValues& shown, const std::string& what) {
  ConfigImageBytes image = stored;
  ASSERT_NO_THROW(EncodeConfig(shown, image)) << what;
  for (std::size_t k = 0; k < kConfigSize; ++k) {
    ASSERT_EQ(image[k], stored[k]) << what << ": device byte " << kConfigSize - 1 - k << " changed";
  }
  EXPECT_EQ(PlanConfigWrite(image.data(), stored.data(), kConfigSize, false), std::vector<ImageSpan>{}) << what;
}

TEST(ConfigRoundTrip, SimulatorImages) {
  const sim::DeviceKind kinds[] = {sim::DeviceKind::Heat, sim::DeviceKind::FlowE, sim::DeviceKind::FlowP};
  const sim::CivilSeconds now = sim::JoinCivil(2026, 6, 24, 14, 5, 9);
  for (const sim::DeviceKind kind : kinds) {
    for (int scheme = 0; scheme < 14; ++scheme) {
      for (std::uint64_t seed : {77u}) {
        const sim::Installation plant = sim::MakeInstallation(kind, scheme, seed);
        std::vector<std::uint8_t> archive(sim::kHeatArchiveBytes, 0xFF);
        sim::MeterModel meter(plant, 7, now, archive.data(), sim::kHeatArchiveLayout);
        ConfigImageBytes image{};
        std::reverse_copy(meter.Block().begin(), meter.Block().begin() + kConfigSize, image.begin());
        ExpectRoundTrip(image, ShownByDisplayPass(image),
                        "kind " + std::to_string(static_cast<int>(kind)) + " scheme " + std::to_string(scheme) +
                            " seed " + std::to_string(seed));
      }
    }
  }
}

// Random bytes give unknown list codes and stray bits everywhere; the float
// fields also get the values no text gives back.
TEST(ConfigRoundTrip, RandomisedImages) {
  constexpr std::uint32_t kSpecials[] = {0x7FC00000, 0x7FC12345, 0xFFC00001, 0x7F800001, 0x7F800000,
                                         0xFF800000, 0x80000000, 0x00000001, 0x80000001, 0x7F7FFFFF};
  std::mt19937 random(20261216);
  for (int n = 0; n < 300; ++n) {
    ConfigImageBytes image{};
    for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
    // The archive counters (no configuration) size the archive tables the
    // pass builds; kept small so the test stays quick.
    for (const std::size_t A : {addr::HourCount, addr::DayCount, addr::MonthCount}) {
      SetImageU32(image.data(), kConfigSize, A, random() % 4);
    }
    for (const NumericField* f : kNumericFields) {
      if (f->type != FieldType::Float || random() % 2 == 0) continue;
      SetImageU32(image.data(), kConfigSize, f->address, kSpecials[random() % std::size(kSpecials)]);
    }
    // The display pass also builds the archive tables, which is slow; the
    // configuration controls it merges serve for most of the images.
    const ControlValues shown = n % 10 == 0 ? ShownByDisplayPass(image) : ConfigControls(image);
    ExpectRoundTrip(image, shown, "random image " + std::to_string(n));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vudero
