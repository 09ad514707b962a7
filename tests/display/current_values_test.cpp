// SPDX-License-Identifier: Apache-2.0
// The current-values page: magnitude classes, decimals, scheme 4, faults.
#include <gtest/gtest.h>

#include "display/current_display.h"
#include "display_fixture.h"

namespace vudero::testing {
namespace {

// One channel-1 volume flow, the text each G1 field must show, and the class the pass must store.
struct FlowCase {
  float g1;
  const char* shown;
  int flowClass;
};

// The class comes from the unrounded value, so 9.99999 shows as "10" yet stays class 1. That class
// also sets the decimals of G1 mass and of the V1 total. The same mass of 150.126 therefore keeps
// three decimals in classes 1 and 2 and gets two in class 3.
TEST(CurrentValuesTest, VolumeFlowChoosesClassAndDecimalsOfMassFlowAndTotals) {
  const FlowCase cases[] = {
      {9.99999f, "10", 1},  // rounds up to 10 but keeps class 1
      {10.0004f, "10", 2},
      {150.126f, "150.13", 3},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.g1);
    Fixture f;
    // V1 is 7 + 0.123456, which reads 7.123, 7.12 and 7.1 in classes 1 to 3.
    f.Config().F(addr::FlowG1Vol, c.g1).F(addr::FlowG1Mass, 150.126f).Total(addr::TotalV1, 7, 0.123456f);
    f.Run();
    EXPECT_EQ(f.state.memory.flowClassG1, c.flowClass);
    EXPECT_EQ(f.state.Text(ctl::LabeledEditG1v), c.shown);
    EXPECT_EQ(f.state.Text(ctl::EditG1v), c.shown);
    EXPECT_EQ(f.state.Text(ctl::LabelRasxod1), std::string(c.shown) + " м3/ч");
    const char* mass[] = {"150.126", "150.126", "150.13"};
    EXPECT_EQ(f.state.Text(ctl::LabeledEditG1), mass[c.flowClass - 1]);
    const char* v1[] = {"7.123", "7.12", "7.1"};
    EXPECT_EQ(f.state.Text(ctl::LabeledEditV1), v1[c.flowClass - 1]);
  }
}

// A flow of 5 is class 1, where Q has four decimals and V1 three. Three extra decimals turn Q from
// 1.1235 into 1.1234568 and V1 from 1.123 into 1.123457.
TEST(CurrentValuesTest, VerificationDecimalsWidenQAndTotals) {
  for (int extra : {0, 3}) {
    SCOPED_TRACE(extra);
    Fixture f;
    f.inputs.extraDecimals = extra;
    f.Config().F(addr::FlowG1Vol, 5).Total(addr::TotalQ, 1, 0.12345678f).Total(addr::TotalV1, 1, 0.12345678f);
    f.Run();
    EXPECT_EQ(f.state.Text(ctl::LabeledEditQ), extra ? "1.1234568" : "1.1235");
    EXPECT_EQ(f.state.Text(ctl::EditTitulMwt4), f.state.Text(ctl::LabeledEditQ));
    EXPECT_EQ(f.state.Text(ctl::LabeledEditV1), extra ? "1.123457" : "1.123");
  }
}

// From Q = 1000.5 MWh and W = 2: Q1 is 1000.5 × 3.6 = 3601.8, and Q2 is 1000.5 / 1.163 = 860.275,
// shown as 860.28. Wkal is 2 / 1.163 = 1.71969, shown as 1.7197, and the title shows 2 × 3.6 =
// 7.2.
TEST(CurrentValuesTest, EnergyAndPowerInAllUnits) {
  Fixture f;
  f.Config().Total(addr::TotalQ, 1000, 0.5f).F(addr::PowerW, 2.0f).F(addr::FlowG1Vol, 150);
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::LabeledEditQ), "1000.5");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditQ1), "3601.8");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditQ2), "860.28");  // class 3: two decimals
  EXPECT_EQ(f.state.Text(ctl::LabeledEditW), "2");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditWkal), "1.7197");
  EXPECT_EQ(f.state.Text(ctl::EditTitulGDg4), "7.2");
}

