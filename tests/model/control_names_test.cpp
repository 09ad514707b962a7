// The registry of control names: one entry a name, each found again by
// the text the widgets carry, and nothing found for a name it lacks.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "model/control_names.h"
#include "model/control_values.h"

namespace vudero {
namespace {

TEST(ControlNames, EveryNameIsRegisteredOnceAndFoundByItsText) {
  std::set<std::string_view> seen;
  for (const ControlName& c : kControlTable) {
    EXPECT_TRUE(seen.insert(c.name).second) << c.name << " registered twice";
    const auto found = FindControlName(c.name);
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_EQ(*found, c);
  }
  EXPECT_FALSE(FindControlName("LabeledEditQQ").has_value());
  EXPECT_FALSE(FindControlName("").has_value());
  EXPECT_FALSE(FindControlName("StringGridAD[3,2]").has_value());
}

TEST(ControlNames, NumberedFamiliesFollowTheirNumbers) {
  EXPECT_EQ(ctl::kStopBoxes[7], ctl::CheckErr8);
  EXPECT_EQ(ctl::kRegistrationBoxes[11], ctl::CheckRegE12);
  EXPECT_EQ(ctl::kSystemButtonNames[0], ctl::RadioButtonS0);
  EXPECT_EQ(ctl::kCalibrationModeButtons[16], ctl::RadioButton17);
  EXPECT_EQ(ctl::kAdDeviations[3], ctl::Ad_diviation5);
}

TEST(ControlNames, ValuesAreReachedByNameAndCellsByTheirGrid) {
  ControlValues values;
  values[ctl::LabeledEditQ].text = "1.5";
  values.Cell(ctl::StringGridAD, 3, 2).text = "1F";
  EXPECT_EQ(values.at(ctl::LabeledEditQ).text, "1.5");
  EXPECT_EQ(values.FindCell(ctl::StringGridAD, 3, 2)->text, "1F");
  EXPECT_EQ(values.Find(ctl::LabeledEditW), nullptr);
  EXPECT_EQ(values.FindCell(ctl::StringGridAD, 2, 3), nullptr);
  EXPECT_THROW(values.at(ctl::LabeledEditW), std::out_of_range);
  // The keys the window sees are the objectNames themselves.
  EXPECT_EQ(values.begin()->first, "LabeledEditQ");
  EXPECT_EQ(CellKey(ctl::StringGridAD, 3, 2), "StringGridAD[3,2]");
}

}  // namespace
}  // namespace vudero
