// SPDX-License-Identifier: Apache-2.0
#pragma once
// Printing from the main window: the parameters form in a print preview
// and the trend chart of the graph page.

#include <functional>

#include "app/chart_print.h"

class QPrintPreviewDialog;
class QWidget;

namespace vudero {

class DisplayController;
class TrendChart;
class WindowCaption;

class PrintController {
 public:
  PrintController(QWidget& window, TrendChart& chart, DisplayController& display, WindowCaption& caption);

  void PreviewParamsForm();
  void PrintChart();
  // What shows the preview (by default it runs modal) and what asks for
  // the chart's printer (by default the print dialog); tests replace them.
  void SetPreviewShower(std::function<void(QPrintPreviewDialog&)> show) { showPreview_ = std::move(show); }
  void SetPrinterQuestion(PrinterQuestion ask) { askPrinter_ = std::move(ask); }

 private:
  QWidget& window_;  // the dialogs' parent
  TrendChart& chart_;
  DisplayController& display_;
  WindowCaption& caption_;
  std::function<void(QPrintPreviewDialog&)> showPreview_;
  PrinterQuestion askPrinter_;
};

}  // namespace vudero
