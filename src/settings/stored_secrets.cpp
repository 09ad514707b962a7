// SPDX-License-Identifier: Apache-2.0
#include "settings/stored_secrets.h"

namespace vudero {

bool ProtectStoredSecrets(const SettingsLocation& where, const AccessConfig& access) {
  // With no settings file there is nothing to protect, which counts as success.
  if (!where.Exists()) return true;
  IniFile ini = where.Open();
  bool changed = false;
  auto protect = [&](const char* name, auto remember) {
    if (!ini.HasKey(kSettingsSection, name)) return;
    const std::string value = ini.ReadString(kSettingsSection, name, "");
    // Empty values and values already in remembered form are skipped, so a second run changes
    // nothing and saves nothing.
    if (value.empty() || IsRememberedForm(value)) return;
    ini.WriteString(kSettingsSection, name, remember(value));
    changed = true;
  };
  protect(key::PinCode, [&](const std::string& v) { return access.RememberPin(v); });
  protect(key::AssWord, [&](const std::string& v) { return access.RememberServiceWord(v); });
  // The file is saved only when some value was replaced.
  return !changed || ini.Save();
}

}  // namespace vudero
