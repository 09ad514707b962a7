// SPDX-License-Identifier: Apache-2.0
// Panels by scheme and device kind, the scheme picture, the flowmeter set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display_fixture.h"

namespace vudero::testing {
namespace {

// VersionCode values that select the heat meter and the flowmeter variants Э and П; the fixture
// writes kHeatMeter unless a test overrides it.
constexpr std::uint16_t kHeatMeter = 162, kFlowmeterE = 120, kFlowmeterP = 320;

// Scheme 6 on a heat meter and on a П flowmeter. The channel-2 temperature and pressure and the
// cold-water fields show only on П, while the other panels checked here match on both.
TEST(PanelRulesTest, SchemeSixShowsTemperatureGroupsOnlyOnVariantP) {
  for (std::uint16_t version : {kHeatMeter, kFlowmeterP}) {
    SCOPED_TRACE(version);
    Fixture f;
    f.Config().U16(addr::VersionCode, version).U16(addr::SchemeCode, 6);
    f.Run();
    const bool variantP = version == kFlowmeterP;
    for (const ControlName& name : {ctl::EditPTK2t2, ctl::EditPTK2p2, ctl::EditTitultxb, ctl::EditTitulpxb}) {
      EXPECT_EQ(f.state.IsVisible(name), variantP) << name;
    }
    EXPECT_FALSE(f.state.IsVisible(ctl::EditPTK2V2));          // no second channel either way
    EXPECT_EQ(f.state.IsVisible(ctl::EditTituldt), variantP);  // the variant's title group
    EXPECT_TRUE(f.state.IsVisible(ctl::PanelPtk));
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelT));
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelTekEnergi));
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelDu2));
    EXPECT_FALSE(f.state.IsVisible(ctl::G2_set));
  }
}

// Picture and panels per scheme code. Codes 12, 14 and 0x8004 get Zezizur.JPG with all four
// checked panels, like scheme 0. Scheme 13 takes 12.jpg, so the file name does not follow the
// code. lastSchemeShown stores the raw code in every case.
TEST(PanelRulesTest, SchemeTableRowsSetPanelsAndPictures) {
  struct Case {
    std::uint16_t scheme;
    const char* picture;
    bool du1, du2, temperatur, compact;
  };
  const Case cases[] = {
      {0, "Zezizur.JPG", true, true, true, true},
      {1, "1.jpg", true, false, true, true},
      {10, "10.jpg", false, false, true, false},
      {11, "11.jpg", true, false, false, true},
      {12, "Zezizur.JPG", true, true, true, true},
      {13, "12.jpg", true, true, true, true},
      {14, "Zezizur.JPG", true, true, true, true},
      {0x8004, "Zezizur.JPG", true, true, true, true},  // a pending change is no list index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    Fixture f;
    f.Config().U16(addr::SchemeCode, c.scheme);
    f.Run();
    EXPECT_EQ(f.state.schemePicture, c.picture);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelDu1), c.du1);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelDu2), c.du2);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelTemperatur), c.temperatur);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelPtk), c.compact);
    EXPECT_TRUE(f.state.IsVisible(ctl::Panel_Tnar));
    EXPECT_EQ(f.state.memory.lastSchemeShown, c.scheme);
  }
}

// A picture is named only when the code differs from the previous pass; otherwise the name is
// empty, except for scheme 0, which names it each time. 0x8004 after 0 names the picture again
// because the code changed, even though the picture is the same.
TEST(PanelRulesTest, PictureReloadsOnlyOnAChangeExceptForSchemeZero) {
  Fixture f;
  const struct {
    std::uint16_t scheme;
    const char* picture;
  } passes[] = {{0x8004, "Zezizur.JPG"}, {0x8004, ""},       {3, "3.jpg"},           {3, ""},
                {0, "Zezizur.JPG"},      {0, "Zezizur.JPG"}, {0x8004, "Zezizur.JPG"}};
  // One fixture serves all passes, so each pass compares its code with the one before.
  for (const auto& p : passes) {
    f.Config().U16(addr::SchemeCode, p.scheme);
    f.Run();
    EXPECT_EQ(f.state.schemePicture, p.picture) << p.scheme;
  }
}

