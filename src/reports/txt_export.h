// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text interchange export "out.txt": after every display pass (and on a
// click on the panel MakeTxtOut) the device section and the hourly and
// daily archive rows go to a Windows-1251 file for other programs, and a
// log beside the working directory marks when it is complete.

#include <optional>
#include <string>

#include "display/display_state.h"
#include "reports/txt_out_lines.h"

namespace vudero {

inline constexpr char kTxtOutName[] = "out.txt";
inline constexpr char kTxtOutLogSuffix[] = ".log";

struct TxtOutPaths {
  std::string programDir;  // "out.txt" goes here; empty = the current directory
  std::string logDir;      // "out.txt.log" goes here; empty = the current directory
  std::string outputName = kTxtOutName;

  std::string OutPath() const;
  std::string LogPath() const;
};

// Rewrites both files from scratch, each replaced only once complete, in
// one write per file. A failure goes to the log in place of "log end done"
// and leaves the previous interchange file as it was; when `failure` is
// given, why the interchange file could not be written goes there (empty
// when it was). Returns the running-time texts that the window puts into
// its six fields. MakeTxtOutClick: the window also runs it on a click on
// the panel MakeTxtOut.
RunningTimeTexts WriteInterchangeFiles(const TxtOutSource& source, const TxtOutPaths& paths,
                                       std::string* failure = nullptr);

// The same from the display pass's state and the ConfigImage it decoded.
RunningTimeTexts WriteInterchangeFiles(const DisplayState& state, const ConfigImageBytes& image,
                                       const TxtOutPaths& paths, std::string* failure = nullptr);

// The last step of the display pass: an image without device data writes
// nothing and leaves the previous files alone.
std::optional<RunningTimeTexts> ExportAfterDisplay(const DisplayState& state, const ConfigImageBytes& image,
                                                   const TxtOutPaths& paths, std::string* failure = nullptr);

// Puts the running-time texts into their fields, as the export does on the window.
void ApplyRunningTimes(const RunningTimeTexts& times, ControlValues& controls);

}  // namespace vudero
