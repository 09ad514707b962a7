// SPDX-License-Identifier: Apache-2.0
#include "app/controllers/file_controller.h"

#include <QFileDialog>
#include <QStringList>

#include <array>

#include "app/controllers/display_controller.h"
#include "app/controllers/session_state.h"
#include "app/controllers/window_caption.h"
#include "app/display/display_binder.h"
#include "app/display/window_display.h"
#include "app/file_dialog_filters.h"
#include "reports/data_files.h"
#include "reports/txt_export.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"

namespace vudero {

namespace {

// File names offered for the CSV of each table, in ArchiveTableKind order.
constexpr std::array<const char*, 4> kSuggestedCsvNames{"hourly.csv", "daily.csv", "monthly.csv", "events.csv"};

}  // namespace

// Keeps only references, so the window, data module, session, display controller and caption must
// outlive this controller.
FileController::FileController(QWidget& window, DataModule& dt, SessionState& session, DisplayController& display,
                               WindowCaption& caption)
    : window_(window), dt_(dt), session_(session), display_(display), caption_(caption) {}

// The folder goes both into the session, where the next open and save dialogs start, and into the
// stored settings.
void FileController::RememberWorkDir(const QString& fileName) {
  session_.workDir = FolderOf(fileName.toStdString());
  StoreSetting(session_.settings, key::WorkDir, session_.workDir);
}

void FileController::Save() {
  // The offered patterns depend on whether the images are in indicator mode (indicatorMode
  // nonzero); the open dialog always asks for the non-indicator patterns.
  QFileDialog dialog(&window_, QString::fromUtf8(kSaveDialogTitle), QString::fromStdString(session_.workDir),
                     QtFilter(kSaveDialogFilter, SavedFilePatterns(dt_.images.indicatorMode != 0)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(kSaveDefaultExtension);
  // Cancelling, or accepting with no file selected, writes nothing and leaves the work folder as
  // it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveAs(dialog.selectedFiles().first());
}

void FileController::SaveAs(const QString& name) {
  // Adds the default extension here too, so a name passed straight to SaveAs gets what the
  // dialog's default suffix would have added.
  const QString file = QString::fromStdString(WithDefaultExtension(name.toStdString(), kSaveDefaultExtension));
  // The folder is remembered before the write, so a failed save still moves the next dialog there.
  RememberWorkDir(file);
  const SaveResult result = SaveDataFile(file.toStdString(), dt_.images);
  // Only a failure changes the caption; a successful save leaves it as it was.
  if (!result.ok) caption_.Show(result.caption);
}

void FileController::ChooseAndOpen() {
  const QString name = QFileDialog::getOpenFileName(&window_, QString::fromUtf8(kOpenDialogTitle),
                                                    QString::fromStdString(session_.workDir),
                                                    QtFilter(kOpenDialogFilter, SavedFilePatterns(false)));
  // An empty name means the dialog was cancelled.
  if (name.isEmpty()) return;
  Open(name);
}

void FileController::Open(const QString& name) {
  Load(name);
  // Runs even when Load returned early because a read was running or the file did not load, so the
  // folder is remembered either way.
  RememberWorkDir(name);
}

void FileController::Load(const QString& name) {
  // Opening fills the images a running read fills too.
  if (!dt_.worker.Suspended()) return;
  // Refreshing and showing a caption are separate flags, so a load may refresh and also show a
  // caption, or show a caption without loading.
  const LoadResult result = LoadDataFile(name.toStdString(), dt_.images);
  if (result.loaded) display_.Refresh();
  if (result.setCaption) caption_.Show(result.caption);
}

void FileController::WriteTxtOut() {
  // Display() builds the display on first use, so the export works even before any display pass.
  WindowDisplay& display = display_.Display();
  DisplayState& state = display.State();
  // Written where the display pass writes it, and a failure said as there.
  std::string failure;
  const RunningTimeTexts times = WriteInterchangeFiles(state, dt_.images.configImage, display_.TxtOutPlace(), &failure);
  // The running times are written into the state, and the binder then pushes that state to the
  // widgets so they show the new times at once.
  ApplyRunningTimes(times, state.controls);
  display.Binder().Apply(state);
  // The note here never names the output folder, unlike the note from the display pass.
  if (!failure.empty()) caption_.AddNote(ExportNote(failure, ""));
}

void FileController::ExportCsv(ArchiveTableKind kind) {
  // The kind is used as an index into the four names, so its values must run from 0 to 3 in the
  // names' order.
  const std::string suggested = kSuggestedCsvNames[static_cast<std::size_t>(kind)];
  QFileDialog dialog(&window_, QString::fromUtf8("Экспорт в CSV"),
                     QString::fromStdString(session_.workDir.empty() ? suggested : session_.workDir + "/" + suggested),
                     QString::fromUtf8("Таблица CSV (*.csv)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("csv");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveArchiveCsv(kind, dialog.selectedFiles().first());
}

void FileController::SaveArchiveCsv(ArchiveTableKind kind, const QString& name) {
  // The table comes from the display state, so it holds what the last display pass computed.
  const std::string why = WriteArchiveTableCsv(display_.Display().State(), kind, name.toStdString());
  // A non-empty reason means the write failed; the work folder is then left unchanged.
  if (!why.empty()) {
    caption_.ShowError("Не удалось записать " + name.toStdString() + " (" + why + ")");
    return;
  }
  // Unlike SaveAs, only a successful export moves the work folder.
  RememberWorkDir(name);
  caption_.Show(QString::fromUtf8("Таблица записана в ") + name);
}

}  // namespace vudero
