// SPDX-License-Identifier: Apache-2.0
#include "cli/print_command.h"

#include <QGuiApplication>

#include "cli/data_file_pass.h"
#include "printing/params_form.h"
#include "printing/params_form_painter.h"

namespace vudero {

std::string RunPrint(const PrintOptions& options) {
  DisplayedImages shown;
  if (std::string failure = DisplayDataFile(options.file, options.system, 1, shown); !failure.empty()) return failure;

  // No display is needed: the offscreen platform gives the fonts.
  static char program[] = "vudero-cli";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  // QGuiApplication keeps argc and argv for its whole life, so they are static. The array ends
  // with a null entry after its three items.
  static char* argv[] = {program, platformOption, platform, nullptr};
  // Counts the three options, without the closing null.
  int argc = 3;
  // The application must exist while the PDF is painted. It is built only after the file has been
  // displayed and lives until the write returns.
  QGuiApplication app(argc, argv);
  return WriteParamsFormPdf(options.pdf, ComposeParamsForm(shown.state));
}

}  // namespace vudero
