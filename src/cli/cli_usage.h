// SPDX-License-Identifier: Apache-2.0
#pragma once
// What each command of vudero-cli takes, in one table: the help prints it
// and a refused command line points to it.

#include <string>
#include <vector>

namespace vudero {

enum class CommandKind {
  Files,         // works on files only
  OverLine,      // takes the options of a link (attempts, pause, --quiet, --verbose)
  WritesDevice,  // over a line, behind the write PIN
};

struct CommandUsage {
  const char* name;
  const char* synopsis;  // the lines after "usage:", without the program's name
  const char* details;   // what its options mean
  CommandKind kind;
};

extern const std::vector<CommandUsage> kCommandUsage;

const CommandUsage* FindCommand(const std::string& name);

// The synopsis of every command and the options they share.
std::string UsageText();
// One command's synopsis and options.
std::string UsageText(const CommandUsage& command);

// "Try 'vudero-cli CMD --help'." for a known command, else the general one.
std::string UsageHint(const std::string& commandName);

}  // namespace vudero
