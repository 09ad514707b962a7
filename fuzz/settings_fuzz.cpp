// SPDX-License-Identifier: Apache-2.0
// The settings file "qvox.ini" and the access file as any text: parsed,
// read into the connection settings, stored back, and the stored text
// read again to the same text.
// The access file's hashes are only parsed here (deriving them is slow on
// purpose), so the connection settings are loaded without an access file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/access.h"
#include "settings/connection_settings.h"
#include "settings/ini_file.h"
#include "settings/settings_file.h"

using namespace vudero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const AccessConfig access = AccessConfig::FromText(text);
  (void)access.DefaultPin();
  (void)SaltOf(text);

  IniFile ini;
  ini.Parse(text);
  (void)ReadStartupSettings(ini);
  ConnectionSettings settings;
  LoadConnection(settings, ini, AccessConfig{});
  StoreConnection(settings, ini);
  (void)ini.ReadInteger("Setting", "NetAddr", 1);

  const std::string written = ini.Text();
  IniFile again;
  again.Parse(written);
  if (again.Text() != written) std::abort();
  return 0;
}
