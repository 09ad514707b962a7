// SPDX-License-Identifier: Apache-2.0
#include "model/control_names.h"

#include <ostream>
#include <string>
#include <unordered_map>

namespace vudero {

std::ostream& operator<<(std::ostream& out, const ControlName& c) { return out << c.name; }

std::optional<ControlName> FindControlName(std::string_view objectName) {
  // Built once, on the first call, from kControlTable. The keys view the table's own name
  // literals, which outlive the map.
  static const std::unordered_map<std::string_view, ControlName> byName = [] {
    std::unordered_map<std::string_view, ControlName> map;
    for (const ControlName& c : kControlTable) map.emplace(c.name, c);
    return map;
  }();
  // An exact, case-sensitive match on the whole objectName.
  const auto it = byName.find(objectName);
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

}  // namespace vudero
