// SPDX-License-Identifier: Apache-2.0
#pragma once
// What each command of vudero-poll takes, in one table: the help prints it
// and a refused command line points to it.

#include <string>
#include <vector>

namespace vudero::poll {

struct PollCommandUsage {
  const char* name;
  const char* synopsis;  // its lines, each after "  vudero-poll "
  const char* details;   // what its options mean
};

extern const std::vector<PollCommandUsage> kPollCommandUsage;

const PollCommandUsage* FindPollCommand(const std::string& name);

// Every command's synopsis, or one command's with its options.
std::string PollUsageText();
std::string PollUsageText(const PollCommandUsage& command);

// "Try 'vudero-poll CMD --help'." for a known command, else the general one.
std::string PollUsageHint(const std::string& commandName);

}  // namespace vudero::poll
