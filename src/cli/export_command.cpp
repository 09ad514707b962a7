// SPDX-License-Identifier: Apache-2.0
#include "cli/export_command.h"

#include "cli/data_file_pass.h"
#include "image_outputs/archive_outputs.h"

namespace vudero {

// The output folder or file was found writable before this (cli/output_check.h).
std::string RunExport(const ExportOptions& options) {
  DisplayedImages shown;
  if (std::string failure = DisplayDataFile(options.file, options.system, options.unit, shown); !failure.empty())
    return failure;
  return WriteArchiveExport(shown, {options.outDir, options.csvTable, options.jsonTable}, options.file);
}

}  // namespace vudero
