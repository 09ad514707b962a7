// SPDX-License-Identifier: Apache-2.0
#include "app/app_pictures.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be called outside any namespace.
static void InitAppPictures() { Q_INIT_RESOURCE(app_pictures); }

namespace vudero {

void EnsureAppPictures() {
  static const bool done = (InitAppPictures(), true);
  (void)done;
}

}  // namespace vudero