// Scheme 3 is the unswapped reference. In scheme 4 the channel totals trade fields but keep their
// own channel's decimals, so 21.5678 shows as 21.6 even in the V1 field.
TEST(CurrentValuesTest, SchemeFourExchangesChannelTotalsKeepingEachClass) {
  for (unsigned scheme : {3u, 4u}) {
    SCOPED_TRACE(scheme);
    Fixture f;
    // Channel 1 in class 1 (three decimals), channel 2 in class 3 (one).
    f.Config()
        .U16(addr::SchemeCode, static_cast<std::uint16_t>(scheme))
        .F(addr::FlowG1Vol, 1)
        .F(addr::FlowG2Vol, 200)
        .Total(addr::TotalV1, 11, 0.1234f)
        .Total(addr::TotalM1, 12, 0.1234f)
        .Total(addr::TotalV2, 21, 0.5678f)
        .Total(addr::TotalM2, 22, 0.5678f);
    f.Run();
    const bool swapped = scheme == 4;
    EXPECT_EQ(f.state.Text(ctl::LabeledEditV2), swapped ? "11.123" : "21.6");
    EXPECT_EQ(f.state.Text(ctl::LabeledEditM2), swapped ? "12.123" : "22.6");
    EXPECT_EQ(f.state.Text(ctl::LabeledEditV1), swapped ? "21.6" : "11.123");
    EXPECT_EQ(f.state.Text(ctl::LabeledEditM1), swapped ? "22.6" : "12.123");
  }
}

// G2 mass is 4 × D2 0.5 = 2, dGv is 10 − 4 = 6 and dG is 9.8 − 2 = 7.8. D1 also shows ×1000 as
// 983.2, TimeOn shows 5400 / 3600 = 1.5, and DTMin10 of 35 shows as 3.5.
TEST(CurrentValuesTest, DerivedFlowsDensitiesAndVerificationPrecision) {
  Fixture f;
  // With this panel shown, T1 and the difference 70.12345 − 50 keep three decimals, and P1 keeps
  // four.
  f.inputs.verificationPanelVisible = true;
  f.Config()
      .F(addr::FlowG1Vol, 10)
      .F(addr::FlowG1Mass, 9.8f)
      .F(addr::FlowG2Vol, 4)
      .F(addr::DensityD2, 0.5f)
      .F(addr::DensityD1, 0.9832f)
      .F(addr::TempT1, 70.12345f)
      .F(addr::TempT2, 50)
      .F(addr::PressP1, 0.612345f)
      .F(addr::P3Set, 0.25f)
      .U32(addr::TimeOn, 5400)
      .U16(addr::DTMin10, 35);
  f.Run();
  EXPECT_EQ(f.state.Text(ctl::LabeledEditG2), "2");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditdGv), "6");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditdG), "7.8");
  EXPECT_EQ(f.state.Text(ctl::s1), "0.9832");
  EXPECT_EQ(f.state.Text(ctl::LabeledEdits1), "983.2");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditT1), "70.123");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditdT1T2), "20.123");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditP1), "0.6123");
  EXPECT_EQ(f.state.Text(ctl::EditTitulpxb), "0.25");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditTnar), "1.5");
  EXPECT_EQ(f.state.Text(ctl::LabeledEditdeltaT), "3.5");
}

// The hex text is upper case with at least four digits, so 0x10000 takes five. The messages are
// joined as stored, which leaves the trailing space. 0x10000 gives no text, yet the group is still
// shown.
TEST(CurrentValuesTest, FaultsShowTextHexAndGroup) {
  struct Case {
    std::uint32_t word;
    const char* hex;
    const char* text;
    bool group;
  };
  const Case cases[] = {
      {0, "0000", "", false},
      {0xD001, "D001", "Нет возбуждения, Останов по TimeOut Останов по ошибке G2T2 Режим конфигурирования ", true},
      {0x10000, "10000", "", true},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Config().U32(addr::FaultWord, c.word);
    f.Run();
    EXPECT_EQ(f.state.Text(ctl::Errors), c.hex);
    EXPECT_EQ(f.state.Text(ctl::MemoErr), c.text);
    EXPECT_EQ(f.state.IsVisible(ctl::GroupBoxTekErr), c.group);
  }
}

}  // namespace
}  // namespace vudero::testing
