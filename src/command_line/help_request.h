// SPDX-License-Identifier: Apache-2.0
#pragma once
// "help", "help CMD", "--help [CMD]", "CMD ... --help" and "--version":
// what a program prints for them from its usage table, run nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vudero::command_line {

struct UsageBook {
  std::string versionLine;                                                // "PROGRAM VERSION\n"
  std::function<std::string()> all;                                       // every command's synopsis
  std::function<std::optional<std::string>(const std::string&)> command;  // one command's usage; none if unknown
};

// The text asked for, or none when the command line asks for neither help
// nor the version. Throws Refused for no command and a malformed request.
std::optional<std::string> HelpOrVersion(const std::vector<std::string>& args, const UsageBook& usage);

}  // namespace vudero::command_line
