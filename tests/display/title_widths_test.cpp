// SPDX-License-Identifier: Apache-2.0
// The widest texts the title fields are sized for hold every text the
// display pass can put there: extreme totals and measurements with the
// most decimals (a verification run shown) stay within them.
#include <gtest/gtest.h>

#include "display/title_widths.h"
#include "display_fixture.h"

namespace vudero::testing {
namespace {

TEST(TitleWidths, ExtremeValuesFitTheWidestTexts) {
  constexpr std::uint32_t kMostNegativeWhole = 0x80000000u;  // -2^31
  constexpr float kLargeSingle = -8388607.5f;                // the most digits with a fraction
  Fixture f;
  f.inputs.extraDecimals = kMaxExtraDecimals;
  f.inputs.verificationPanelVisible = true;
  ConfigWriter w = f.Config();
  for (std::size_t a : {addr::FlowG1Vol, addr::FlowG2Vol, addr::FlowG1Mass, addr::TempT1, addr::TempT3, addr::PressP1,
                        addr::PressP2, addr::PowerW, addr::P3Set})
    w.F(a, kLargeSingle);
  w.F(addr::TempT2, -kLargeSingle).F(addr::DensityD2, 1.0f);
  for (std::size_t a : {addr::TotalV1, addr::TotalV2, addr::TotalM1, addr::TotalM2, addr::TotalQ})
    w.Total(a, kMostNegativeWhole, -0.987654f);
  f.Run();

  ASSERT_EQ(TitleFieldWidths().size(), 21u);
  for (const TitleFieldWidth& field : TitleFieldWidths()) {
    SCOPED_TRACE(std::string(field.field.name));
    const std::string text(f.state.Text(field.field));
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), field.widest.size()) << text << " / " << field.widest;
  }
  EXPECT_EQ(WidestTitleText(ctl::EditTitulV1), "-8888888888.888888");
  EXPECT_EQ(WidestTitleText(ctl::LabeledEditV1), "");  // a field of a page, not of the title
}

}  // namespace
}  // namespace vudero::testing
