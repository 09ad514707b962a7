// SPDX-License-Identifier: Apache-2.0
// Printing from the main window: the parameters form in a print preview
// and the trend chart of the graph page.

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include <chrono>

#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/graph_page.h"
#include "printing/params_form.h"
#include "printing/params_form_painter.h"
#include "workflow/captions.h"

namespace vudero {

void TFormCfg::WirePrintCommands() {
  connect(menu_->prnTek, &QAction::triggered, this, &TFormCfg::PrnTekClick);
  connect(pages_->graph()->printButton(), &QPushButton::clicked, this, &TFormCfg::Button2Click);
}

void TFormCfg::PrnTekClick() {
  // The form shows what the last display pass computed, not the widgets.
  const ParamsForm form = ComposeParamsForm(Display().State());
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8(kParamsFormDocName));
  SetUpParamsFormPage(printer);
  QPrintPreviewDialog preview(&printer, this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&form](QPrinter* target) { PaintParamsFormPage(*target, form); });
  // The whole page in view on the smallest screen the window fits.
  const QRect screen = this->screen()->availableGeometry();
  preview.resize(std::min(screen.width(), 900), screen.height() * 9 / 10);
  if (showPreview_) {
    showPreview_(preview);
  } else {
    preview.exec();
  }
}

void TFormCfg::Button2Click() {
  QPrinter printer(QPrinter::HighResolution);
  const PrinterQuestion ask = askPrinter_ ? askPrinter_ : PrintDialogQuestion(this);
  const ChartPrintOutcome outcome = PrintTrendChart(*pages_->graph()->chart(), printer, ask);
  if (!outcome.failure.empty())
    setWindowTitle(QString::fromStdString(ErrorCaption(outcome.failure, std::chrono::system_clock::now())));
}

}  // namespace vudero
