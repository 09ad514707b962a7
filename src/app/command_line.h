// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's command line. Qt's own options (-platform, -style, ...) are
// taken out by QApplication before the rest is read here.
//
//   vudero [FILE]          the window; FILE, a data file, opens at once as
//                          through "Открыть..." (a desktop double click)
//   vudero --make-access   the access file from three lines of standard input
//   vudero --check-data    finds and reads every data file, prints where
//   vudero --help | --version

#include <string>
#include <vector>

namespace vudero {

struct ProgramCommandLine {
  enum class Action { Window, Help, Version, MakeAccess, CheckData, Refused };
  Action action = Action::Window;
  std::string dataFile;  // Window: the file to open; empty for none
  std::string error;     // Refused: why
};

// `args` without the program name.
ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args);

// Whether Qt has somewhere to show a window: an X11 or Wayland display, or
// a platform named in QT_QPA_PLATFORM or by "-platform" among `args`.
// Without one Qt aborts, so the program checks first.
bool HasDisplay(const std::vector<std::string>& args);

// What the program says when there is none.
extern const char* const kNoDisplay;

extern const char* const kProgramUsage;

}  // namespace vudero
