// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the window does for a configuration write or a service command: the
// questions it asks, what it puts into ConfigImage, which worker command it
// starts over which link and the caption it shows. The window only carries
// the steps out, in order; a Cancel in any question ends the plan.

#include <optional>
#include <string>
#include <vector>

#include "link/exchange_codes.h"
#include "link/link_target.h"
#include "model/config_block.h"
#include "ops/service_commands.h"
#include "settings/connection_settings.h"

namespace vudero {

// The entries that change the device.
enum class ServiceEntry {
  ReadPanelWrite,    // `SpeedButtonSave` "Записать конфигурацию" on the read panel
  MenuWrite,         // `WriteCfg`, menu "Записать конфигурацию"
  MenuRewriteAll,    // `ReWriteCfg`, menu "Перезаписать конфигурацию": every window
  HeatVerification,  // `Set_poverka` "Поверка Q"
  FlowVerification,  // `Set_poverkaG` "Поверка G"
  SetTime,           // "Уст. времени"
  ClockForward,      // `Button3` "+1c"
  ClockBack,         // `Button4` "-1c"
  ClearArchives,     // `ClrStat` "Стирание архивов"
  NextSerial,        // the new serial number
  Reset,             // "Перезагрузка"
};

enum class ServiceAction {
  CancelRunning,        // the worker is busy: the entry only cancels it
  Ask,                  // OK/Cancel box titled "Подтвердите операцию"
  Tell,                 // a message (`question`) instead of the command
  EncodeControls,       // WriteClick: the calibration step, then the controls
  PutVerificationWord,  // `Poverka` into the verification word (`run`)
  PutClock,             // the computer's local time now
  PutCommandWord,       // `word`
  PutSerialNumber,      // the caption of `NextSerial`
  Start,                // the plan's command, target and caption; read panels hidden
};

struct ServiceStep {
  ServiceAction action;
  std::string question;  // Ask
  VerificationRun run = VerificationRun::Heat;
  CommandWord word = CommandWord::ClockForward;

  bool operator==(const ServiceStep&) const = default;
};

inline constexpr const char* kConfirmTitle = "Подтвердите операцию";
inline constexpr const char* kWriteConfigQuestion = "Записать конфигурацию в прибор?";
inline constexpr const char* kSerialNumberNeedsSerialLine =
    "Серийный номер записывается только по последовательной линии: выберите в настройках подключения "
    "порт RS-232/RS-485";

// What the plan needs of the window: the connection dialog, the caption of
// `NextSerial` and the image (for the serial number questions).
struct ServiceContext {
  ConnectionSettings connection;
  std::string portText;
  std::string netAddrText;
  std::string nextSerialCaption;
  const ConfigImageBytes* image = nullptr;
  bool workerBusy = false;
};

struct ServicePlan {
  std::vector<ServiceStep> steps;
  WorkerCommand command = WorkerCommand::None;
  bool writeAll = false;  // WriteAll: every window, not only the changed ones
  LinkTarget target;
  std::string caption;
};

ServicePlan PlanServiceCommand(ServiceEntry entry, const ServiceContext& context);

std::string WritingCaption(const std::string& portText, const std::string& netAddrText);

}  // namespace vudero
