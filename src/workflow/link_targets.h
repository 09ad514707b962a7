// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a start connects, as the connection dialog says.

#include "link/link_target.h"
#include "settings/connection_settings.h"

namespace vudero {

LinkTarget MakeLinkTarget(const ConnectionSettings& s);
// The dialog's serial line (baud default 9600) without dialling, whatever
// link it selects: the auto-search, the serial number and the restart.
LinkTarget MakeSerialLineTarget(const ConnectionSettings& s);
inline LinkTarget MakeAutoSearchTarget(const ConnectionSettings& s) { return MakeSerialLineTarget(s); }

}  // namespace vudero