// Scheme 1 first hides G2. The out-of-list code must then show again what the earlier scheme hid,
// while selecting no combo item and clearing the scheme caption.
TEST(PanelRulesTest, OutOfListSchemeSelectsNoItemAndShowsEveryPanel) {
  Fixture f;
  f.Config().U16(addr::SchemeCode, 1);
  f.Run();
  ASSERT_FALSE(f.state.IsVisible(ctl::PanelG2));
  f.Config().U16(addr::SchemeCode, 0x8004);
  f.Run();
  EXPECT_EQ(f.state.Control(ctl::Shema).itemIndex, -1);
  EXPECT_EQ(f.state.Text(ctl::PanelSxema), "");
  for (const ControlName& panel : {ctl::PanelTekEnergi, ctl::PanelDu1, ctl::PanelDu2, ctl::PanelMonometrov,
                                   ctl::PanelTemperatur, ctl::EditPTK2V2, ctl::EditTituldt, ctl::PanelG2}) {
    EXPECT_TRUE(f.state.IsVisible(panel)) << panel;
  }
}

// What one pass leaves of the window: every registered control's value,
// visibility and enabled state, and the printed form's labels.
struct Layout {
  // One line per control of kControlTable, in table order, so two layouts line up index by index.
  std::vector<std::string> controls;
  std::string deviceName;
  bool operator==(const Layout&) const = default;
};

// Each control's text, item, checked state, visibility, enabled state and print label go into one
// string. A mismatch then names the control together with all its properties.
Layout LayoutOf(const DisplayState& s) {
  Layout layout{{}, s.deviceName};
  for (const ControlName& name : kControlTable) {
    // The chosen system stays chosen whatever device is shown.
    if (std::ranges::find(ctl::kSystemButtonNames, name) != ctl::kSystemButtonNames.end()) continue;
    const ControlValue& v = s.Control(name);
    layout.controls.push_back(std::string(name.name) + " text=" + v.text + " item=" + std::to_string(v.itemIndex) +
                              " checked=" + std::to_string(v.checked) + " visible=" + std::to_string(v.visible) +
                              " enabled=" + std::to_string(s.IsEnabled(name)) +
                              " print=" + std::string(s.PrintText(name)) +
                              " printEnabled=" + std::to_string(s.IsPrintEnabled(name)));
  }
  return layout;
}

// The lines where two layouts differ, for the failure message.
std::string Differences(const Layout& a, const Layout& b) {
  // Both layouts come from kControlTable minus the same buttons, so their lengths match and an
  // index-by-index comparison covers every control.
  std::string out = a.deviceName == b.deviceName ? "" : a.deviceName + " / " + b.deviceName + "\n";
  for (std::size_t i = 0; i < a.controls.size(); ++i) {
    if (a.controls[i] != b.controls[i]) out += a.controls[i] + "\n  instead of " + b.controls[i] + "\n";
  }
  return out;
}

// A device shown after any other leaves the window as it leaves a fresh one.
template <typename Make>
void ExpectLayoutFollowsTheDeviceShown(const std::vector<std::string>& names, Make make) {
  // Every ordered pair is run, including the same kind twice. The expected layout comes from a
  // fresh fixture. The actual one is shown on the state an earlier device left, so anything the
  // pass carries over from that device appears as a difference.
  for (std::size_t before = 0; before < names.size(); ++before) {
    for (std::size_t now = 0; now < names.size(); ++now) {
      SCOPED_TRACE(names[before] + " then " + names[now]);
      Fixture fresh = make(now);
      fresh.Run();
      Fixture earlier = make(before);
      earlier.Run();
      Fixture shown = make(now);
      // Only the state moves over; images, settings and inputs are those made for `now`, as in the
      // fresh fixture.
      shown.state = std::move(earlier.state);
      shown.Run();
      const Layout expected = LayoutOf(fresh.state), actual = LayoutOf(shown.state);
      // The message lists only the lines that disagree, the actual line first.
      EXPECT_TRUE(actual == expected) << Differences(actual, expected);
    }
  }
}

