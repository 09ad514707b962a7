// One round of the worker: open the link, perform the command, close the
// link. Failures end as a result code and a message, never as an exception.

#include <algorithm>

#include "link/block_reader.h"
#include "link/link_session.h"
#include "link/record_packing.h"
#include "link/span_writer.h"
#include "link/worker.h"
#include "link/write_windows.h"

namespace vudero {
namespace {

constexpr std::size_t kRegisterBlock = 1800;
constexpr std::size_t kRecordBlock = 1920;

}  // namespace

void LinkWorker::Execute() {
  state_.SetProgress(0);
  state_.ErrorCount = 0;
  link_->OpenLink();
  if (link_->IsOpen()) {
    // Echo off and quiet mode for a modem that may sit on a direct line.
    if (!state_.Target.DialsModem()) link_->SendText("ATE0Q1\r");
    PerformCommand(state_.Command);
  }
  if (state_.Cancelled()) state_.Fail(ExchangeResult::Cancelled, "Отменено пользователем");
  link_->CloseLink();
}

void LinkWorker::PerformCommand(WorkerCommand command) {
  switch (command) {
    case WorkerCommand::ReadCurrent:
    case WorkerCommand::ReadArchive:
    case WorkerCommand::ReadIndicator:
    case WorkerCommand::ReadIndicatorArchive: ReadCommand(command); return;
    case WorkerCommand::WriteConfig: WriteConfigCommand(); return;
    case WorkerCommand::WriteSerial: WriteSerialCommand(); return;
    default: break;
  }
  if (IsServiceCommand(command)) {
    // No frame exists for these; their callers only show the result.
    state_.Fail(ExchangeResult::WriteFailed, "Ошибка выполнения команды");
    ++state_.ErrorCount;
  }
}

void LinkWorker::ReadCommand(WorkerCommand command) {
  const bool indicator = command == WorkerCommand::ReadIndicator || command == WorkerCommand::ReadIndicatorArchive;
  const std::size_t length = indicator ? kIndicatorHeadBytes : kHeatMeterBlockBytes;
  std::uint8_t* destination = record_.destination.data();
  const std::size_t destinationSize = record_.destination.size();
  std::size_t count = 0;
  blocks_->ReadBlocks(destination, destinationSize, count, true, 0, static_cast<std::int64_t>(length),
                      kRegisterBlock);
  if (command == WorkerCommand::ReadIndicator) {
    indicatorModeLeft_ = 1;
    return;
  }
  if (command == WorkerCommand::ReadCurrent || state_.Failed()) return;
  state_.SetProgress(0);
  if (command == WorkerCommand::ReadIndicatorArchive) {
    if (destination == nullptr || record_.indicatorImage.size() < kIndicatorBlockBytes) {
      state_.Fail(ExchangeResult::ReadFailed, "Запрошенный участок памяти не помещается в буфер");
      return;
    }
    // The ring pointers that the plan reads live in the indicator block.
    std::uint8_t* image = record_.indicatorImage.data();
    for (std::size_t i = 0; i < kIndicatorBlockBytes; ++i) image[i] = destination[kIndicatorBlockBytes - 1 - i];
    ReadIndicatorSpans();
  } else {
    const std::size_t room = destinationSize > kHeatArchiveAt ? destinationSize - kHeatArchiveAt : 0;
    blocks_->ReadBlocks(room != 0 ? destination + kHeatArchiveAt : nullptr, room, count, false, 0,
                        static_cast<std::int64_t>(kHeatArchiveBytes), kRecordBlock);
  }
  if (!state_.Failed()) indicatorModeLeft_ = command == WorkerCommand::ReadIndicatorArchive ? 1 : 0;
}

void LinkWorker::ReadIndicatorSpans() {
  if (!record_.indicatorPlan) return;
  const auto spans = record_.indicatorPlan(record_.indicatorImage.data());
  const std::size_t destinationSize = record_.destination.size();
  const std::size_t room = destinationSize > kIndicatorRecordsAt ? destinationSize - kIndicatorRecordsAt : 0;
  std::uint8_t* records = room != 0 ? record_.destination.data() + kIndicatorRecordsAt : nullptr;
  std::size_t count = 0;
  for (const RecordSpan& span : spans) {
    if (state_.Failed() || state_.Cancelled()) return;
    blocks_->ReadBlocks(records, room, count, false, std::int64_t{span.first} * kPackedRecordSize,
                        std::int64_t{span.last} * kPackedRecordSize, kRecordBlock);
  }
}

void LinkWorker::WriteConfigCommand() {
  // The caller hands the image the indicator mode selects, and its base.
  const std::uint8_t* image = record_.image.data();
  const std::uint8_t* base = record_.base.data();
  const std::size_t size = record_.base.size() == record_.image.size() ? record_.image.size() : 0;
  const std::uint8_t address = state_.Address();
  for (std::size_t off = 0; off < size && !state_.Cancelled(); off += kWriteWindow) {
    if (const auto span = ChangedSpan(image, base, size, off, state_.WriteAll)) {
      if (!writer_->WriteSpan(address, image, size, span->off, span->length)) {
        state_.Fail(ExchangeResult::WriteFailed, "Ошибка записи конфигурации!");
        ++state_.ErrorCount;
      }
    }
    state_.SetProgress(static_cast<std::uint8_t>(off * 100 / size));
  }
  state_.SetProgress(100);
}

void LinkWorker::WriteSerialCommand() {
  if (writer_->WriteSpan(state_.Address(), record_.image.data(), record_.image.size(), record_.fieldOffset,
                         record_.fieldSize)) {
    state_.SetProgress(100);
    return;
  }
  state_.Fail(ExchangeResult::WriteFailed, "Ошибка записи серийного номера!");
  ++state_.ErrorCount;
}

}  // namespace vudero
