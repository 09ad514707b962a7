// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the main window's controllers share: the settings read at start and
// the few choices that decide how device data is shown.

#include <string>

#include "settings/settings_file.h"

namespace vudero {

struct SessionState {
  std::string programDir;  // with a trailing "/"
  SettingsLocation settings;
  StartupSettings startup;
  int energyUnit = 1;      // settings key GKal
  int extraDecimals = 0;   // shown beyond the device's own: 3 while a verification runs
  bool cycleMode = false;  // the current values are read again and again until Stop
  std::string workDir;     // folder of the last saved or opened file, for this run only
};

}  // namespace vudero
