// SPDX-License-Identifier: Apache-2.0
// The registry of control names: one entry a name within each form, the
// window's each found again by the text the widgets carry, and nothing
// found for a name it lacks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/control_names.h"
#include "model/control_values.h"
#include "model/dialog_control_names.h"

namespace vudero {
namespace {

// The names a table holds more than once.
template <typename Table>
std::vector<std::string_view> RepeatedNames(const Table& table) {
  std::set<std::string_view> seen;
  std::vector<std::string_view> repeated;
  for (const ControlName& c : table) {
    if (!seen.insert(c.name).second) repeated.push_back(c.name);
  }
  return repeated;
}

TEST(ControlNames, EveryNameIsRegisteredOnceAndFoundByItsText) {
  EXPECT_TRUE(RepeatedNames(kControlTable).empty()) << ::testing::PrintToString(RepeatedNames(kControlTable));
  for (const ControlName& c : kControlTable) {
    const auto found = FindControlName(c.name);
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_EQ(*found, c);
  }
  EXPECT_FALSE(FindControlName("LabeledEditQQ").has_value());
  EXPECT_FALSE(FindControlName("").has_value());
  EXPECT_FALSE(FindControlName("StringGridAD[3,2]").has_value());
}

TEST(ControlNames, EachDialogNamesEveryControlOnceAndApartFromTheWindowTable) {
  EXPECT_TRUE(RepeatedNames(kConnectDialogControls).empty())
      << ::testing::PrintToString(RepeatedNames(kConnectDialogControls));
  EXPECT_TRUE(RepeatedNames(kSpanDialogControls).empty())
      << ::testing::PrintToString(RepeatedNames(kSpanDialogControls));
  // The window's lookup holds the window's CheckBox1, none of the dialogs' names.
  EXPECT_EQ(*FindControlName(ctl::span::CheckBox1.name), ctl::CheckBox1);
  EXPECT_FALSE(FindControlName(ctl::connect::ButtonOk.name).has_value());
  // ObjectNames that are no C++ names keep their text.
  EXPECT_EQ(ctl::connect::Port.name, "_Port");
  EXPECT_EQ(ctl::connect::PhoneNumber.name, "_Num");
  EXPECT_EQ(ctl::span::kSpinEdits[3], ctl::span::RxSpinEditE);
  EXPECT_EQ(ctl::span::kSystemBoxes[5], ctl::span::CheckBox6);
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
