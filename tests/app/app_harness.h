// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs the real program objects in the test process: a program directory
// of its own with an optional "qvox.ini", the fast link timing, and a
// simulator on a free TCP port.

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/display/named_controls.h"
#include "app/form_cfg.h"
#include "app/form_connect.h"
#include "sim/simulator.h"
#include "workflow/data_module.h"

namespace vudero::testing {

class SimulatorOnTcp {
 public:
  // With a fault, every `faultEvery`-th reply is spoilt.
  explicit SimulatorOnTcp(sim::DeviceKind kind, sim::FaultKind fault = sim::FaultKind::None, int faultEvery = 1);
  int Port() const { return sim_->TcpPort(); }
  sim::Simulator& Sim() { return *sim_; }
  // Holds the device clock still, so that live values stay as they are.
  void StopClock();
  // The device memory [0, size) as it stands now.
  std::vector<std::uint8_t> Memory(std::size_t size);

 private:
  std::unique_ptr<sim::Simulator> sim_;
};

// While it lives, $VUDERO_ACCESS_FILE names an access file with the
// service code 314159 and 2718 as write PIN and default PIN.
class ScopedAccessFile {
 public:
  ScopedAccessFile();
  ~ScopedAccessFile();
  ScopedAccessFile(const ScopedAccessFile&) = delete;
  ScopedAccessFile& operator=(const ScopedAccessFile&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// "qvox.ini" text for a TCP link to 127.0.0.1:port at `address`.
std::string TcpSettings(int port, int address, const std::string& extra = "");

class AppHarness {
 public:
  // settingsText empty: no settings file at all.
  explicit AppHarness(const std::string& settingsText);
  ~AppHarness();

  VuderoApp& App() { return *app_; }
  TFormCfg& Window() { return app_->FormCfg(); }
  TFormConnect& Dialog() { return app_->FormConnect(); }
  DeviceImages& Images() { return app_->DT().images; }
  std::filesystem::path Dir() const { return dir_; }

  // A control of the window or of the connection dialog (ctl::connect).
  template <typename T = QWidget>
  T* Find(const ControlName& name) {
    return FindByText<T>(ui::ObjectName(name));
  }
  // Clicks a named button of the window or the connection dialog.
  void Click(const ControlName& name);
  // Waits until the window's caption is `caption`; false on timeout.
  bool WaitForCaption(const QString& caption, int timeoutMs = 15000);
  // Waits until the operation has ended and the read panels are back.
  bool WaitForIdle(int timeoutMs = 15000);
  // Whether a widget is shown within its window (parents included).
  bool Shown(const ControlName& name);

 private:
  template <typename T>
  T* FindByText(const QString& name) {
    T* widget = Window().findChild<T*>(name);
    if (!widget) widget = Dialog().findChild<T*>(name);
    return widget;
  }
  void ClickWidget(QWidget* button, const QString& name);
  bool IsShown(const QWidget* widget) const;

  std::filesystem::path dir_;
  std::unique_ptr<VuderoApp> app_;
};

}  // namespace vudero::testing
