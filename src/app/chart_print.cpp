// SPDX-License-Identifier: Apache-2.0
#include "app/chart_print.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/display/trend_chart.h"
#include "printing/chart_page.h"

namespace vudero {
namespace {

// The busy cursor from construction to destruction, also when printing fails.
class BusyCursor {
 public:
  // The override cursor is restored in the destructor, so every return after the print dialog puts
  // the cursor back. Copying is deleted so the cursor cannot be restored twice.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

constexpr const char* kPrinterFailed = "ошибка принтера при печати графика; задание отменено";

}  // namespace

PrinterQuestion PrintDialogQuestion(QWidget* parent) {
  return [parent](QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
}

ChartPrintOutcome PrintTrendChart(TrendChart& chart, QPrinter& printer, const PrinterQuestion& ask) {
  // A cancelled dialog returns the default outcome: not printed, with an empty failure. The busy
  // cursor is never shown in that case.
  if (!ask(printer)) return {};
  const BusyCursor busy;
  QPainter painter;
  if (!painter.begin(&printer)) return {false, "принтер не принял задание печати графика"};
  // The printable area in printer pixels; the painter starts at its corner.
  const PageRect r = ChartRect(printer.width(), printer.height());
  chart.RenderForPrint(painter, QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), printer.resolution());
  // On a printer error the job is aborted before the painter ends, so a half-drawn page is not
  // sent on.
  if (printer.printerState() == QPrinter::Error) {
    printer.abort();
    painter.end();
    return {false, kPrinterFailed};
  }
  if (!painter.end()) return {false, kPrinterFailed};
  return {true, {}};
}

}  // namespace vudero
