// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CLI's print: a data file opened and displayed as the export does,
// and the printed parameters form written as a one-page PDF.

#include <string>

#include "cli/cli_options.h"

namespace vudero {

// The failure to report, or an empty text on success. Starts Qt's GUI
// layer on the offscreen platform for the page's fonts.
std::string RunPrint(const PrintOptions& options);

}  // namespace vudero
