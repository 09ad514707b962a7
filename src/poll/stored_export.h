// SPDX-License-Identifier: Apache-2.0
#pragma once
// `vudero-poll export`: a stored meter's state put back into device images
// and written out as vudero-cli writes a data file of them.

#include <string>

#include "fleet_store/fleet_store.h"
#include "poll/poll_options.h"

namespace vudero::poll {

// The failure to report, or an empty text on success.
std::string ExportStoredMeter(fleet::FleetStore& store, const StoredExportOptions& options);

}  // namespace vudero::poll
