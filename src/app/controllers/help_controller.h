// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Справка" and "Версия": the user help that fits the device read last,
// in the program's help window, and the About window.

#include <string>

class QWidget;

namespace vudero {

class DataModule;
class DisplayController;
class HelpWindow;
class TAboutBox;

class HelpController {
 public:
  HelpController(QWidget& window, const std::string& programDir, DataModule& dt, DisplayController& display);

  void ShowHelp();
  HelpWindow* Help() const { return helpWindow_; }
  void ShowAbout();
  // Made when first shown.
  TAboutBox& AboutBox();
  // The program file whose date the About window shows as the build date;
  // by default the running executable.
  void SetProgramFile(std::string path) { programFile_ = std::move(path); }

 private:
  QWidget& window_;  // parent of the help and About windows
  const std::string& programDir_;
  DataModule& dt_;
  DisplayController& display_;
  std::string programFile_;
  TAboutBox* aboutBox_ = nullptr;     // child of the window
  HelpWindow* helpWindow_ = nullptr;  // child window, made on first use
};

}  // namespace vudero
