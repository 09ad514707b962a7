// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window TFormCfg: menus, read panels, page control and the
// operation control — starting a command on the worker, polling it with
// Timer1 and carrying out what the completion plan says.

#include <QDateTime>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/chart_print.h"
#include "link/link_target.h"
#include "model/kept_fields.h"
#include "reports/csv_export.h"
#include "reports/txt_export.h"
#include "settings/access.h"
#include "settings/connection_settings.h"
#include "settings/settings_file.h"
#include "settings/window_placement.h"
#include "workflow/completion.h"
#include "workflow/service_plan.h"

class QPrintPreviewDialog;
class QTimer;

namespace vudero {

// The item of an archive table's context menu.
inline constexpr char kCsvMenuItem[] = "Экспорт в CSV...";

class MainPages;
class TAboutBox;
class HelpWindow;
class ReadPanels;
class DataModule;
class TFormConnect;
class TFormReportParams;
class TSelectReadMode;
class TitlePanel;
class TrafficMonitor;
class UiStatusSink;
class WindowDisplay;
struct MainMenu;

class TFormCfg : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormCfg(QWidget* parent = nullptr);
  ~TFormCfg() override;

  // The long-lived objects made after the window, in start-up order.
  void Attach(DataModule& dt, TFormConnect& connect, TSelectReadMode& selectReadMode, const AccessConfig& access);
  void SetProgramDir(std::string dir) { programDir_ = std::move(dir); }
  void SetStartupPauseMs(int ms) { startupPauseMs_ = ms; }
  // True from the window's first showing until the start-up pause has run
  // out and the display has been filled.
  bool FirstDisplayPending() const;
  // The program file whose date the About window shows as the build date;
  // by default the running executable.
  void SetProgramFile(std::string path) { programFile_ = std::move(path); }
  // Dropped ".qvw" files go here; by default the window's own loader.
  void SetDataFileOpener(std::function<void(const QString&)> open) { openDataFile_ = std::move(open); }

  // Operation control; `bySender` is false when called by other code.
  void ReadTekClick(bool bySender);
  void ReadCycleClick();
  void ButtonTekIndClick();
  void ButtonTekClkIndClick();
  void ReadArchClick();
  void ButtonArchIndClick();
  void AvtoPoiskClick(bool bySender);
  void StopButtonClick();
  void ReturnToIdle();
  void Timer1Timer();

  // Configuration writes and service commands; each carries out the plan
  // of its entry (workflow/service_plan.h).
  void WriteCfgClick(ServiceEntry entry);  // SpeedButtonSave, WriteCfg, ReWriteCfg
  // Encodes the controls (after the calibration step) into ConfigImage;
  // false, with the message shown, when a control holds no number.
  bool WriteClick();
  void PoverkaClk(VerificationRun run);  // Set_poverka, Set_poverkaG
  void PoverkaOnClick();
  void ButtonPoverkaOffClick();
  void SetTimeClick();
  void Button3Click();  // "+1c"
  void Button4Click();  // "-1c"
  void ClrStatClick();
  void SerialNClick();
  void NextSerialClick();
  void ResetClick();

  // The message boxes of these commands, parented to the window; tests
  // answer them. `confirm` returns true for OK.
  struct Dialogs {
    std::function<bool(const QString& title, const QString& question)> confirm;
    std::function<void(const QString& message)> tell;
  };
  void SetDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

  // The display pass.
  void ChSys();
  void N2Click();
  // "Монитор обмена": made on first use, then shown and raised.
  void MonitorClick();
  TrafficMonitor* Monitor() const { return monitor_; }
  void N4Click();
  void SetEnergyUnit(int unit);
  void FilesDropped(const QStringList& names);

  // "Справка": the help that fits the device kind; "Версия": the About window.
  void HelpClick();
  HelpWindow* Help() const { return helpWindow_; }
  void AboutMnuClick();
  TAboutBox& AboutBox();

  // Data files and the text export.
  void SaveClick();
  void OpenClick();
  // What "Открыть..." does with the chosen name; also a file named on the
  // command line.
  void OpenDataFile(const QString& name);
  void SaveDataFileAs(const QString& name);
  void LoadDataFile(const QString& name);
  void MakeTxtOutClick();
  // One archive table as CSV: a save dialog, then SaveArchiveCsv.
  void ExportCsvClick(ArchiveTableKind kind);
  void SaveArchiveCsv(ArchiveTableKind kind, const QString& name);
  const std::string& WorkDir() const { return workDir_; }