// Five kinds give 25 ordered pairs. The indicator of a П flowmeter checks that the variant's
// layout also comes through an indicator.
TEST(PanelRulesTest, EveryDeviceKindAfterAnyOtherShowsItsOwnLayout) {
  // Each kind with the scheme it usually has; the indicator also with a
  // system that is the flowmeter variant "П".
  struct Kind {
    std::string name;
    std::uint16_t version, scheme;
    bool indicator;
  };
  const std::vector<Kind> kinds = {{"heat meter", kHeatMeter, 5, false},
                                   {"flowmeter Э", kFlowmeterE, 11, false},
                                   {"flowmeter П", kFlowmeterP, 6, false},
                                   {"indicator", kHeatMeter, 5, true},
                                   {"indicator of a flowmeter П", kFlowmeterP, 6, true}};
  std::vector<std::string> names;
  for (const Kind& k : kinds) names.push_back(k.name);
  ExpectLayoutFollowsTheDeviceShown(names, [&](std::size_t i) {
    const Kind& k = kinds[i];
    Fixture f;
    // An indicator gets network address 65 and carries the device's image in system slot 0 rather
    // than in the config image.
    if (k.indicator) {
      f.settings.networkAddress = 65;
      f.IndicatorSystem(0,
                        [&](ConfigWriter& w) { w.U16(addr::VersionCode, k.version).U16(addr::SchemeCode, k.scheme); });
    } else {
      f.Config().U16(addr::VersionCode, k.version).U16(addr::SchemeCode, k.scheme);
    }
    return f;
  });
}

// Schemes 0 to 14 on a heat meter give 225 ordered pairs.
TEST(PanelRulesTest, EverySchemeAfterAnyOtherShowsItsOwnPanels) {
  std::vector<std::string> names;
  for (unsigned scheme = 0; scheme <= 14; ++scheme) names.push_back("scheme " + std::to_string(scheme));
  ExpectLayoutFollowsTheDeviceShown(names, [](std::size_t scheme) {
    Fixture f;
    f.Config().U16(addr::SchemeCode, static_cast<std::uint16_t>(scheme));
    return f;
  });
}

// The title frames of channel 2, of t2/p2 and of cold water each hide when nothing in them is
// shown. Scheme 5 keeps all three, and the Э flowmeter keeps none.
TEST(PanelRulesTest, EmptyTitleFramesGiveTheirRoom) {
  const struct {
    std::uint16_t version, scheme;
    bool channel2, t2p2, cold;
  } cases[] = {
      {kHeatMeter, 5, true, true, true},      {kHeatMeter, 1, false, true, true},  // no channel 2, t1-t2 kept
      {kHeatMeter, 7, false, false, false},                                        // neither cold water nor t1-t2
      {kFlowmeterE, 11, false, false, false}, {kFlowmeterP, 6, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + ", scheme " + std::to_string(c.scheme));
    Fixture f;
    f.Config().U16(addr::VersionCode, c.version).U16(addr::SchemeCode, c.scheme);
    f.Run();
    EXPECT_EQ(f.state.IsVisible(ctl::PanelPTK2), c.channel2);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelPTK2tp), c.t2p2);
    EXPECT_EQ(f.state.IsVisible(ctl::PanelXB), c.cold);
  }
}

// G1_set hides only in scheme 10; the programmed G2 flow hides in schemes 1, 2 and 6 to 10.
TEST(PanelRulesTest, ProgrammedFlowsFollowTheScheme) {
  for (std::uint16_t scheme = 0; scheme <= 13; ++scheme) {
    Fixture f;
    f.Config().U16(addr::SchemeCode, scheme);
    f.Run();
    EXPECT_EQ(f.state.IsVisible(ctl::G1_set), scheme != 10) << scheme;
    const bool g2 = !(scheme == 1 || scheme == 2 || (scheme >= 6 && scheme <= 10));
    EXPECT_EQ(f.state.IsVisible(ctl::LabelG2progr), g2) << scheme;
  }
}

// There are 42 passes: three kinds times schemes 0 to 13. Equal visibility would also hold if both
// controls always stayed shown, so the second table checks that the pair really hides where it
// should.
TEST(PanelRulesTest, TitleCaptionsAndEnergyGroupFollowWhatTheyName) {
  // Each caption of the title hides with its value field, the title's
  // energy group with the energy panel, for every scheme and device kind.
  const std::pair<ControlName, ControlName> followers[] = {
      {ctl::RxLabelPTK1G1, ctl::EditG1},
      {ctl::RxLabelPTK2G2, ctl::EditPTK2G2},
      {ctl::PanelTitulEnergy, ctl::PanelTekEnergi},
  };
  for (std::uint16_t version : {kHeatMeter, kFlowmeterE, kFlowmeterP}) {
    for (std::uint16_t scheme = 0; scheme <= 13; ++scheme) {
      SCOPED_TRACE("version " + std::to_string(version) + ", scheme " + std::to_string(scheme));
      Fixture f;
      f.Config().U16(addr::VersionCode, version).U16(addr::SchemeCode, scheme);
      f.Run();
      for (const auto& [follower, leader] : followers) {
        EXPECT_EQ(f.state.IsVisible(follower), f.state.IsVisible(leader)) << follower;
      }
    }
  }
  // The cases the eye sees: no channel 2 in scheme 1, no t1/P1 row in 11,
  // no energy in scheme 6 nor on a flowmeter.
  const struct {
    std::uint16_t version, scheme;
    ControlName hidden;
  } hiddenCases[] = {{kHeatMeter, 1, ctl::RxLabelPTK2G2},
                     {kHeatMeter, 11, ctl::RxLabelPTK1G1},
                     {kFlowmeterE, 11, ctl::RxLabelPTK1G1},
                     {kHeatMeter, 6, ctl::PanelTitulEnergy},
                     {kFlowmeterP, 11, ctl::PanelTitulEnergy}};
  for (const auto& c : hiddenCases) {
    Fixture f;
    f.Config().U16(addr::VersionCode, c.version).U16(addr::SchemeCode, c.scheme);
    f.Run();
    EXPECT_FALSE(f.state.IsVisible(c.hidden)) << c.hidden << " in scheme " << c.scheme;
  }
}

