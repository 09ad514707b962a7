// SPDX-License-Identifier: Apache-2.0
#pragma once
// Printing the trend chart (Button2 "Печать" of the graph page): the print
// dialog, then the chart on one page inside the border of ChartRect, with
// the busy cursor shown until the job ends.

#include <functional>
#include <string>

class QPrinter;
class QWidget;

namespace vudero {

class TrendChart;

// Lets the user choose and set up the printer; false when cancelled.
using PrinterQuestion = std::function<bool(QPrinter&)>;

// The standard print dialog over `parent`.
PrinterQuestion PrintDialogQuestion(QWidget* parent);

struct ChartPrintOutcome {
  bool printed = false;
  std::string failure;  // why the job was aborted; empty when printed or cancelled
};

ChartPrintOutcome PrintTrendChart(TrendChart& chart, QPrinter& printer, const PrinterQuestion& ask);

}  // namespace vudero
