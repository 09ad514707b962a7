// SPDX-License-Identifier: Apache-2.0
// The connection dialog's numeric fields: what each accepts, and typed
// texts refused rather than cut into another valid value.
#include "settings/connection_entries.h"

#include <gtest/gtest.h>

namespace vudero {
namespace {

// CheckEntry judges text against an inclusive range, here 0 to 255. Surrounding spaces and a
// leading plus are accepted. A number past either end is OutOfRange, even one too long for an int.
// Any other text, including hex, decimals, an empty string and a lone sign, is NotANumber.
TEST(ConnectionEntries, TypedTextsAgainstARange) {
  struct Case {
    const char* text;
    EntryVerdict verdict;
    int value;
  } cases[] = {
      {"0", EntryVerdict::Accepted, 0},     {"255", EntryVerdict::Accepted, 255},
      {" 17 ", EntryVerdict::Accepted, 17}, {"+5", EntryVerdict::Accepted, 5},
      {"256", EntryVerdict::OutOfRange, 0}, {"300", EntryVerdict::OutOfRange, 0},
      {"-1", EntryVerdict::OutOfRange, 0},  {"99999999999999999999", EntryVerdict::OutOfRange, 0},
      {"", EntryVerdict::NotANumber, 0},    {"abc", EntryVerdict::NotANumber, 0},
      {"12a", EntryVerdict::NotANumber, 0}, {"1.5", EntryVerdict::NotANumber, 0},
      {"-", EntryVerdict::NotANumber, 0},   {"0x10", EntryVerdict::NotANumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const EntryCheck check = CheckEntry(c.text, {0, 255});
    EXPECT_EQ(check.verdict, c.verdict);
    // The value is compared only for accepted texts, because a refused text leaves no value worth
    // checking.
    if (c.verdict == EntryVerdict::Accepted) {
      EXPECT_EQ(check.value, c.value);
    }
  }
}

TEST(ConnectionEntries, RangesOfTheFieldsAndWhatTheDialogSays) {
  ConnectionSettings plain;
  ConnectionSettings scanning;
  scanning.autoSearch = true;
  // With auto-search on and search end 20, the address range follows the settings and not only the
  // field.
  scanning.netAddrEnd = 20;
  struct Case {
    ConnectionField field;
    const ConnectionSettings& settings;
    int min, max;
  } cases[] = {
      {ConnectionField::NetAddr, plain, 0, 255},
      // While auto-search is on, an address past the search range is refused as typed.
      {ConnectionField::NetAddr, scanning, 0, 20},
      {ConnectionField::NetAddrEnd, plain, 0, 64},
      {ConnectionField::BaudRate, plain, 300, 115200},
      {ConnectionField::IpPort, plain, 1, 65535},
      {ConnectionField::Repeat, plain, 1, 100},
      {ConnectionField::Pause, plain, 50, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.field));
    const NumberRange range = RangeOf(c.field, c.settings);
    EXPECT_EQ(range.min, c.min);
    EXPECT_EQ(range.max, c.max);
  }
  // The refusal text joins the field's label with its range text, so changing either one shows up
  // here.
  EXPECT_EQ(RefusalText(ConnectionField::NetAddr, RangeOf(ConnectionField::NetAddr, plain)),
            "Сетевой адрес прибора: число от 0 до 255");
  EXPECT_EQ(RangeText({1, 65535}), "от 1 до 65535");
}

}  // namespace
}  // namespace vudero
