// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's long-lived objects, made in start-up order and kept until
// the process ends: the main window, the data module with the worker, the
// connection dialog, the device list and the archive span dialog.

#include <memory>
#include <string>

#include "link/timing_profile.h"
#include "settings/access.h"

namespace vudero {

class DataModule;
class TFormCfg;
class TFormComPort;
class TFormConnect;
class TSelectReadMode;

struct AppOptions {
  std::string programDir;  // with a trailing "/"; empty: the executable's directory
  TimingProfile timing = TimingProfile::Default();
  // Empty: "test.txt" where the settings and "out.txt" are written.
  std::string tracePath;
  int startupPauseMs = 2000;
};

class VuderoApp {
 public:
  explicit VuderoApp(const AppOptions& options);
  ~VuderoApp();

  TFormCfg& FormCfg() { return *formCfg_; }
  DataModule& DT() { return *dt_; }
  TFormConnect& FormConnect() { return *formConnect_; }
  TFormComPort& FormComPort() { return *formComPort_; }
  TSelectReadMode& SelectReadMode() { return *selectReadMode_; }
  const AccessConfig& Access() const { return access_; }

  // At process exit the worker is left as it is, never freed: a read
  // that does not answer its cancel cannot hold the exit up.
  void AbandonWorker() { abandoned_ = true; }

 private:
  AccessConfig access_;
  std::unique_ptr<TFormCfg> formCfg_;
  std::unique_ptr<DataModule> dt_;
  std::unique_ptr<TFormConnect> formConnect_;
  std::unique_ptr<TFormComPort> formComPort_;
  std::unique_ptr<TSelectReadMode> selectReadMode_;
  bool abandoned_ = false;
};

}  // namespace vudero
