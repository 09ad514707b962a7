// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the main window shows of the device: the display pass over the
// images (with the "out.txt" export that ends it), the system choice, the
// device kind's panels and the pause before the first display.

#include <string>

#include "reports/txt_export.h"

class QTimer;
class QWidget;

namespace vudero {

class DataModule;
class MainPages;
class ReadPanels;
class TFormConnect;
class TitlePanel;
class WindowCaption;
class WindowDisplay;
struct SessionState;

class DisplayController {
 public:
  struct Parts {
    QWidget& window;  // parent of the display objects
    MainPages& pages;
    TitlePanel& title;
    ReadPanels& panels;
  };
  DisplayController(Parts parts, DataModule& dt, TFormConnect& connect, SessionState& session, WindowCaption& caption);

  // Made on first use.
  WindowDisplay& Display();
  // The display pass (ChSys); it ends the start-up pause.
  void Refresh();
  // The system chosen in the title (RadioButtonS0): a pass for it.
  void ChooseSystem(int system);
  // A cycle of reads starts its history afresh.
  void StartCycle();
  void ApplyDeviceKind(int netAddr);
  // What the last export said about "out.txt", once.
  std::string TakeExportNote();
  // Where "out.txt" and its log are written.
  TxtOutPaths TxtOutPlace() const;

  // The device may still be starting with the program: the first display
  // waits `ms` (none: at once), with the window on the screen and answering.
  void BeginStartupPause(int ms);
  bool StartupPauseRunning() const;
  // A read started during the pause ends it: the display comes first.
  void EndStartupPause();
  void CancelStartupPause();

 private:
  void FirstDisplay();

  Parts parts_;
  DataModule& dt_;
  TFormConnect& connect_;
  SessionState& session_;
  WindowCaption& caption_;
  WindowDisplay* display_ = nullptr;  // child of the window
  QTimer* startupPause_ = nullptr;    // single shot, child of the window
  std::string exportNote_;            // what the status line says about "out.txt"
  bool exportPlaceShown_ = false;     // its place outside the program folder told once
};

}  // namespace vudero
