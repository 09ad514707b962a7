#pragma once
// The program's build date as the About window shows it: the day the
// program file was last written.

#include <string>

namespace vudero {

// "yyyy-mm-dd" of the file's last write, in calendar fields of UTC (no
// time-zone shift); empty when the file system tells nothing.
std::string BuildDateText(const std::string& programFile);

}  // namespace vudero
