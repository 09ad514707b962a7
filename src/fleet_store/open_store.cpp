// SPDX-License-Identifier: Apache-2.0
#include <string_view>

#include "fleet_store/fleet_store.h"
#include "fleet_store/postgres_store.h"
#include "fleet_store/sqlite_store.h"

namespace vudero::fleet {

std::unique_ptr<FleetStore> OpenStore(const std::string& url) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) return OpenPostgresStore(url);
  std::string path = url;
  if (url.starts_with(kSqlite)) {
    path = url.substr(kSqlite.size());
  } else if (const auto scheme = url.find("://"); scheme != std::string::npos) {
    throw StoreError("unknown kind of database \"" + url.substr(0, scheme) +
                     "\" (sqlite:PATH, postgresql://... or postgres://...)");
  }
  // "sqlite:" alone leaves an empty path.
  if (path.empty()) throw StoreError("no database file in \"" + url + "\"");
  return OpenSqliteStore(path);
}

}  // namespace vudero::fleet
