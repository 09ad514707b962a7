// SPDX-License-Identifier: Apache-2.0
#pragma once
// Configuration writes and service commands: each entry asks, puts its
// bytes into ConfigImage and starts as the plan of its entry says
// (workflow/service_plan.h); the completion is the one of every operation.

#include <QString>

#include <functional>
#include <vector>

#include "app/controllers/operation_controller.h"
#include "workflow/service_plan.h"

class QWidget;

namespace vudero {

class DataModule;
class DisplayController;
class MainPages;
class TFormConnect;
struct DeviceField;
struct MainMenu;
struct SessionState;

// The message boxes of these commands, parented to the window; tests
// answer them. `confirm` returns true for OK.
struct ServiceDialogs {
  std::function<bool(const QString& title, const QString& question)> confirm;
  std::function<void(const QString& message)> tell;
};

class ServiceController : public WriteCompletion {
 public:
  struct Parts {
    QWidget& window;  // the dialogs' parent; holds the service controls
    MainPages& pages;
    MainMenu& menu;
  };
  ServiceController(Parts parts, DataModule& dt, TFormConnect& connect, SessionState& session,
                    DisplayController& display, OperationController& operations);

  void SetDialogs(ServiceDialogs dialogs) { dialogs_ = std::move(dialogs); }
  void Run(ServiceEntry entry);
  // Encodes the controls (after the calibration step) into ConfigImage;
  // false, with the message shown, when a control holds no number.
  bool EncodeControls();
  // The verification group of the current values page, from the menu.
  void ToggleVerificationGroup();
  void HideVerificationGroup();
  // A number entered in `SerialN` becomes the next one to write.
  void TakeSerialEntry();

  void ShowVerificationTime() override;
  void BumpNextSerial() override;

 private:
  // A plan step that changes ConfigImage; false when the command stops.
  // The fields it put in as the command's own go into `commandBytes`.
  bool RunImageAction(const ServiceStep& step, std::vector<DeviceField>& commandBytes);

  Parts parts_;
  DataModule& dt_;
  TFormConnect& connect_;
  SessionState& session_;
  DisplayController& display_;
  OperationController& operations_;
  ServiceDialogs dialogs_;
};

}  // namespace vudero
