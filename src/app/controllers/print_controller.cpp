// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/print_controller.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "app/controllers/display_controller.h"
#include "app/controllers/window_caption.h"
#include "app/display/window_display.h"
#include "printing/params_form.h"
#include "printing/params_form_painter.h"

namespace vudero {

// Keeps only references; the preview and printer hooks stay empty until set.
PrintController::PrintController(QWidget& window, TrendChart& chart, DisplayController& display, WindowCaption& caption)
    : window_(window), chart_(chart), display_(display), caption_(caption) {}

void PrintController::PreviewParamsForm() {
  // The form shows what the last display pass computed, not the widgets.
  const ParamsForm form = ComposeParamsForm(display_.Display().State());
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8(kParamsFormDocName));
  SetUpParamsFormPage(printer);
  QPrintPreviewDialog preview(&printer, &window_);
  // The page is painted from the composed form each time the preview asks for it.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window_,
                   [&form](QPrinter* target) { PaintParamsFormPage(*target, form); });
  // The whole page in view on the smallest screen the window fits.
  const QRect screen = window_.screen()->availableGeometry();
  // For example, an available screen of 1280 by 800 gives a 900 by 720 preview, and one of 800 by
  // 600 gives 800 by 540.
  preview.resize(std::min(screen.width(), 900), screen.height() * 9 / 10);
  // A shower set by SetPreviewShower replaces the modal exec.
  if (showPreview_) {
    showPreview_(preview);
  } else {
    preview.exec();
  }
}

void PrintController::PrintChart() {
  QPrinter printer(QPrinter::HighResolution);
  // Without a question set by SetPrinterQuestion, the print dialog asks for the printer.
  const PrinterQuestion ask = askPrinter_ ? askPrinter_ : PrintDialogQuestion(&window_);
  const ChartPrintOutcome outcome = PrintTrendChart(chart_, printer, ask);
  // Only a failure changes the caption.
  if (!outcome.failure.empty()) caption_.ShowError(outcome.failure);
}

}  // namespace vudero
