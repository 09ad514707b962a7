// SPDX-License-Identifier: Apache-2.0
// The system buttons keep the edits before switching.
#include <gtest/gtest.h>

#include "display/system_choice.h"
#include "display_fixture.h"
#include "model/config_block.h"

namespace vudero::testing {
namespace {

// Captions are one-based: "3" selects index 2. The G1 edit must be written into the config image
// before the switch, so it decodes back as 12.5.
TEST(SystemChoiceTest, EditsReachTheImageBeforeTheSystemChanges) {
  Fixture f;
  ControlValues edits;
  edits[ctl::G1_set].text = "12.5";
  const SystemSwitch result = SwitchSystem(*f.images, edits, "3");
  EXPECT_TRUE(result.switched);
  EXPECT_EQ(f.images->selectedSystem, 2);
  EXPECT_EQ(DecodeConfig(f.images->configImage).g1Set, 12.5f);
}

// A value that does not parse, here with a comma and a trailing letter, cancels the switch. The
// error names the field by its caption, and the selection stays 1.
TEST(SystemChoiceTest, AnEditThatIsNoNumberStopsTheSwitch) {
  Fixture f;
  f.images->selectedSystem = 1;
  ControlValues edits;
  edits[ctl::G1_set].text = "12,5x";
  const SystemSwitch result = SwitchSystem(*f.images, edits, "5");
  EXPECT_FALSE(result.switched);
  EXPECT_NE(result.error.find("«G1програм.,м3/час»"), std::string::npos) << result.error;
  EXPECT_EQ(f.images->selectedSystem, 1);
}

// A setting the device holds as NaN or infinity shows as "NAN" / "INF";
// left as shown it must not keep the user in the system.
TEST(SystemChoiceTest, UnchangedNonFiniteSettingsLetTheSystemChange) {
  Fixture f;
  // The settings are written as raw 32-bit words, not floats, so the image holds the non-finite
  // bit patterns exactly.
  f.Config().U32(addr::G1Set, 0x7FC00001).U32(addr::T1Set, 0xFF800000).U32(addr::P1Set, 0x80000000);
  f.Run();
  ASSERT_EQ(f.state.Text(ctl::G1_set), "NAN");
  const ConfigImageBytes stored = f.images->configImage;
  const SystemSwitch result = SwitchSystem(*f.images, f.state.controls, "2");
  EXPECT_TRUE(result.switched) << result.error;
  // Writing the shown "NAN"/"INF" texts back must leave every byte of the image as it was.
  EXPECT_EQ(f.images->configImage, stored);
}

// Zero, nine, empty and non-numeric captions are refused, and the selection stays 0.
TEST(SystemChoiceTest, OnlyTheEightButtonCaptionsSelect) {
  for (const char* caption : {"0", "9", "", "x1"}) {
    Fixture f;
    EXPECT_FALSE(SwitchSystem(*f.images, {}, caption).switched) << caption;
    EXPECT_EQ(f.images->selectedSystem, 0);
  }
}

TEST(SystemChoiceTest, SwitchingSystemsShowsEachSystemsValues) {
  Fixture f;
  // System s holds flow 1.5+s. For example, pick 7 must show 8.5.
  for (int s = 0; s < 8; ++s) {
    f.IndicatorSystem(s, [&](ConfigWriter& w) { w.F(addr::FlowG1Vol, 1.5f + static_cast<float>(s)); });
  }
  const struct {
    int system;
    const char* flow;
  } picks[] = {{7, "8.5"}, {0, "1.5"}, {4, "5.5"}};
  for (const auto& [s, flow] : picks) {
    // The pass before each switch fills the controls that SwitchSystem writes back into the image.
    f.Run();
    ASSERT_TRUE(SwitchSystem(*f.images, f.state.controls, std::to_string(s + 1)).switched);
    f.Run();
    EXPECT_EQ(f.state.Text(ctl::LabeledEditG1v), flow) << s;
    // Button names are indexed from zero, while the captions passed to SwitchSystem start at one.
    EXPECT_TRUE(f.state.Control(ctl::kSystemButtonNames[static_cast<std::size_t>(s)]).checked);
  }
}

}  // namespace
}  // namespace vudero::testing
