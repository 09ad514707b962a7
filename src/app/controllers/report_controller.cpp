// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/report_controller.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <chrono>

#include "app/controllers/display_controller.h"
#include "app/controllers/session_state.h"
#include "app/controllers/window_caption.h"
#include "app/display/window_display.h"
#include "app/form_report_params.h"
#include "app/main_menu.h"
#include "app/main_pages.h"
#include "reports/report_files.h"
#include "reports/spreadsheet_report.h"
#include "settings/access.h"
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
  ReportSelection rows;
  const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
  // Without a view or a selection model, the default ReportSelection is returned unchanged.
  if (!selection) return rows;
  const QModelIndexList selected = selection->selectedIndexes();
  if (selected.isEmpty()) {
    // View rows are shifted by one because table row 0 holds the headers: current view row 4 gives
    // first and last both 5.
    if (selection->currentIndex().isValid()) rows.first = rows.last = selection->currentIndex().row() + 1;
    return rows;
  }
  // The range starts at the first cell and widens with each cell; cells in view rows 2 and 7 give
  // first 3 and last 8. Several cells in one row do no harm.
  rows.first = rows.last = selected.front().row() + 1;
  for (const QModelIndex& index : selected) {
    rows.first = std::min(rows.first, index.row() + 1);
    rows.last = std::max(rows.last, index.row() + 1);
  }
  return rows;
}

ArchiveTime LocalDate(const QDateTime& when) {
  const QDate d = when.date();
  // A date MakeArchiveTime rejects falls back to a default ArchiveTime.
  return MakeArchiveTime(d.year(), d.month(), d.day()).value_or(ArchiveTime{});
}

}  // namespace

// The parameters dialog is a child of the window, reports open with the desktop's default handler,
// and the start-up date is taken when the controller is built.
ReportController::ReportController(Parts parts, DataModule& dt, const AccessConfig& access, SessionState& session,
                                   DisplayController& display, WindowCaption& caption)
    : parts_(parts),
      dt_(dt),
      access_(access),
      session_(session),
      display_(display),
      caption_(caption),
      params_(new TFormReportParams(&parts_.window)),
      open_([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }),
      startupDate_(QDateTime::currentDateTime()) {}

void ReportController::AskAndBuild() {
  // The display pass below reads the images: not while the worker fills them.
  if (!dt_.worker.Suspended()) return;
  // Without an archive page there are no rows to report: say so before the
  // dialog, so that nothing is asked or stored for a report that cannot be made.
  if (!ReportForPage(parts_.pages.currentWidget()->objectName().toStdString())) {
    caption_.ShowError(kReportNeedsArchivePage);
    return;
  }
  StartupSettings& startup = session_.startup;
  // The dialog starts from the abonent, address and energy unit kept in the session.
  params_->Load(startup.abonent, startup.address, session_.energyUnit);
  // Cancelling leaves the session and the stored settings untouched.
  if (params_->exec() != QDialog::Accepted) return;
  startup.abonent = params_->Abonent();
  startup.address = params_->Address();
  session_.energyUnit = params_->EnergyUnit();
  // The menu's energy item is checked to match the unit just chosen.
  parts_.menu.EnergyItem(session_.energyUnit)->setChecked(true);
  StoreSetting(session_.settings, key::Abonent, startup.abonent);
  StoreSetting(session_.settings, key::Address, startup.address);
  // The energy unit is stored as its number in text.
  StoreSetting(session_.settings, key::GKal, std::to_string(session_.energyUnit));
  // The pass runs before Build so that the state it reads already uses the new energy unit.
  display_.Refresh();
  Build();
}

void ReportController::Build() {
  // Build can also be called directly; on a page with no report the kind is empty and no output
  // path is set.
  const std::optional<ReportKind> kind = ReportForPage(parts_.pages.currentWidget()->objectName().toStdString());

  WindowDisplay& display = display_.Display();
  const DisplayState& state = display.State();
  const auto& image = dt_.images.configImage;
  ReportRequest request;
  request.kind = kind;
  // A daily report takes its rows from archive view 1; every other kind from view 0.
  request.selection = SelectedRows(display.ArchiveView(kind == ReportKind::Daily ? 1 : 0));
  request.parameters.abonent = session_.startup.abonent;
  request.parameters.address = session_.startup.address;
  request.parameters.energyUnit = session_.energyUnit;
  request.parameters.programVersion = std::string("VUDEro ") + kProgramVersion;
  request.parameters.startupDate = LocalDate(startupDate_);
  request.templateDir = DataDirectory(session_.programDir) + kTemplateFolder + "/";
  // The workbook password hash is set only when the access settings hold one.
  if (const auto& hash = access_.ReportPassword())
    request.password = workbook::PasswordHash{hash->hashValue, hash->saltValue, hash->spinCount};
  if (kind) {
    // A new file in the user's documents folder, never over an earlier one.
    QString folder = folder_;
    // folder_ empty means the user's documents folder.
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder is created if missing before a path is chosen in it.
    QDir().mkpath(folder);
    request.outputPath = UnusedPath(folder.toStdString(), ReportFileName(state, image, *kind, request.selection));
  }

  const ReportOutcome outcome = BuildSpreadsheetReport(state, image, request);
  // Of several failures, only the last one is shown.
  std::string failure = outcome.failures.empty() ? std::string() : outcome.failures.back();
  // A saved report that the desktop cannot open is reported as a failure too.
  if (outcome.saved && !open_(QString::fromStdString(request.outputPath))) failure = kReportCannotStart;
  // Success shows the path; a saved report with a failure shows the error with the path as a note;
  // an unsaved one shows only the error.
  if (failure.empty())
    caption_.Show("Отчет: " + request.outputPath);
  else if (outcome.saved)
    caption_.Show(WithNote(ErrorCaption(failure, std::chrono::system_clock::now()), request.outputPath));
  else
    caption_.ShowError(failure);
}

}  // namespace vudero
