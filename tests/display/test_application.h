// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one QApplication of a widget test program, made on first use so
// that it exists before any widget.

#include <QApplication>

namespace vudero::testing {

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "vudero_widget_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace vudero::testing
