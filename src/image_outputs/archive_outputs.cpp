// SPDX-License-Identifier: Apache-2.0
#include "image_outputs/archive_outputs.h"

#include <iostream>

#include "reports/archive_json.h"
#include "reports/csv_export.h"
#include "reports/txt_export.h"

namespace vudero {

// Picks exactly one output, in this order: a JSON Lines table if jsonTable is set, otherwise a CSV
// table, otherwise "out.txt".
std::string WriteArchiveExport(const DisplayedImages& shown, const ArchiveExportRequest& request,
                               const std::string& source) {
  const DisplayState& state = shown.state;
  if (!request.jsonTable.empty()) {
    // The lookup is dereferenced without a check, so the caller must already have accepted the
    // table name.
    const ArchiveTableKind kind = *ArchiveTableKindByName(request.jsonTable);
    if (request.out.empty()) {
      std::cout << ArchiveTableJsonLines(state, kind) << std::flush;
      // The stream is tested after the flush, so a closed or full standard output is reported as a
      // failure.
      return std::cout ? std::string() : "could not write to standard output";
    }
    const std::string why = WriteArchiveTableJsonLines(state, kind, request.out);
    return why.empty() ? why : "could not write " + request.out + ": " + why;
  }
  if (!request.csvTable.empty()) {
    const std::string why = WriteArchiveTableCsv(state, *ArchiveTableKindByName(request.csvTable), request.out);
    return why.empty() ? why : "could not write " + request.out + ": " + why;
  }

  // The log goes beside "out.txt", not into whatever folder the program runs in.
  const TxtOutPaths paths{request.out, request.out};
  std::string failure;
  // When the export returns false, the answer is NoDeviceData's text. A write error comes back
  // through `failure` instead.
  if (!ExportAfterDisplay(state, shown.images->configImage, paths, &failure)) return NoDeviceData(source, state);
  if (!failure.empty()) return "could not write " + paths.OutPath() + ": " + failure;
  return {};
}

}  // namespace vudero