  // Printing: the parameters form's preview ("Печать текущих значений")
  // and the trend chart (Button2 of the graph page).
  void PrnTekClick();
  void Button2Click();
  // What shows the preview (by default it runs modal) and what asks for
  // the chart's printer (by default the print dialog); tests replace them.
  void SetPreviewShower(std::function<void(QPrintPreviewDialog&)> show) { showPreview_ = std::move(show); }
  void SetPrinterQuestion(PrinterQuestion ask) { askPrinter_ = std::move(ask); }
  // "Экспорт в Excel...": the parameters dialog, then the report.
  void Excel1Click();
  void ExcelPrintClick();
  TFormReportParams* ReportParams() const { return reportParams_; }
  // A saved report goes to the desktop's handler here (false: it could not
  // be shown); tests put their own. Reports are saved into `folder`, by
  // default the user's documents folder.
  void SetReportOpener(std::function<bool(const QString&)> open) { openReport_ = std::move(open); }
  void SetReportFolder(const QString& folder) { reportFolder_ = folder; }

  bool CycleMode() const { return cycleMode_; }
  int ExtraDecimals() const { return extraDecimals_; }
  int EnergyUnit() const { return energyUnit_; }
  const StartupSettings& Startup() const { return startup_; }
  const SettingsLocation& Settings() const { return settings_; }
  MainPages* Pages() const { return pages_; }
  ReadPanels* Panels() const { return panels_; }
  TitlePanel* Title() const { return title_; }
  MainMenu& Menu() const { return *menu_; }

 protected:
  // The first showing places the window before it is made, so that the
  // window manager puts its frame where the stored placement says.
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildWindow();
  void WireCommands();
  void FormShow();
  void FirstDisplay();
  void FormClose();
  // The window's size, place and page between runs.
  void PlaceOnScreen(const WindowPlacement& placement);
  void RememberPlacement();
  // A start needs every entry of the connection dialog accepted; otherwise
  // the dialog shows the refused one and nothing starts.
  bool ConnectionEntriesAccepted();

  // Start pattern: hand the command to the worker as the dialog says.
  // Returns false when the worker was busy (the start then only cancels).
  bool StartCommand(WorkerCommand command, const LinkTarget& target);
  void ShowBusy(const QString& caption);
  // The read commands: the start pattern with the caption "Чтение (...)".
  void StartRead(WorkerCommand command);
  bool WorkerIdle() const;
  void RunCompletionStep(Step step);

  void ApplyDeviceKind(int netAddr);
  void SetWriteCommandsVisible(bool visible);
  void SetAutoSearchVisible(bool visible);
  void ResetCycleCollections();
  void RadioButtonS0Click(int system);
  void BumpNextSerial();
  void RunServicePlan(ServiceEntry entry);
  // A plan step that changes ConfigImage; false when the command stops.
  // The fields it put in as the command's own go into `commandBytes`.
  bool RunImageAction(const ServiceStep& step, std::vector<DeviceField>& commandBytes);
  void WireServiceCommands();
  WindowDisplay& Display();
  // Where "out.txt" and its log are written.
  TxtOutPaths TxtOutPlace() const;
  void RememberWorkDir(const QString& fileName);
  void WireFileCommands();
  void WirePrintCommands();
  void WireReportCommands();
  void WireCsvCommands();

  MainMenu* menu_ = nullptr;
  TitlePanel* title_ = nullptr;
  ReadPanels* panels_ = nullptr;
  MainPages* pages_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* startupPause_ = nullptr;  // single shot: the pause before the first display
  std::unique_ptr<MainMenu> menuOwner_;
  std::unique_ptr<UiStatusSink> statusSink_;
  WindowDisplay* display_ = nullptr;   // child of the window
  TrafficMonitor* monitor_ = nullptr;  // child window, made on first use

  DataModule* dt_ = nullptr;
  TFormConnect* connect_ = nullptr;
  TSelectReadMode* selectReadMode_ = nullptr;
  const AccessConfig* access_ = nullptr;

  std::string programDir_;
  std::string programFile_;
  TAboutBox* aboutBox_ = nullptr;     // child of the window, made when first shown
  HelpWindow* helpWindow_ = nullptr;  // child window, made on first use
  SettingsLocation settings_;
  std::string exportNote_;         // what the status line says about "out.txt"
  bool exportPlaceShown_ = false;  // its place outside the program folder told once
  StartupSettings startup_;
  std::function<void(const QString&)> openDataFile_;
  std::function<void(QPrintPreviewDialog&)> showPreview_;
  PrinterQuestion askPrinter_;
  TFormReportParams* reportParams_ = nullptr;  // child of the window
  std::function<bool(const QString&)> openReport_;
  QString reportFolder_;
  QDateTime startupDate_;
  std::string workDir_;  // folder of the last saved or opened file, for this run only
  int startupPauseMs_ = 2000;
  bool shownOnce_ = false;
  bool placedOnce_ = false;
  WindowPlacement placement_;  // as read at start

  Dialogs dialogs_;

  bool cycleMode_ = false;
  bool cycleStopped_ = false;  // Stop ended a cycle; the completion says so
  int extraDecimals_ = 0;
  int energyUnit_ = 1;
  WorkerCommand startedCommand_ = WorkerCommand::None;
};

}  // namespace vudero
