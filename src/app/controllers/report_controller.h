// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Экспорт в Excel...": the report parameters, then the spreadsheet report
// of the selected archive rows, saved as a new file and shown by the
// desktop's spreadsheet program.

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace vudero {

class AccessConfig;
class DataModule;
class DisplayController;
class MainPages;
class TFormReportParams;
class WindowCaption;
struct MainMenu;
struct SessionState;

class ReportController {
 public:
  struct Parts {
    QWidget& window;  // the dialog's parent
    MainPages& pages;
    MainMenu& menu;
  };
  ReportController(Parts parts, DataModule& dt, const AccessConfig& access, SessionState& session,
                   DisplayController& display, WindowCaption& caption);

  // The parameters dialog, then Build.
  void AskAndBuild();
  // The report of the page shown, with the parameters as they stand.
  void Build();
  TFormReportParams* Params() const { return params_; }
  // A saved report goes to the desktop's handler here (false: it could not
  // be shown); tests put their own. Reports are saved into `folder`, by
  // default the user's documents folder.
  void SetOpener(std::function<bool(const QString&)> open) { open_ = std::move(open); }
  void SetFolder(const QString& folder) { folder_ = folder; }

 private:
  Parts parts_;
  DataModule& dt_;
  const AccessConfig& access_;
  SessionState& session_;
  DisplayController& display_;
  WindowCaption& caption_;
  TFormReportParams* params_ = nullptr;  // child of the window
  std::function<bool(const QString&)> open_;
  QString folder_;
  QDateTime startupDate_;
};

}  // namespace vudero
