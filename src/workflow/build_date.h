// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's build date as the About window shows it: the day the
// package's source was dated when the build gave one, else the day the
// program file was last written.

#include <cstdint>
#include <string>

namespace vudero {

// "yyyy-mm-dd" in calendar fields of UTC (no time-zone shift).
// sourceDateEpoch: seconds since 1970 the build was dated with
// (SOURCE_DATE_EPOCH), so two builds of one source show the same day; a
// negative value means none, and the file's last write counts, empty when
// the file system tells nothing.
std::string BuildDateText(const std::string& programFile, std::int64_t sourceDateEpoch);

}  // namespace vudero
