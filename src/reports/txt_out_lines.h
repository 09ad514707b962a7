// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines of the text interchange file "out.txt", as UTF-8 texts without
// line ends: the device section "[0]" and one section per exported archive
// row. Keys of metering system 1 carry the prefix "S1".

#include <string>
#include <string_view>
#include <vector>

#include "archive/text_table.h"
#include "model/config_block.h"
#include "model/control_values.h"
#include "model/current_values.h"

namespace vudero {

// The six counters of the image as the window shows them.
RunningTimeTexts RunningTimeFields(const ConfigImageBytes& image);

// Fault class of the fault word: "4", "3", "2", "1" or "0", the most
// serious class present.
std::string FaultWordClass(std::uint32_t faultWord);

// What the export copies from the display pass.
struct TxtOutSource {
  const ConfigImageBytes& image;
  const ControlValues& controls;  // display texts by objectName
  std::string_view deviceName;
  const TextTable& hourTable;  // row 0 = headers
  const TextTable& dayTable;
};

std::vector<std::string> DeviceSectionLines(const TxtOutSource& source, const RunningTimeTexts& times);

// Sections of the hourly rows and then the daily rows whose time column
// holds more than six characters, numbered from 1 across both tables.
std::vector<std::string> RecordSectionLines(const TxtOutSource& source);

}  // namespace vudero
