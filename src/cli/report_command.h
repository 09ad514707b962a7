// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CLI's spreadsheet report: a data file shown as the window shows it,
// the rows of the requested days taken as the window's selection, and the
// report written from the template as the window writes it.

#include <string>

#include "cli/cli_options.h"

namespace vudero {

// The failure to report, or an empty text on success.
std::string RunReport(const ReportOptions& options);

}  // namespace vudero
