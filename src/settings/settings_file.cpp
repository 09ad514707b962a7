// SPDX-License-Identifier: Apache-2.0
#include "settings/settings_file.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vudero {

namespace fs = std::filesystem;

namespace {

// The error code is discarded, so a path that cannot be examined counts as no file, the same as an
// empty path.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::string SettingsLocation::CurrentPath() const {
  // Once the file written to exists it holds every saved key; the shipped
  // file only stands in until then.
  return IsFile(writePath) ? writePath : readPath;
}

std::string SettingsLocation::OutputDir() const {
  const fs::path parent = fs::path(writePath).parent_path();
  // For example, "/opt/v/qvox.ini" gives "/opt/v/". A bare file name has no parent, and the result
  // is then an empty string, not "/".
  return parent.empty() ? std::string() : parent.string() + "/";
}

bool SettingsLocation::Exists() const { return IsFile(CurrentPath()); }

IniFile SettingsLocation::Open() const {
  // The contents are read from whichever file is current. SetPath then points the later Save at
  // writePath, so the keys read from the shipped file end up in the user's file.
  IniFile ini(CurrentPath());
  ini.SetPath(writePath);
  return ini;
}

bool DirectoryWritable(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

SettingsLocation LocateSettings(const std::string& programDir) {
  return LocateSettings(programDir, UserConfigDir(), DirectoryWritable(programDir));
}

SettingsLocation LocateSettings(const std::string& programDir, const std::string& userConfigDir,
                                bool programDirWritable) {
  const std::string own = programDir + kSettingsFileName;
  // When the program directory is writable, or there is no user configuration directory to fall
  // back to, the file beside the program is both read and written.
  if (programDirWritable || userConfigDir.empty()) return {own, own};
  const fs::path userDir = fs::path(userConfigDir) / "vudero";
  const std::string user = (userDir / kSettingsFileName).string();
  std::error_code ec;
  // Errors here are ignored; a directory that could not be created shows up later only as a failed
  // save.
  fs::create_directories(userDir, ec);
  // Once the user's file exists it wins in both directions. Until then the shipped file is read
  // and the user's file is written.
  if (fs::is_regular_file(user, ec)) return {user, user};
  return {own, user};
}

std::string UserConfigDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return {};
}

StartupSettings ReadStartupSettings(const IniFile& ini) {
  StartupSettings s;
  const char* sec = kSettingsSection;
  // Each read passes the struct's default, so a missing key keeps that default.
  s.energyUnit = ini.ReadInteger(sec, key::GKal, s.energyUnit);
  s.abonent = ini.ReadString(sec, key::Abonent, s.abonent);
  s.address = ini.ReadString(sec, key::Address, s.address);
  s.serviceWord = ini.ReadString(sec, key::AssWord, s.serviceWord);
  s.heatMeterCaption = ini.ReadString(sec, key::CapVrtIVP, s.heatMeterCaption);
  s.indicatorCaption = ini.ReadString(sec, key::CapVrtI, s.indicatorCaption);
  s.pauseMs = ini.ReadInteger(sec, key::IPDelay, s.pauseMs);
  s.attemptCount = ini.ReadInteger(sec, key::IPRepeat, s.attemptCount);
  s.nextSerial = ini.ReadString(sec, key::NextSerial, s.nextSerial);
  return s;
}

bool StoreSetting(const SettingsLocation& where, const std::string& name, const std::string& value) {
  IniFile ini = where.Open();
  ini.WriteString(kSettingsSection, name, value);
  return ini.Save();
}

std::string NextSerialAfter(const std::string& caption) {
  // The widening to long long keeps the +1 from overflowing at the int maximum. For example, "41"
  // gives "42", and "abc" gives "1".
  return std::to_string(static_cast<long long>(IntOrDefault(caption, 0)) + 1);
}

}  // namespace vudero
