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
constexpr std::size_t kSerialNumberOffset = 488;  // image offset of the 4-byte serial number
constexpr std::size_t kSerialNumberSize = 4;

bool IsServiceCommand(std::int32_t command) {
  return (command >= kServiceCommandFirst && command <= kServiceCommandLast) || command == kServiceCommandExtra;
}

}  // namespace

void TRWClass::Execute() {
  state_.SetProgress(0);
  state_.ErrorCount = 0;
  link_->OpenLink();
  if (link_->IsOpen()) {
    // Echo off and quiet mode for a modem that may sit on a direct line.
    if (state_.PhoneNumber.empty()) link_->SendText("ATE0Q1\r");
    PerformCommand(state_.Command);
  }
  if (state_.Cancelled()) state_.Fail(kResultCancelled, "Отменено пользователем");
  link_->CloseLink();
}

void TRWClass::PerformCommand(std::int32_t command) {
  switch (command) {
    case kReadCurrent:
    case kReadArchive:
    case kReadIndicator:
    case kReadIndicatorArchive: ReadCommand(command); return;
    case kWriteConfig: WriteConfigCommand(); return;
    case kWriteSerial: WriteSerialCommand(); return;
    default: break;
  }
  if (IsServiceCommand(command)) {
    // No frame exists for these; their callers only show the result.
    state_.Fail(kResultWriteFailed, "Ошибка выполнения команды");
    ++state_.ErrorCount;
  }
}

void TRWClass::ReadCommand(std::int32_t command) {
  const bool indicator = command == kReadIndicator || command == kReadIndicatorArchive;
  const std::size_t length = indicator ? kIndicatorHeadSize : kConfigSize;
  std::size_t count = 0;
  blocks_->ReadBlocks(destination_, destinationSize_, count, true, 0, static_cast<std::int64_t>(length),
                      kRegisterBlock);
  if (command == kReadIndicator) {
    images_.IndicatorMode = 1;
    return;
  }
  if (command == kReadCurrent || state_.Result != kResultOk) return;
  state_.SetProgress(0);
  if (command == kReadIndicatorArchive) {
    if (destination_ == nullptr) {
      state_.Fail(kResultReadFailed, "Запрошенный участок памяти не помещается в буфер");
      return;
    }
    // The ring pointers that the plan reads live in the indicator block.
    for (std::size_t i = 0; i < kIndicatorSize; ++i) images_.IndicatorImage[i] = destination_[kIndicatorSize - 1 - i];
    ReadIndicatorSpans();
  } else {
    const std::size_t room = destinationSize_ > kHeatArchiveOffset ? destinationSize_ - kHeatArchiveOffset : 0;
    blocks_->ReadBlocks(room != 0 ? destination_ + kHeatArchiveOffset : nullptr, room, count, false, 0,
                        static_cast<std::int64_t>(kHeatArchiveSize), kRecordBlock);
  }
  if (state_.Result == kResultOk) images_.IndicatorMode = command == kReadIndicatorArchive ? 1 : 0;
}

void TRWClass::ReadIndicatorSpans() {
  if (!indicatorPlan_) return;
  const auto spans = indicatorPlan_(images_.IndicatorImage.data(), images_.ArchiveSpan);
  const std::size_t room =
      destinationSize_ > kIndicatorRecordsOffset ? destinationSize_ - kIndicatorRecordsOffset : 0;
  std::uint8_t* records = room != 0 ? destination_ + kIndicatorRecordsOffset : nullptr;
  std::size_t count = 0;
  for (const RecordSpan& span : spans) {
    if (state_.Result != kResultOk || state_.Cancelled()) return;
    blocks_->ReadBlocks(records, room, count, false, std::int64_t{span.first} * kPackedRecordSize,
                        std::int64_t{span.last} * kPackedRecordSize, kRecordBlock);
  }
}

void TRWClass::WriteConfigCommand() {
  const bool indicator = images_.IndicatorMode != 0;
  const std::uint8_t* image = indicator ? images_.IndicatorImage.data() : images_.ConfigImage.data();
  const std::uint8_t* base = indicator ? images_.IndicatorBase.data() : images_.ConfigBase.data();
  const std::size_t size = indicator ? kIndicatorSize : kConfigSize;
  const auto address = static_cast<std::uint8_t>(state_.NetAddress.load());
  for (std::size_t off = 0; off < size && !state_.Cancelled(); off += kWriteWindow) {
    if (const auto span = ChangedSpan(image, base, size, off, state_.WriteAll)) {
      if (!writer_->WriteSpan(address, image, size, span->off, span->length)) {
        state_.Fail(kResultWriteFailed, "Ошибка записи конфигурации!");
        ++state_.ErrorCount;
      }
    }
    state_.SetProgress(static_cast<std::uint8_t>(off * 100 / size));
  }
  state_.SetProgress(100);
}

void TRWClass::WriteSerialCommand() {
  const auto address = static_cast<std::uint8_t>(state_.NetAddress.load());
  if (writer_->WriteSpan(address, images_.ConfigImage.data(), kConfigSize, kSerialNumberOffset, kSerialNumberSize)) {
    state_.SetProgress(100);
    return;
  }
  state_.Fail(kResultWriteFailed, "Ошибка записи серийного номера!");
  ++state_.ErrorCount;
}

}  // namespace vudero
