// SPDX-License-Identifier: Apache-2.0
#include "settings/data_location.h"

#include <filesystem>

namespace vudero {

namespace fs = std::filesystem;

std::string InstalledDataFromProgramDir() { return VUDERO_DATA_FROM_BIN "/"; }

// Joins programDir with the relative data path and normalizes it, so "/opt/x/bin/" gives
// "/opt/x/share/vudero/". A failed check counts as no folder, and programDir is returned.
std::string DataDirectory(const std::string& programDir) {
  const fs::path installed = (fs::path(programDir) / VUDERO_DATA_FROM_BIN).lexically_normal();
  std::error_code ec;
  if (!fs::is_directory(installed, ec)) return programDir;
  std::string dir = installed.string();
  if (dir.back() != '/') dir += '/';
  return dir;
}

// Only joins the strings; whether the file exists is not checked.
std::string DataFilePath(const std::string& programDir, const std::string& name) {
  return DataDirectory(programDir) + name;
}

}  // namespace vudero
