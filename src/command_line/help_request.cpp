// SPDX-License-Identifier: Apache-2.0
#include "command_line/help_request.h"

#include <algorithm>

#include "command_line/option_reader.h"

namespace vudero::command_line {
namespace {

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }

std::string HelpOutput(const std::vector<std::string>& args, const UsageBook& usage) {
  // args[0] is "help", "--help" or "-h", so two words mean one command name. "help scan extra" is
  // refused.
  if (args.size() > 2) throw Refused{"help takes one command at most"};
  if (args.size() == 1) return usage.all();
  // "help --help" or "--help -h" shows the usage of the help command itself.
  const auto text = usage.command(IsHelp(args[1]) ? std::string("help") : args[1]);
  if (!text) throw Refused{"unknown command \"" + args[1] + "\""};
  return *text;
}

}  // namespace

std::optional<std::string> HelpOrVersion(const std::vector<std::string>& args, const UsageBook& usage) {
  if (args.empty()) throw Refused{"no command given"};
  const std::string& name = args.front();
  if (name == "help" || IsHelp(name)) return HelpOutput(args, usage);
  if (name == "--version") {
    // "--version" must stand alone; "--version x" is refused.
    if (args.size() > 1) throw Refused{"--version takes no arguments"};
    return usage.versionLine;
  }
  // A --help or -h anywhere after the command name, as in "scan --port X -h", gives that command's
  // usage text.
  if (std::any_of(args.begin() + 1, args.end(), IsHelp)) return usage.command(name);
  return std::nullopt;
}

}  // namespace vudero::command_line
