// SPDX-License-Identifier: Apache-2.0
#include "cli/export_command.h"

#include <iostream>

#include "cli/data_file_pass.h"
#include "reports/archive_json.h"
#include "reports/csv_export.h"
#include "reports/txt_export.h"

namespace vudero {

// The output folder or file was found writable before this (cli/output_check.h).
std::string RunExport(const ExportOptions& options) {
  DisplayedFile shown;
  if (std::string failure = DisplayDataFile(options.file, options.system, options.unit, shown); !failure.empty())
    return failure;
  const DisplayState& state = shown.state;

  if (!options.jsonTable.empty()) {
    const ArchiveTableKind kind = *ArchiveTableKindByName(options.jsonTable);
    if (options.outDir.empty()) {
      std::cout << ArchiveTableJsonLines(state, kind) << std::flush;
      return std::cout ? std::string() : "could not write to standard output";
    }
    const std::string why = WriteArchiveTableJsonLines(state, kind, options.outDir);
    return why.empty() ? why : "could not write " + options.outDir + ": " + why;
  }
  if (!options.csvTable.empty()) {
    const std::string why = WriteArchiveTableCsv(state, *ArchiveTableKindByName(options.csvTable), options.outDir);
    return why.empty() ? why : "could not write " + options.outDir + ": " + why;
  }

  // The log goes beside "out.txt", not into whatever folder the CLI runs in.
  const TxtOutPaths paths{options.outDir, options.outDir};
  std::string failure;
  if (!ExportAfterDisplay(state, shown.images->configImage, paths, &failure)) return NoDeviceData(options.file, state);
  if (!failure.empty()) return "could not write " + paths.OutPath() + ": " + failure;
  return {};
}

}  // namespace vudero
