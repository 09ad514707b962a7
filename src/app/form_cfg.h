// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window TFormCfg: menus, read panels and page control. It makes
// the controllers of its use cases (app/controllers) and wires its
// controls to its handlers, which hand each command to its controller.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "app/chart_print.h"
#include "app/controllers/service_controller.h"
#include "app/controllers/session_state.h"
#include "app/controllers/window_caption.h"
#include "reports/csv_export.h"
#include "settings/access.h"
#include "settings/window_placement.h"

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
class DisplayController;
class FileController;
class HelpController;
class OperationController;
class PrintController;
class ReportController;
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
  void SetProgramDir(std::string dir) { session_.programDir = std::move(dir); }
  void SetStartupPauseMs(int ms) { startupPauseMs_ = ms; }
  // True from the window's first showing until the start-up pause has run
  // out and the display has been filled.
  bool FirstDisplayPending() const;
  // The program file whose date the About window shows as the build date;
  // by default the running executable.
  void SetProgramFile(std::string path);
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
  using Dialogs = ServiceDialogs;
  void SetDialogs(Dialogs dialogs);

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
  HelpWindow* Help() const;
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
  const std::string& WorkDir() const { return session_.workDir; }

  // Printing: the parameters form's preview ("Печать текущих значений")
  // and the trend chart (Button2 of the graph page).
  void PrnTekClick();
  void Button2Click();
  // What shows the preview (by default it runs modal) and what asks for
  // the chart's printer (by default the print dialog); tests replace them.
  void SetPreviewShower(std::function<void(QPrintPreviewDialog&)> show);
  void SetPrinterQuestion(PrinterQuestion ask);
  // "Экспорт в Excel...": the parameters dialog, then the report.
  void Excel1Click();
  void ExcelPrintClick();
  TFormReportParams* ReportParams() const;
  // A saved report goes to the desktop's handler here (false: it could not
  // be shown); tests put their own. Reports are saved into `folder`, by
  // default the user's documents folder.
  void SetReportOpener(std::function<bool(const QString&)> open);
  void SetReportFolder(const QString& folder);

  bool CycleMode() const { return session_.cycleMode; }
  int ExtraDecimals() const { return session_.extraDecimals; }
  int EnergyUnit() const { return session_.energyUnit; }
  const StartupSettings& Startup() const { return session_.startup; }
  const SettingsLocation& Settings() const { return session_.settings; }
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
  void MakeControllers(const AccessConfig& access);
  void WireCommands();
  void WireServiceCommands();
  void WireFileCommands();
  void FormShow();
  void FormClose();
  // The window's page, size and place between runs.
  void RememberPlacement();
  void SetWriteCommandsVisible(bool visible);
  void SetAutoSearchVisible(bool visible);
  // The system chosen in the title panel.
  void RadioButtonS0Click(int system);

  MainMenu* menu_ = nullptr;
  TitlePanel* title_ = nullptr;
  ReadPanels* panels_ = nullptr;
  MainPages* pages_ = nullptr;
  QTimer* timer1_ = nullptr;
  std::unique_ptr<MainMenu> menuOwner_;
  std::unique_ptr<UiStatusSink> statusSink_;
  TrafficMonitor* monitor_ = nullptr;  // child window, made on first use

  DataModule* dt_ = nullptr;
  TFormConnect* connect_ = nullptr;
  TSelectReadMode* selectReadMode_ = nullptr;
  const AccessConfig* access_ = nullptr;

  SessionState session_;
  WindowCaption caption_{*this};
  // The use cases, made by Attach.
  std::unique_ptr<DisplayController> display_;
  std::unique_ptr<OperationController> operations_;
  std::unique_ptr<ServiceController> services_;
  std::unique_ptr<FileController> files_;
  std::unique_ptr<ReportController> reports_;
  std::unique_ptr<PrintController> printing_;
  std::unique_ptr<HelpController> help_;

  std::function<void(const QString&)> openDataFile_;
  int startupPauseMs_ = 2000;
  bool shownOnce_ = false;
  bool placedOnce_ = false;
  WindowPlacement placement_;  // as read at start
};

}  // namespace vudero
