// vudero-cli: reads a device into a data file, exports a data file to
// "out.txt" or CSV, shows one as JSON, prints its parameters form to a PDF,
// builds a spreadsheet report, scans a line for devices, or writes a
// configuration, the clock or an archive clearing to a device (behind the
// write PIN, cli/write_access.h), without a window. Exit status 0 on
// success; otherwise the reason goes to standard error.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/device_read.h"
#include "cli/device_write.h"
#include "cli/export_command.h"
#include "cli/print_command.h"
#include "cli/qt_messages.h"
#include "cli/report_command.h"
#include "cli/scan_command.h"
#include "cli/show_command.h"
#include "cli/write_access.h"
#include "link/termination_flush.h"
#include "settings/access.h"
#include "workflow/data_module.h"
#include "version/program_version.h"

namespace {

// A writing command runs only once the write PIN has unlocked it.
template <typename Options, typename Run>
std::string Unlocked(const Options& options, Run run) {
  const vudero::AccessConfig access = vudero::AccessConfig::Load(vudero::ExecutableDirectory());
  if (std::string refusal = vudero::WriteAccessRefusal(access, options.pinFile, std::cin); !refusal.empty())
    return refusal;
  return run(options);
}

struct Runner {
  std::string operator()(const vudero::ReadOptions& o) const { return vudero::RunRead(o); }
  std::string operator()(const vudero::ReadIndicatorOptions& o) const { return vudero::RunReadIndicator(o); }
  std::string operator()(const vudero::ExportOptions& o) const { return vudero::RunExport(o); }
  std::string operator()(const vudero::PrintOptions& o) const { return vudero::RunPrint(o); }
  std::string operator()(const vudero::ReportOptions& o) const { return vudero::RunReport(o); }
  std::string operator()(const vudero::ShowOptions& o) const { return vudero::RunShow(o); }
  std::string operator()(const vudero::ScanOptions& o) const { return vudero::RunScan(o); }
  std::string operator()(const vudero::WriteConfigOptions& o) const { return Unlocked(o, vudero::RunWriteConfig); }
  std::string operator()(const vudero::SetClockOptions& o) const { return Unlocked(o, vudero::RunSetClock); }
  std::string operator()(const vudero::ClearArchivesOptions& o) const {
    return Unlocked(o, vudero::RunClearArchives);
  }
};

}  // namespace

int main(int argc, char** argv) {
  vudero::FlushTracesOnTermination();
  vudero::HandleQtMessages();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << vudero::kCliUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "vudero-cli " << vudero::kProgramVersion << "\n";
    return 0;
  }
  const vudero::ParsedCommandLine parsed = vudero::ParseCommandLine(args);
  if (!parsed.command) {
    std::cerr << "vudero-cli: " << parsed.error << "\n" << vudero::kCliUsage;
    return 2;
  }
  const std::string failure = std::visit(Runner{}, *parsed.command);
  if (!failure.empty()) {
    std::cerr << "vudero-cli: " << failure << "\n";
    return 1;
  }
  return 0;
}
