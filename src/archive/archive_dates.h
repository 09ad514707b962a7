// SPDX-License-Identifier: Apache-2.0
#pragma once
// Date and time texts of the archive rows. They follow the program users'
// conventions on every machine, whatever its locale, so that exports and
// reports read the same everywhere: "dd.MM.yyyy", "H:mm:ss" and
// "dd.MM.yyyy H:mm:ss".

#include <chrono>
#include <optional>
#include <string_view>

namespace vudero {

using ArchiveTime = std::chrono::sys_seconds;

// The moment of a calendar date and time, or nothing when no such moment
// exists (31.02, hour 24 and the like).
std::optional<ArchiveTime> MakeArchiveTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A short text held inline, long enough for any of the texts below.
class DateText {
 public:
  std::string_view view() const { return {data_, size_}; }
  void Append(std::string_view s);
  void AppendNumber(int value, int minDigits);

 private:
  char data_[24]{};
  std::size_t size_ = 0;
};

DateText ShortDateText(ArchiveTime t);  // dd.MM.yyyy
DateText TimeText(ArchiveTime t);       // H:mm:ss
DateText DateTimeText(ArchiveTime t);   // dd.MM.yyyy H:mm:ss

}  // namespace vudero
