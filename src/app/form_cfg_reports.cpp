// SPDX-License-Identifier: Apache-2.0
// "Экспорт в Excel...": the report parameters, then the spreadsheet report
// of the selected archive rows, saved as a new file and shown by the
// desktop's spreadsheet program.

#include <QDesktopServices>
#include <QDir>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <chrono>

#include "app/display/window_display.h"
#include "app/form_cfg.h"
#include "app/form_report_params.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "app/pages/archive_page.h"
#include "reports/report_files.h"
#include "reports/spreadsheet_report.h"
#include "settings/data_location.h"
#include "version/program_version.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"
#include "workflow/report_choice.h"

namespace vudero {
namespace {

// The selected rows of a table view as table rows (row 0 holds the
// headers): the top and the bottom of the selection, else the current row,
// else the first data row.
ReportSelection SelectedRows(const QTableView* view) {
  ReportSelection rows{1, 1};
  const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
  if (!selection) return rows;
  const QModelIndexList selected = selection->selectedIndexes();
  if (selected.isEmpty()) {
    if (selection->currentIndex().isValid()) rows.first = rows.last = selection->currentIndex().row() + 1;
    return rows;
  }
  rows.first = rows.last = selected.front().row() + 1;
  for (const QModelIndex& index : selected) {
    rows.first = std::min(rows.first, index.row() + 1);
    rows.last = std::max(rows.last, index.row() + 1);
  }
  return rows;
}

ArchiveTime LocalDate(const QDateTime& when) {
  const QDate d = when.date();
  return MakeArchiveTime(d.year(), d.month(), d.day()).value_or(ArchiveTime{});
}

}  // namespace

void TFormCfg::WireReportCommands() {
  reportParams_ = new TFormReportParams(this);
  startupDate_ = QDateTime::currentDateTime();
  if (!openReport_)
    openReport_ = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  connect(menu_->excel1, &QAction::triggered, this, [this] { Excel1Click(); });
}

void TFormCfg::Excel1Click() {
  // The display pass below reads the images: not while the worker fills them.
  if (!WorkerIdle()) return;
  // Without an archive page there are no rows to report: say so before the
  // dialog, so that nothing is asked or stored for a report that cannot be made.
  if (!ReportForPage(pages_->currentWidget()->objectName().toStdString())) {
    setWindowTitle(QString::fromStdString(ErrorCaption(kReportNeedsArchivePage, std::chrono::system_clock::now())));
    return;
  }
  reportParams_->Load(startup_.abonent, startup_.address, energyUnit_);
  if (reportParams_->exec() != QDialog::Accepted) return;
  startup_.abonent = reportParams_->Abonent();
  startup_.address = reportParams_->Address();
  energyUnit_ = reportParams_->EnergyUnit();
  menu_->EnergyItem(energyUnit_)->setChecked(true);
  StoreSetting(settings_, key::Abonent, startup_.abonent);
  StoreSetting(settings_, key::Address, startup_.address);
  StoreSetting(settings_, key::GKal, std::to_string(energyUnit_));
  ChSys();
  ExcelPrintClick();
}

void TFormCfg::ExcelPrintClick() {
  const std::optional<ReportKind> kind = ReportForPage(pages_->currentWidget()->objectName().toStdString());

  const DisplayState& state = Display().State();
  const auto& image = dt_->Images.ConfigImage;
  ReportRequest request;
  request.kind = kind;
  request.selection = SelectedRows(Display().ArchiveView(kind == ReportKind::Daily ? 1 : 0));
  request.parameters = {startup_.abonent, startup_.address, energyUnit_, std::string("VUDEro ") + kProgramVersion,
                        LocalDate(startupDate_)};
  request.templateDir = DataDirectory(programDir_) + kTemplateFolder + "/";
  if (const auto& hash = access_->ReportPassword())
    request.password = workbook::PasswordHash{hash->hashValue, hash->saltValue, hash->spinCount};
  if (kind) {
    // A new file in the user's documents folder, never over an earlier one.
    QString folder = reportFolder_;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    request.outputPath = UnusedPath(folder.toStdString(), ReportFileName(state, image, *kind, request.selection));
  }

  const ReportOutcome outcome = BuildSpreadsheetReport(state, image, request);
  std::string failure = outcome.failures.empty() ? std::string() : outcome.failures.back();
  if (outcome.saved && !openReport_(QString::fromStdString(request.outputPath))) failure = kReportCannotStart;
  const auto now = std::chrono::system_clock::now();
  if (failure.empty())
    setWindowTitle(QString::fromStdString("Отчет: " + request.outputPath));
  else if (outcome.saved)
    setWindowTitle(QString::fromStdString(WithNote(ErrorCaption(failure, now), request.outputPath)));
  else
    setWindowTitle(QString::fromStdString(ErrorCaption(failure, now)));
}

}  // namespace vudero
