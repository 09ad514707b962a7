// SPDX-License-Identifier: Apache-2.0
// vudero-poll: reads a fleet of meters on a schedule into a database
// (several pollers may share one), tells how each meter fares, exports a
// stored meter as vudero-cli exports a data file, and keeps the fleet's
// configuration and schema in the database. Exit status 0 on success, 1 on a failure, 2 on a
// refused command line or configuration, 130/143 when stopped by a signal.

#include <iostream>
#include <string>
#include <vector>

#include "poll/poll_commands.h"
#include "poll/poll_options.h"
#include "poll/stop_request.h"

namespace {

struct Runner {
  int operator()(const vudero::poll::RunOptions& o) const { return vudero::poll::RunRounds(o); }
  int operator()(const vudero::poll::StatusOptions& o) const { return vudero::poll::ShowStatus(o); }
  int operator()(const vudero::poll::StoredExportOptions& o) const { return vudero::poll::ExportMeter(o); }
  int operator()(const vudero::poll::ImportOptions& o) const { return vudero::poll::ImportConfig(o); }
  int operator()(const vudero::poll::MigrateOptions& o) const { return vudero::poll::MigrateStore(o); }
};

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no command expects ends the program (std::terminate)
int main(int argc, char** argv) {
  vudero::poll::StopOnTermination();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vudero::poll::ParsedPollCommandLine parsed = vudero::poll::ParsePollCommandLine(args);
  if (parsed.output) {
    std::cout << *parsed.output;
    return 0;
  }
  if (!parsed.command) {
    std::cerr << "vudero-poll: " << parsed.error << "\n" << parsed.hint << "\n";
    return 2;
  }
  return std::visit(Runner{}, *parsed.command);
}
