// Panels by scheme and device kind, the scheme picture, the flowmeter set-up.
#include <gtest/gtest.h>

#include "display_fixture.h"

namespace vudero::testing {
namespace {

constexpr std::uint16_t kHeatMeter = 162, kFlowmeterE = 120, kFlowmeterP = 320;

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
    EXPECT_FALSE(f.state.IsVisible(ctl::EditPTK2V2));   // no second channel either way
    EXPECT_EQ(f.state.IsVisible(ctl::EditTituldt), variantP);  // the variant's title group
    EXPECT_TRUE(f.state.IsVisible(ctl::PanelPtk));
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelT));
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelTekEnergi));
    EXPECT_FALSE(f.state.IsVisible(ctl::PanelDu2));
    EXPECT_FALSE(f.state.IsVisible(ctl::G2_set));
  }
}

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
    EXPECT_EQ(f.state.memory.LastSchemeShown, c.scheme);
  }
}

TEST(PanelRulesTest, PictureReloadsOnlyOnAChangeExceptForSchemeZero) {
  Fixture f;
  const struct {
    std::uint16_t scheme;
    const char* picture;
  } passes[] = {{0x8004, "Zezizur.JPG"}, {0x8004, ""}, {3, "3.jpg"}, {3, ""},
                {0, "Zezizur.JPG"},      {0, "Zezizur.JPG"}, {0x8004, "Zezizur.JPG"}};
  for (const auto& p : passes) {
    f.Config().U16(addr::SchemeCode, p.scheme);
    f.Run();
    EXPECT_EQ(f.state.schemePicture, p.picture) << p.scheme;
  }
}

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
                            ctl::PanelTemperatur, ctl::EditPTK2V2, ctl::EditTituldt}) {
    EXPECT_TRUE(f.state.IsVisible(panel)) << panel;
  }
  // Only schemes 0, 1 and 7 touch PanelG2.
  EXPECT_FALSE(f.state.IsVisible(ctl::PanelG2));
}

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
    EXPECT_EQ(f.state.DeviceName, c.device);
    EXPECT_EQ(f.state.windowTitle, "Программа для расходомеров ПТК-21.21");
    EXPECT_EQ(f.state.Text(ctl::Label5), "расходомеров ПТК-21.21");
    EXPECT_FALSE(f.state.IsEnabled(ctl::Shema));
    EXPECT_FALSE(f.state.Control(ctl::CheckBox2).checked);
    for (const ControlName& name : {ctl::CheckErr8, ctl::CheckRegE12, ctl::P2_set, ctl::T3_set, ctl::PanelXB, ctl::EditTitulpxb}) {
      EXPECT_EQ(f.state.IsVisible(name), c.p2Controls) << name;
    }
    for (const ControlName& name : {ctl::PanelTekEnergi, ctl::PanelPTK2, ctl::LabeledEdith1, ctl::dTmin, ctl::Set_poverka}) {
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

TEST(PanelRulesTest, HeatMeterKeepsItsOwnCaptions) {
  Fixture f;
  f.settings.CapVrtIVP = "Теплосчётчик";
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::LabelVRT), "Теплосчётчик");
  EXPECT_EQ(f.state.DeviceName, "ВРТ");
  EXPECT_EQ(f.state.windowTitle, "");
  EXPECT_TRUE(f.state.IsEnabled(ctl::Shema));
  EXPECT_TRUE(f.state.IsVisible(ctl::RxLabelTitulSxema));
}

}  // namespace
}  // namespace vudero::testing
