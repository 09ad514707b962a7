// SPDX-License-Identifier: Apache-2.0
#include "app/command_line.h"

#include <algorithm>
#include <cstdlib>

namespace vudero {

const char* const kProgramUsage =
    "usage: vudero [FILE]\n"
    "       vudero --make-access < CODES\n"
    "       vudero --check-data\n"
    "       vudero --help | --version\n"
    "  FILE           a data file (.qvd, .qvw, .bin) to open in the window\n"
    "  --make-access  read the service code, the write PIN, the default PIN and\n"
    "                 (optional) the report password, one a line, and print the\n"
    "                 access file that holds their hashes; install it readable by\n"
    "                 root and the group vudero only:\n"
    "                   install -m 640 -o root -g vudero access.conf /etc/vudero/\n"
    "                 and add to that group the engineers allowed to service\n"
    "                 devices (adduser NAME vudero): only they get the service\n"
    "                 page and the writes, in the window and in vudero-cli\n"
    "  --check-data   find and read every data file (the scheme pictures, the help\n"
    "                 pages and their pictures, the report templates); print where\n"
    "                 they are; exit 1 when one is missing or unreadable\n"
    "  --help         print this text\n"
    "  --version      print the program's version\n";

const char* const kNoDisplay = "no display to show the window on: DISPLAY and WAYLAND_DISPLAY are not set";

// A variable that is set but empty counts as unset.
bool HasDisplay(const std::vector<std::string>& args) {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  // Only the separate "-platform" argument is found here; a "-platform=..." form does not match.
  return std::find(args.begin(), args.end(), "-platform") != args.end();
}

namespace {

using Action = ProgramCommandLine::Action;

ProgramCommandLine Refuse(std::string why) {
  ProgramCommandLine line;
  line.action = Action::Refused;
  line.error = std::move(why);
  return line;
}

}  // namespace

// An option is accepted only as the sole argument. {"--help"} gives Help, while {"file", "--help"}
// and {"--help", "file"} are both refused. After "--", every argument is taken as a file name. A
// lone "-" is a file name as well.
ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args) {
  static const std::pair<const char*, Action> kAlone[] = {{"--help", Action::Help},
                                                          {"-h", Action::Help},
                                                          {"--version", Action::Version},
                                                          {"--make-access", Action::MakeAccess},
                                                          {"--check-data", Action::CheckData}};
  ProgramCommandLine line;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    if (!optionsEnd && arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      Action action = Action::Refused;
      for (const auto& [name, meaning] : kAlone)
        if (arg == name) action = meaning;
      if (action == Action::Refused) return Refuse("unknown option " + arg);
      // The count includes "--" and any file names, so an option together with anything else is
      // refused.
      if (args.size() != 1) return Refuse(arg + " takes no other arguments");
      line.action = action;
      return line;
    }
    // A second file name is refused, even when it repeats the first one.
    if (!line.dataFile.empty()) return Refuse("give one data file at most");
    if (arg.empty()) return Refuse("an empty file name");
    line.dataFile = arg;
  }
  // With no arguments, the result is the window with no file to open.
  return line;
}

}  // namespace vudero
