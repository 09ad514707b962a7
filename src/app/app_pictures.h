// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pictures built into the program (app_pictures.qrc): the program's
// icon for the About window and the device list. The resources live in a
// static library, so they are registered by hand before first use.

namespace vudero {

void EnsureAppPictures();

}  // namespace vudero
