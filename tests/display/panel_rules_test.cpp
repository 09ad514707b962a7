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
    for (const char* name : {"EditPTK2t2", "EditPTK2p2", "EditTitultxb", "EditTitulpxb"}) {
      EXPECT_EQ(f.state.IsVisible(name), variantP) << name;
    }
    EXPECT_FALSE(f.state.IsVisible("EditPTK2V2"));   // no second channel either way
    EXPECT_EQ(f.state.IsVisible("EditTituldt"), variantP);  // the variant's title group
    EXPECT_TRUE(f.state.IsVisible("PanelPtk"));
    EXPECT_FALSE(f.state.IsVisible("PanelT"));
    EXPECT_FALSE(f.state.IsVisible("PanelTekEnergi"));
    EXPECT_FALSE(f.state.IsVisible("PanelDu2"));
    EXPECT_FALSE(f.state.IsVisible("G2_set"));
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
    EXPECT_EQ(f.state.IsVisible("PanelDu1"), c.du1);
    EXPECT_EQ(f.state.IsVisible("PanelDu2"), c.du2);
    EXPECT_EQ(f.state.IsVisible("PanelTemperatur"), c.temperatur);
    EXPECT_EQ(f.state.IsVisible("PanelPtk"), c.compact);
    EXPECT_TRUE(f.state.IsVisible("Panel_Tnar"));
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
  ASSERT_FALSE(f.state.IsVisible("PanelG2"));
  f.Config().U16(addr::SchemeCode, 0x8004);
  f.Run();
  EXPECT_EQ(f.state.Control("Shema").itemIndex, -1);
  EXPECT_EQ(f.state.Text("PanelSxema"), "");
  for (const char* panel : {"PanelTekEnergi", "PanelDu1", "PanelDu2", "PanelMonometrov",
                            "PanelTemperatur", "EditPTK2V2", "EditTituldt"}) {
    EXPECT_TRUE(f.state.IsVisible(panel)) << panel;
  }
  // Only schemes 0, 1 and 7 touch PanelG2.
  EXPECT_FALSE(f.state.IsVisible("PanelG2"));
}

TEST(PanelRulesTest, ProgrammedFlowsFollowTheScheme) {
  for (std::uint16_t scheme = 0; scheme <= 13; ++scheme) {
    Fixture f;
    f.Config().U16(addr::SchemeCode, scheme);
    f.Run();
    EXPECT_EQ(f.state.IsVisible("G1_set"), scheme != 10) << scheme;
    const bool g2 = !(scheme == 1 || scheme == 2 || (scheme >= 6 && scheme <= 10));
    EXPECT_EQ(f.state.IsVisible("LabelG2progr"), g2) << scheme;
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
    EXPECT_EQ(f.state.Text("LabelVRT"), c.label);
    EXPECT_EQ(f.state.DeviceName, c.device);
    EXPECT_EQ(f.state.windowTitle, "Программа для расходомеров ПТК-21.21");
    EXPECT_EQ(f.state.Text("Label5"), "расходомеров ПТК-21.21");
    EXPECT_FALSE(f.state.IsEnabled("Shema"));
    EXPECT_FALSE(f.state.Control("CheckBox2").checked);
    for (const char* name : {"CheckErr8", "CheckRegE12", "P2_set", "T3_set", "PanelXB", "EditTitulpxb"}) {
      EXPECT_EQ(f.state.IsVisible(name), c.p2Controls) << name;
    }
    for (const char* name : {"PanelTekEnergi", "PanelPTK2", "LabeledEdith1", "dTmin", "Set_poverka"}) {
      EXPECT_FALSE(f.state.IsVisible(name)) << name;
    }
    const auto printEnabled = [&](const char* label) {
      const auto it = f.state.printEnabled.find(label);
      return it == f.state.printEnabled.end() || it->second;
    };
    EXPECT_EQ(printEnabled("QRLabelP2"), c.p2Controls);
    EXPECT_EQ(printEnabled("QRLabel_T2"), c.p2Controls);
    EXPECT_FALSE(printEnabled("QRLabelQvt"));
    EXPECT_FALSE(printEnabled("QRLabelV2Cap"));
    EXPECT_EQ(printEnabled("QRLabelP2maxCap"), c.p2Controls);
  }
}

TEST(PanelRulesTest, HeatMeterKeepsItsOwnCaptions) {
  Fixture f;
  f.settings.CapVrtIVP = "Теплосчётчик";
  f.Run();
  EXPECT_EQ(f.state.Text("LabelVRT"), "Теплосчётчик");
  EXPECT_EQ(f.state.DeviceName, "ВРТ");
  EXPECT_EQ(f.state.windowTitle, "");
  EXPECT_TRUE(f.state.IsEnabled("Shema"));
  EXPECT_TRUE(f.state.IsVisible("RxLabelTitulSxema"));
}

}  // namespace
}  // namespace vudero::testing