// Both variants in scheme 11 share the window title and program caption, disable the scheme combo
// and uncheck CheckBox2. Only П shows the P2, T3 and cold-water controls and their print labels.
// Neither variant shows energy, channel 2 or verification.
TEST(PanelRulesTest, FlowmeterVariantsLabelAndHide) {
  struct Case {
    std::uint16_t version;
    const char* label;
    const char* device;
    bool p2Controls;
  };
  const Case cases[] = {
      {kFlowmeterE, "Расходомер ПТК-21.21(Э)", "ПТК-21.21(Э)", false},
      {kFlowmeterP, "Расходомер ПТК-21.21(П)", "ПТК-21.21(П)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    Fixture f;
    f.Config().U16(addr::VersionCode, c.version).U16(addr::SchemeCode, 11);
    f.Run();
    EXPECT_EQ(f.state.Text(ctl::LabelVRT), c.label);
    EXPECT_EQ(f.state.deviceName, c.device);
    EXPECT_EQ(f.state.windowTitle, "Программа для расходомеров ПТК-21.21");
    EXPECT_EQ(f.state.Text(ctl::Label5), "расходомеров ПТК-21.21");
    EXPECT_FALSE(f.state.IsEnabled(ctl::Shema));
    EXPECT_FALSE(f.state.Control(ctl::CheckBox2).checked);
    for (const ControlName& name :
         {ctl::CheckErr8, ctl::CheckRegE12, ctl::P2_set, ctl::T3_set, ctl::PanelXB, ctl::EditTitulpxb}) {
      EXPECT_EQ(f.state.IsVisible(name), c.p2Controls) << name;
    }
    for (const ControlName& name :
         {ctl::PanelTekEnergi, ctl::PanelPTK2, ctl::LabeledEdith1, ctl::dTmin, ctl::Set_poverka}) {
      EXPECT_FALSE(f.state.IsVisible(name)) << name;
    }
    const auto printEnabled = [&](const ControlName& label) { return f.state.IsPrintEnabled(label); };
    EXPECT_EQ(printEnabled(ctl::QRLabelP2), c.p2Controls);
    EXPECT_EQ(printEnabled(ctl::QRLabel_T2), c.p2Controls);
    EXPECT_FALSE(printEnabled(ctl::QRLabelQvt));
    EXPECT_FALSE(printEnabled(ctl::QRLabelV2Cap));
    EXPECT_EQ(printEnabled(ctl::QRLabelP2maxCap), c.p2Controls);
  }
}

// The heat meter takes LabelVRT from settings.heatMeterCaption, leaves the window title empty and
// keeps the scheme combo enabled.
TEST(PanelRulesTest, HeatMeterKeepsItsOwnCaptions) {
  Fixture f;
  f.settings.heatMeterCaption = "Теплосчётчик";
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::LabelVRT), "Теплосчётчик");
  EXPECT_EQ(f.state.deviceName, "ВРТ");
  EXPECT_EQ(f.state.windowTitle, "");
  EXPECT_TRUE(f.state.IsEnabled(ctl::Shema));
  EXPECT_TRUE(f.state.IsVisible(ctl::RxLabelTitulSxema));
  EXPECT_EQ(f.state.Text(ctl::Label5), "теплосчётчиков ВРТ");
}

}  // namespace
}  // namespace vudero::testing
