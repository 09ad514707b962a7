// SPDX-License-Identifier: Apache-2.0
#pragma once
// Operation control: starting a command on the worker as the connection
// dialog says, Stop, and the completion that Timer1 carries out once the
// worker has suspended.

#include <QString>

#include <vector>

#include "link/exchange_codes.h"
#include "link/link_target.h"
#include "workflow/completion.h"

class QTimer;

namespace vudero {

class DataModule;
class DisplayController;
class ReadPanels;
class TFormConnect;
class TSelectReadMode;
class WindowCaption;
struct DeviceField;
struct SessionState;

// The completion steps that belong to the writes.
class WriteCompletion {
 public:
  virtual ~WriteCompletion() = default;
  // The verification time shows the image again after its run started.
  virtual void ShowVerificationTime() = 0;
  // The serial number written: the next one is one more.
  virtual void BumpNextSerial() = 0;
};

class OperationController {
 public:
  struct Parts {
    ReadPanels& panels;
    QTimer& timer1;  // polls the worker while an operation runs
  };
  OperationController(Parts parts, DataModule& dt, TFormConnect& connect, TSelectReadMode& selectReadMode,
                      SessionState& session, DisplayController& display, WindowCaption& caption);
  void SetWriteCompletion(WriteCompletion& writes) { writes_ = &writes; }

  // `bySender` is false when the command comes from a completion, not the user.
  void ReadCurrent(bool bySender);
  void ReadCurrentInCycle();
  void ReadIndicator();
  void ReadIndicatorInCycle();
  void ReadArchive();
  void ReadIndicatorArchive();
  void SearchAddress(bool bySender);
  void Stop();
  // Cancels what runs and ends a cycle; the completion then comes as usual.
  void CancelRunning();
  void ReturnToIdle();
  // Timer1: progress, and the completion once the worker has suspended.
  void Poll();

  bool WorkerIdle() const;
  // A start needs every entry of the connection dialog accepted; otherwise
  // the dialog shows the refused one and nothing starts.
  bool ConnectionEntriesAccepted();
  // Hands the command to the worker. Returns false when the worker was
  // busy (the start then only cancels).
  bool StartCommand(WorkerCommand command, const LinkTarget& target);
  // A configuration write that sends `commandBytes` as the command's own.
  void StartConfigWrite(const LinkTarget& target, bool writeAll, const std::vector<DeviceField>& commandBytes);
  // The read panels give way to the progress until the completion.
  void ShowBusy(const QString& caption);

 private:
  // The read commands: the start pattern with the caption "Чтение (...)".
  void StartRead(WorkerCommand command);
  void RunCompletionStep(Step step);

  Parts parts_;
  DataModule& dt_;
  TFormConnect& connect_;
  TSelectReadMode& selectReadMode_;
  SessionState& session_;
  DisplayController& display_;
  WindowCaption& caption_;
  WriteCompletion* writes_ = nullptr;
  bool cycleStopped_ = false;  // Stop ended a cycle; the completion says so
  WorkerCommand startedCommand_ = WorkerCommand::None;
};

}  // namespace vudero
