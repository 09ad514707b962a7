// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CLI's export: a data file opened as the loader opens it, one display
// pass, and "out.txt" written as the program writes it after that pass,
// or one archive table as CSV or JSON Lines.

#include <string>

#include "cli/cli_options.h"

namespace vudero {

// The failure to report, or an empty text on success.
std::string RunExport(const ExportOptions& options);

}  // namespace vudero
