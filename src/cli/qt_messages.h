// SPDX-License-Identifier: Apache-2.0
#pragma once
// Qt's own diagnostics ("QStandardPaths: XDG_RUNTIME_DIR not set...", a
// painter that could not begin) are no business of a script's: under cron
// each one is a mail. The commands say what failed in their own words, so
// Qt's messages are dropped, or passed to standard error when asked for.

namespace vudero {

// Installs the handler for the whole run; `passOn`: write them to standard
// error marked as Qt's, for finding a fault.
void HandleQtMessages(bool passOn = false);

}  // namespace vudero
