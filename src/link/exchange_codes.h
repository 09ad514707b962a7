// SPDX-License-Identifier: Apache-2.0
#pragma once
// The worker's command codes and result codes. The numbers are fixed: the
// main window dispatches on them and the messages name them.

#include <cstdint>

namespace vudero {

enum class WorkerCommand : std::int32_t {
  None = 0,  // no command; setting it is the cancel request
  ReadCurrent = 1,
  ReadArchive = 3,
  WriteConfig = 4,
  WriteSerial = 6,
  ServiceFirst = 8,  // service commands 8..12 and 261 have no frame
  ServiceLast = 12,
  ReadIndicator = 13,
  ReadIndicatorArchive = 14,
  ServiceExtra = 261,
};

enum class ExchangeResult : std::int32_t {
  Ok = 0,
  Cancelled = -1,
  LinkFailed = -2,
  ReadFailed = 1,
  BadCrc = 2,
  WriteFailed = 3,
  WriteLength = 11,  // replaced by WriteFailed before an operation ends
  WriteCrc = 12,     // likewise
  ModemSilent = 15,  // replaced by LinkFailed
  DialFailed = 16,   // likewise
};

constexpr bool IsServiceCommand(WorkerCommand command) {
  return (command >= WorkerCommand::ServiceFirst && command <= WorkerCommand::ServiceLast) ||
         command == WorkerCommand::ServiceExtra;
}

constexpr std::int32_t CodeOf(WorkerCommand command) { return static_cast<std::int32_t>(command); }
constexpr std::int32_t CodeOf(ExchangeResult result) { return static_cast<std::int32_t>(result); }

}  // namespace vudero
