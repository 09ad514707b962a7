#include "workflow/command_records.h"

#include "archive/indicator_plan.h"
#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

// The worker reads in device order what the images hold reversed.
static_assert(kHeatMeterBlockBytes == kConfigSize && kIndicatorBlockBytes == kIndicatorSize &&
              kIndicatorHeadBytes == kIndicatorHeadSize && kHeatArchiveAt == kHeatArchiveOffset &&
              kHeatArchiveBytes == kHeatArchiveSize && kIndicatorRecordsAt == kIndicatorRecordsOffset);

constexpr std::size_t kSerialNumberSize = 4;

}  // namespace

CommandRecord MakeCommandRecord(WorkerCommand command, const LinkTarget& target, DeviceImages& images) {
  CommandRecord record;
  record.command = command;
  record.target = target;
  record.progress = &images.ProgressValue;
  const bool indicatorRead =
      command == WorkerCommand::ReadIndicator || command == WorkerCommand::ReadIndicatorArchive;
  record.destination = indicatorRead ? std::span<std::uint8_t>(images.IndicatorArchiveBuffer)
                                     : std::span<std::uint8_t>(images.ReceiveArea);
  if (command == WorkerCommand::ReadIndicatorArchive) {
    record.indicatorImage = images.IndicatorImage;
    record.indicatorPlan = [span = images.ArchiveSpan](const std::uint8_t* indicatorImage) {
      return PlanIndicatorArchive(indicatorImage, span);
    };
  }
  if (command == WorkerCommand::WriteConfig) {
    const bool indicator = images.IndicatorMode != 0;
    record.image = indicator ? std::span<const std::uint8_t>(images.IndicatorImage)
                             : std::span<const std::uint8_t>(images.ConfigImage);
    record.base = indicator ? std::span<const std::uint8_t>(images.IndicatorBase)
                            : std::span<const std::uint8_t>(images.ConfigBase);
  }
  if (command == WorkerCommand::WriteSerial) {
    record.image = images.ConfigImage;
    record.fieldOffset = ImageRange(kConfigSize, addr::SerialNumber, kSerialNumberSize);
    record.fieldSize = kSerialNumberSize;
  }
  return record;
}

}  // namespace vudero
