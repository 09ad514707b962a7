// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a display pass shows written out: "out.txt" as the program writes it
// after the pass, or one archive table as CSV or JSON Lines.

#include <string>

#include "image_outputs/displayed_images.h"

namespace vudero {

struct ArchiveExportRequest {
  std::string out;        // "out.txt"'s folder; with a table: its file, empty for JSON on standard output
  std::string csvTable;   // "hourly", "daily", "monthly" or "events": that table as CSV, no "out.txt"
  std::string jsonTable;  // the same, as JSON Lines
};

// `source` names the images in a failure. The failure to report, or an
// empty text on success; the output was found writable before this.
std::string WriteArchiveExport(const DisplayedImages& shown, const ArchiveExportRequest& request,
                               const std::string& source);

}  // namespace vudero
