// SPDX-License-Identifier: Apache-2.0
#include "poll/stored_export.h"

#include "fleet/stored_images.h"
#include "image_outputs/archive_outputs.h"
#include "image_outputs/displayed_images.h"
#include "image_outputs/report_output.h"

namespace vudero::poll {

// Returns at the first failure: no successful read stored, state that does not fit, or a display
// or write failure. When both are set, the report wins over the archive, and with neither set a
// message is returned rather than an empty text.
std::string ExportStoredMeter(fleet::FleetStore& store, const StoredExportOptions& options) {
  const std::string source = "meter " + options.meter;
  const std::optional<fleet::StoredMeter> stored = store.LoadMeter(options.meter);
  if (!stored) return source + " has no successful read stored";
  DisplayedImages shown;
  if (!fleet::RebuildImages(*stored, *shown.images))
    return source + ": the stored state does not fit the device's memory";
  // The images must be displayed before either writer runs, because both write from the same shown
  // object.
  if (std::string failure = DisplayImages(source, options.unit, shown); !failure.empty()) return failure;
  if (options.report) return WriteDisplayedReport(shown, *options.report, source, "vudero-poll");
  if (options.archive) return WriteArchiveExport(shown, *options.archive, source);
  return "nothing to export for " + source;
}

}  // namespace vudero::poll
