// SPDX-License-Identifier: Apache-2.0
// vudero-cli: reads a device into a data file, exports a data file to
// "out.txt" or CSV, shows one as JSON, prints its parameters form to a PDF,
// builds a spreadsheet report, scans a line for devices, or writes a
// configuration, the clock or an archive clearing to a device (behind the
// write PIN, cli/write_access.h), without a window. Exit status 0 on
// success; otherwise the reason goes to standard error.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/device_read.h"
#include "cli/device_write.h"
#include "cli/export_command.h"
#include "cli/interruption.h"
#include "cli/output_check.h"
#include "cli/print_command.h"
#include "cli/qt_messages.h"
#include "cli/report_command.h"
#include "cli/scan_command.h"
#include "cli/show_command.h"
#include "cli/write_access.h"
#include "settings/access.h"
#include "workflow/data_module.h"

namespace {

// A command over a line stops at a signal and ends by itself; the others
// end at the signal, as before.
template <typename Options, typename Run>
std::string Stoppable(const Options& options, Run run) {
  vudero::AllowStopping();
  return run(options);
}

// A writing command runs only once the write PIN has unlocked it; until
// then a signal ends it, even while it waits for the PIN on standard input.
template <typename Options, typename Run>
std::string Unlocked(const Options& options, Run run) {
  const vudero::AccessConfig access = vudero::AccessConfig::Load(vudero::ExecutableDirectory());
  if (std::string refusal = vudero::WriteAccessRefusal(access, options.pinFile, std::cin); !refusal.empty())
    return refusal;
  return Stoppable(options, run);
}

struct Runner {
  std::string operator()(const vudero::ReadOptions& o) const { return Stoppable(o, vudero::RunRead); }
  std::string operator()(const vudero::ReadIndicatorOptions& o) const { return Stoppable(o, vudero::RunReadIndicator); }
  std::string operator()(const vudero::ExportOptions& o) const { return vudero::RunExport(o); }
  std::string operator()(const vudero::PrintOptions& o) const { return vudero::RunPrint(o); }
  std::string operator()(const vudero::ReportOptions& o) const { return vudero::RunReport(o); }
  std::string operator()(const vudero::ShowOptions& o) const { return vudero::RunShow(o); }
  std::string operator()(const vudero::ScanOptions& o) const { return Stoppable(o, vudero::RunScan); }
  std::string operator()(const vudero::WriteConfigOptions& o) const { return Unlocked(o, vudero::RunWriteConfig); }
  std::string operator()(const vudero::SetClockOptions& o) const { return Unlocked(o, vudero::RunSetClock); }
  std::string operator()(const vudero::ClearArchivesOptions& o) const { return Unlocked(o, vudero::RunClearArchives); }
};

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no command expects ends the program (std::terminate)
int main(int argc, char** argv) {
  vudero::StopOnTermination();
  vudero::HandleQtMessages();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vudero::ParsedCommandLine parsed = vudero::ParseCommandLine(args);
  if (parsed.output) {
    std::cout << *parsed.output;
    return 0;
  }
  if (!parsed.command) {
    std::cerr << "vudero-cli: " << parsed.error << "\n" << parsed.hint << "\n";
    return 2;
  }
  for (const std::string& warning : parsed.warnings) std::cerr << "vudero-cli: warning: " << warning << "\n";
  for (const vudero::Output& output : vudero::OutputsOf(*parsed.command)) {
    if (std::string problem = vudero::OutputProblem(output); !problem.empty()) {
      std::cerr << "vudero-cli: " << problem << "\n";
      return 1;
    }
  }
  const std::string failure = std::visit(Runner{}, *parsed.command);
  // A signal after the last file was written stopped nothing.
  if (const int signal = vudero::StopSignal(); signal != 0 && !failure.empty()) {
    std::cerr << "vudero-cli: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << "; nothing saved\n";
    return vudero::StoppedExitStatus(signal);
  }
  if (!failure.empty()) {
    std::cerr << "vudero-cli: " << failure << "\n";
    return 1;
  }
  return 0;
}
