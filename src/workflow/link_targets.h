#pragma once
// Where a start connects, as the connection dialog says.

#include "link/link_target.h"
#include "settings/connection_settings.h"

namespace vudero {

LinkTarget MakeLinkTarget(const ConnectionSettings& s);
// Auto-search reads over the serial line only, never dialling.
LinkTarget MakeAutoSearchTarget(const ConnectionSettings& s);

}  // namespace vudero
