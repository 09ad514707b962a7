// SPDX-License-Identifier: Apache-2.0
#include "sim/fleet_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sim/simulator.h"

namespace vudero::sim {
namespace {

// Pads to at least three digits: 7 gives "m007" and 1234 gives "m1234".
std::string MeterId(std::size_t number) {
  char id[32];
  std::snprintf(id, sizeof id, "m%03zu", number);
  return id;
}

// A TOML basic string: a path may hold quotes or backslashes.
std::string TomlString(const std::string& text) {
  // Only quotes and backslashes get a backslash in front; every other character is copied as it
  // is.
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::vector<FleetRow> FleetRows(const std::vector<FleetMeter>& meters, const FleetLinks& links) {
  std::vector<FleetRow> rows;
  for (std::size_t i = 0; i < meters.size(); ++i) {
    const FleetMeter& m = meters[i];
    FleetRow row;
    // A shared line gives every row the line's path. A TCP fleet takes the meter's port by index,
    // and at() throws if there are fewer ports than meters.
    row.link = links.ports.empty() ? links.linePath : std::to_string(links.ports.at(i));
    row.address = m.address;
    row.kind = m.kind;
    row.state = m.state;
    // A meter with 0 systems gets one row with system 0. One with n systems gets n rows numbered
    // from 1, with consecutive serials: 3 systems and serial 500 give 500, 501 and 502.
    if (m.systems == 0) {
      row.serial = m.serial;
      rows.push_back(row);
    }
    for (int s = 1; s <= m.systems; ++s) {
      row.system = s;
      row.serial = m.serial + static_cast<std::uint32_t>(s - 1);
      rows.push_back(row);
    }
  }
  return rows;
}

std::string FleetListText(const std::vector<FleetRow>& rows) {
  std::string text = "# port\taddress\tkind\tserial\tsystem\tstate\n";
  for (const FleetRow& r : rows) {
    text.append(r.link).append("\t").append(std::to_string(r.address)).append("\t");
    text.append(DeviceKindName(r.kind)).append("\t").append(std::to_string(r.serial)).append("\t");
    text.append(std::to_string(r.system)).append("\t").append(MeterStateName(r.state)).append("\n");
  }
  return text;
}

std::string FleetConfigText(const std::vector<FleetRow>& rows, const FleetLinks& links) {
  // Every meter is polled hourly by default. Ids count rows from 1, so an indicator with several
  // systems takes several ids.
  std::string text = "# The simulated fleet of vudero-sim, one meter per table.\n[defaults]\nevery = \"1h\"\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FleetRow& r = rows[i];
    text.append("\n[[meter]]\nid = \"").append(MeterId(i + 1)).append("\"\n");
    if (links.ports.empty())
      text.append("serial = ").append(TomlString(r.link)).append("\nbaud = ").append(std::to_string(links.lineBaud));
    else
      text.append("tcp = \"127.0.0.1:").append(r.link).append("\"");
    text.append("\naddress = ").append(std::to_string(r.address)).append("\n");
    // Rows with system 0 get no system key.
    if (r.system > 0) text.append("system = ").append(std::to_string(r.system)).append("\n");
  }
  return text;
}

bool WriteFileWhole(const std::string& path, const std::string& text, std::string* error) {
  // The partial file sits beside the target so the rename stays in one directory. A failed rename
  // removes it and reports errno's text.
  const std::string partial = path + ".partial";
  if (!WriteFileBytes(partial, {text.begin(), text.end()}, error)) return false;
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    *error = "cannot rename " + partial + " to " + path + ": " + std::strerror(errno);
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace vudero::sim
