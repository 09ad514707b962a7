// SPDX-License-Identifier: Apache-2.0
#pragma once
// Secrets typed into "qvox.ini" by hand or kept there by an older version
// (`PinCode`, `AssWord` in the clear) are replaced by their remembered
// forms as soon as the program reads the file, so they never stay on disk.

#include "settings/access.h"
#include "settings/settings_file.h"

namespace vudero {

// Rewrites the file when it holds a secret in the clear; a secret that
// cannot be remembered (no access file, malformed, too long) is dropped.
// Returns false only when a needed rewrite could not be saved.
bool ProtectStoredSecrets(const SettingsLocation& where, const AccessConfig& access);

}  // namespace vudero
