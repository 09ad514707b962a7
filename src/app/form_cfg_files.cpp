// SPDX-License-Identifier: Apache-2.0
// Data files (menu "Файлы") and the text export on a click of MakeTxtOut.

#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QStringList>

#include "app/display/display_binder.h"
#include "app/display/window_display.h"
#include "app/file_dialog_filters.h"
#include "app/form_cfg.h"
#include "app/main_pages.h"
#include "app/pages/graph_page.h"
#include "reports/data_files.h"
#include "reports/txt_export.h"
#include "workflow/captions.h"
#include "workflow/data_module.h"

namespace vudero {

namespace {

// Runs `action` when the bare area of a panel is pressed.
class PanelClick : public QObject {
 public:
  // The window passed as parent owns the filter, so it is deleted with the window.
  PanelClick(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

 protected:
  // Every mouse press on the watched object runs the action; the base result is returned, so the
  // press is still delivered as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) action_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

}  // namespace

// Only the folder part is kept, and it is stored under key::WorkDir as well as in workDir_.
void TFormCfg::RememberWorkDir(const QString& fileName) {
  workDir_ = FolderOf(fileName.toStdString());
  StoreSetting(settings_, key::WorkDir, workDir_);
}

void TFormCfg::SaveClick() {
  // The offered patterns depend on whether the images are in indicator mode.
  QFileDialog dialog(this, QString::fromUtf8(kSaveDialogTitle), QString::fromStdString(workDir_),
                     QtFilter(kSaveDialogFilter, SavedFilePatterns(dt_->Images.IndicatorMode != 0)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(kSaveDefaultExtension);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveDataFileAs(dialog.selectedFiles().first());
}

void TFormCfg::SaveDataFileAs(const QString& name) {
  // The default extension is applied here too, so a name passed in directly, not only one from the
  // dialog, gets it before it is saved and remembered.
  const QString file = QString::fromStdString(WithDefaultExtension(name.toStdString(), kSaveDefaultExtension));
  // The folder is remembered before saving, so it is kept even when the save fails.
  RememberWorkDir(file);
  const SaveResult result = SaveDataFile(file.toStdString(), dt_->Images);
  // Success leaves the title as it was; only a failure changes it.
  if (!result.ok) setWindowTitle(QString::fromStdString(result.caption));
}

void TFormCfg::OpenClick() {
  const QString name =
      QFileDialog::getOpenFileName(this, QString::fromUtf8(kOpenDialogTitle), QString::fromStdString(workDir_),
                                   QtFilter(kOpenDialogFilter, SavedFilePatterns(false)));
  // An empty name means the dialog was cancelled.
  if (name.isEmpty()) return;
  OpenDataFile(name);
}

void TFormCfg::OpenDataFile(const QString& name) {
  // The folder is remembered even when the load was refused because the worker was busy.
  LoadDataFile(name);
  RememberWorkDir(name);
}

void TFormCfg::LoadDataFile(const QString& name) {
  // Opening fills the images a running read fills too.
  if (!WorkerIdle()) return;
  const LoadResult result = vudero::LoadDataFile(name.toStdString(), dt_->Images);
  // The display pass runs only when the file loaded, while the caption can be set in either case.
  if (result.loaded) ChSys();
  if (result.setCaption) setWindowTitle(QString::fromStdString(result.caption));
}

void TFormCfg::MakeTxtOutClick() {
  DisplayState& state = Display().State();
  // Written where the display pass writes it, and a failure said as there.
  std::string failure;
  // The files go where TxtOutPlace says, the same place the display pass uses; a failure is
  // reported through the pointer, not by the return value.
  const RunningTimeTexts times = vudero::WriteInterchangeFiles(state, dt_->Images.ConfigImage, TxtOutPlace(), &failure);
  ApplyRunningTimes(times, state.controls);
  // The running times go into the state first, then the binder puts the state on the widgets so
  // they show the new times.
  Display().Binder().Apply(state);
  if (!failure.empty())
    setWindowTitle(QString::fromStdString(WithNote(windowTitle().toStdString(), ExportNote(failure, ""))));
}

void TFormCfg::WireFileCommands() {
  // A press on the graph page's series panel writes the text export.
  pages_->graph()->seriesPanel()->installEventFilter(new PanelClick(this, [this] { MakeTxtOutClick(); }));
  WireCsvCommands();
}

}  // namespace vudero
