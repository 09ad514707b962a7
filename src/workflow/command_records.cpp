#include "workflow/command_records.h"

#include "archive/indicator_plan.h"
#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

constexpr std::size_t kSerialNumberSize = 4;

}  // namespace

CommandRecord MakeCommandRecord(WorkerCommand command, const LinkTarget& target, DeviceImages& images) {
  CommandRecord record;
  record.command = command;
  record.target = target;
  record.progress = &images.ProgressValue;
  record.destination = images.ReceiveArea;
  // What the reads fetch, in device order: the block the images hold
  // reversed, then the archive records.
  switch (command) {
    case WorkerCommand::ReadArchive:
      record.recordsAt = kHeatArchiveOffset;
      record.recordBytes = kHeatArchiveSize;
      [[fallthrough]];
    case WorkerCommand::ReadCurrent: record.registerBytes = kConfigSize; break;
    case WorkerCommand::ReadIndicatorArchive:
      record.recordsAt = kIndicatorRecordsOffset;
      record.indicatorImage = images.IndicatorImage;
      record.indicatorPlan = [span = images.ArchiveSpan](std::span<const std::uint8_t> indicatorImage) {
        return PlanIndicatorArchive(indicatorImage.data(), span);
      };
      [[fallthrough]];
    case WorkerCommand::ReadIndicator:
      record.destination = images.IndicatorArchiveBuffer;
      record.registerBytes = kIndicatorHeadSize;
      break;
    case WorkerCommand::WriteConfig: {
      const bool indicator = images.IndicatorMode != 0;
      record.image = indicator ? std::span<const std::uint8_t>(images.IndicatorImage)
                               : std::span<const std::uint8_t>(images.ConfigImage);
      record.base = indicator ? std::span<const std::uint8_t>(images.IndicatorBase)
                              : std::span<const std::uint8_t>(images.ConfigBase);
      break;
    }
    case WorkerCommand::WriteSerial:
      record.image = images.ConfigImage;
      record.fieldOffset = ImageRange(kConfigSize, addr::SerialNumber, kSerialNumberSize);
      record.fieldSize = kSerialNumberSize;
      break;
    default: break;
  }
  return record;
}

}  // namespace vudero
