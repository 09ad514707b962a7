// SPDX-License-Identifier: Apache-2.0
// One round of the worker: open the link, perform the command, close the
// link. Failures end as a result code and a message, never as an exception.

#include <algorithm>

#include "link/block_reader.h"
#include "link/link_session.h"
#include "link/operation_progress.h"
#include "link/record_packing.h"
#include "link/span_writer.h"
#include "link/worker.h"
#include "link/write_windows.h"

namespace vudero {
namespace {

// Bytes asked for by one read frame: register reads carry 1800, record
// reads 20 packed records.
constexpr std::size_t kRegisterBlock = 1800;
constexpr std::size_t kRecordBlock = 20 * kPackedRecordSize;  // 1920
// A record's size, signed like the byte offsets it is multiplied into.
constexpr auto kRecordSize = static_cast<std::int64_t>(kPackedRecordSize);

bool IsWriteCommand(WorkerCommand command) {
  return command == WorkerCommand::WriteConfig || command == WorkerCommand::WriteSerial;
}

// The windows of a write that have something to send.
std::size_t WindowsToWrite(const CommandRecord& record, bool writeAll) {
  if (record.command == WorkerCommand::WriteSerial) return 1;
  const std::size_t size = record.base.size() == record.image.size() ? record.image.size() : 0;
  std::size_t windows = 0;
  for (std::size_t off = 0; off < size; off += kWriteWindow) {
    if (!WindowSpans(record.image.data(), record.base.data(), record.writeRules, size, off, writeAll).empty())
      ++windows;
  }
  return windows;
}

// Record bytes of the spans.
std::uint64_t SpanBytes(const std::vector<RecordSpan>& spans) {
  std::uint64_t bytes = 0;
  for (const RecordSpan& span : spans) {
    if (span.last > span.first) bytes += std::uint64_t(span.last - span.first) * kPackedRecordSize;
  }
  return bytes;
}

}  // namespace

void LinkWorker::Execute() {
  state_.SetProgress(0);
  state_.errorCount = 0;
  link_->OpenLink();
  if (link_->IsOpen()) {
    // Echo off and quiet mode for a modem that may sit on a direct line.
    if (!state_.target.DialsModem()) link_->SendText("ATE0Q1\r");
    PerformCommand(state_.command);
  }
  // A stopped write has said how far it got; one stopped before it began
  // got nowhere.
  if (state_.Cancelled() && state_.result.load() != ExchangeResult::Cancelled) {
    if (IsWriteCommand(record_.command))
      StopWrite(0, WindowsToWrite(record_, state_.writeAll));
    else
      state_.Fail(ExchangeResult::Cancelled, "Отменено пользователем");
  }
  link_->CloseLink();
}

void LinkWorker::PerformCommand(WorkerCommand command) {
  switch (command) {
    case WorkerCommand::ReadCurrent:
    case WorkerCommand::ReadArchive:
    case WorkerCommand::ReadIndicator:
    case WorkerCommand::ReadIndicatorArchive:
      ReadCommand(command);
      return;
    case WorkerCommand::WriteConfig:
      WriteConfigCommand();
      return;
    case WorkerCommand::WriteSerial:
      WriteSerialCommand();
      return;
    default:
      break;
  }
  if (IsServiceCommand(command)) {
    // No frame exists for these; their callers only show the result.
    state_.Fail(ExchangeResult::WriteFailed, "Ошибка выполнения команды");
    ++state_.errorCount;
  }
}

std::uint64_t LinkWorker::PlannedReadBytes(WorkerCommand command) const {
  std::uint64_t planned = record_.registerBytes;
  if (command == WorkerCommand::ReadArchive) planned += record_.recordBytes;
  if (command == WorkerCommand::ReadIndicatorArchive) planned += record_.indicatorRecordsAtMost * kPackedRecordSize;
  return planned;
}

void LinkWorker::ReadCommand(WorkerCommand command) {
  std::size_t count = 0;
  progress_->Begin(PlannedReadBytes(command));
  blocks_->ReadBlocks({.destination = record_.destination,
                       .registerRead = true,
                       .to = static_cast<std::int64_t>(record_.registerBytes),
                       .block = kRegisterBlock},
                      count);
  if (command == WorkerCommand::ReadIndicator) {
    indicatorModeLeft_ = 1;
    return;
  }
  if (command == WorkerCommand::ReadCurrent || state_.Failed()) return;
  if (command == WorkerCommand::ReadIndicatorArchive) {
    if (!CopyIndicatorImage()) {
      state_.Fail(ExchangeResult::ReadFailed, "Запрошенный участок памяти не помещается в буфер");
      return;
    }
    ReadIndicatorSpans(count);
  } else if (record_.recordPlan) {
    ReadPlannedRecords(count);
  } else {
    blocks_->ReadBlocks({.destination = RecordArea(),
                         .registerRead = false,
                         .to = static_cast<std::int64_t>(record_.recordBytes),
                         .block = kRecordBlock},
                        count);
  }
  if (!state_.Failed()) indicatorModeLeft_ = command == WorkerCommand::ReadIndicatorArchive ? 1 : 0;
}

std::span<std::uint8_t> LinkWorker::RecordArea() const {
  const std::span<std::uint8_t> destination = record_.destination;
  return destination.size() > record_.recordsAt ? destination.subspan(record_.recordsAt) : std::span<std::uint8_t>{};
}

bool LinkWorker::CopyIndicatorImage() {
  // The ring pointers that the plan reads live in the indicator block, the
  // first bytes of the register span.
  const std::span<std::uint8_t> image = record_.indicatorImage;
  const std::size_t read = std::min(record_.registerBytes, record_.destination.size());
  if (image.empty() || image.size() > read) return false;
  const std::uint8_t* destination = record_.destination.data();
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = destination[image.size() - 1 - i];
  return true;
}

void LinkWorker::ReadIndicatorSpans(std::size_t& count) {
  if (!record_.indicatorPlan) return;
  const auto spans = record_.indicatorPlan(record_.indicatorImage);
  progress_->Replan(record_.registerBytes + SpanBytes(spans));
  ReadSpans(spans, count);
}

void LinkWorker::ReadPlannedRecords(std::size_t& count) {
  const std::span<const std::uint8_t> head(record_.destination.data(),
                                           std::min(record_.registerBytes, record_.destination.size()));
  const std::span<const std::uint8_t> records = RecordArea();
  std::uint64_t planned = record_.registerBytes;
  for (int call = 0; call < kRecordPlanCallsAtMost; ++call) {
    const auto spans = record_.recordPlan(head, records);
    if (spans.empty()) return;
    planned += SpanBytes(spans);
    progress_->Replan(planned);
    if (!ReadSpans(spans, count)) return;
  }
}

bool LinkWorker::ReadSpans(const std::vector<RecordSpan>& spans, std::size_t& count) {
  const std::span<std::uint8_t> records = RecordArea();
  for (const RecordSpan& span : spans) {
    if (state_.Failed() || state_.Cancelled()) return false;
    blocks_->ReadBlocks({.destination = records,
                         .registerRead = false,
                         .from = std::int64_t{span.first} * kRecordSize,
                         .to = std::int64_t{span.last} * kRecordSize,
                         .block = kRecordBlock},
                        count);
  }
  return !state_.Failed() && !state_.Cancelled();
}

void LinkWorker::WriteConfigCommand() {
  // The caller hands the image the indicator mode selects, and its base.
  const std::uint8_t* image = record_.image.data();
  const std::uint8_t* base = record_.base.data();
  const std::size_t size = record_.base.size() == record_.image.size() ? record_.image.size() : 0;
  const std::uint8_t address = state_.Address();
  const bool writeAll = state_.writeAll;
  const std::size_t planned = WindowsToWrite(record_, writeAll);
  std::size_t written = 0;
  for (std::size_t off = 0; off < size && !state_.Cancelled(); off += kWriteWindow) {
    const auto spans = WindowSpans(image, base, record_.writeRules, size, off, writeAll);
    bool whole = !spans.empty();
    for (const ImageSpan& span : spans) {
      if (writer_->WriteSpan(address, image, size, span.off, span.length)) continue;
      whole = false;
      FailWrite("Ошибка записи конфигурации!");
    }
    if (whole) ++written;
    state_.SetProgress(static_cast<std::uint8_t>(off * 100 / size));
  }
  if (state_.Cancelled()) return StopWrite(written, planned);
  state_.SetProgress(100);
}

void LinkWorker::WriteSerialCommand() {
  if (state_.Cancelled()) return StopWrite(0, 1);
  const bool ok = writer_->WriteSpan(state_.Address(), record_.image.data(), record_.image.size(), record_.fieldOffset,
                                     record_.fieldSize);
  if (state_.Cancelled()) return StopWrite(ok ? 1 : 0, 1);
  if (ok) {
    state_.SetProgress(100);
    return;
  }
  FailWrite("Ошибка записи серийного номера!");
}

void LinkWorker::StopWrite(std::size_t written, std::size_t planned) {
  // The device may now be partly written: say how far the write got.
  state_.Fail(ExchangeResult::Cancelled, "Запись остановлена: в прибор записано окон " + std::to_string(written) +
                                             " из " + std::to_string(planned));
}

void LinkWorker::FailWrite(const std::string& general) {
  // A write refused with a reason (the device's exception code, another
  // device's or another request's reply) has it after the general message.
  // Other failures are the line's.
  const bool refused = state_.result.load() == ExchangeResult::WriteFailed;
  state_.Fail(ExchangeResult::WriteFailed, refused ? general + " " + state_.message.Get() : general);
  ++state_.errorCount;
}

}  // namespace vudero
