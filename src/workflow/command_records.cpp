// SPDX-License-Identifier: Apache-2.0
#include "workflow/command_records.h"

#include "archive/indicator_plan.h"
#include "model/config_layout.h"
#include "model/image_access.h"

namespace vudero {
namespace {

constexpr std::size_t kSerialNumberSize = 4;

// Rules of the heat meter image. The device writes whole words: a kept
// byte holds its word's other byte back too, so that no run is widened
// into a kept byte.
std::vector<WriteRule> HeatWriteRules(std::span<const DeviceField> commandBytes) {
  // Every byte starts as Compare, and the marks below only overwrite, so the last mark made on a
  // byte decides its rule.
  std::vector<WriteRule> rules(kConfigSize, WriteRule::Compare);
  const auto mark = [&](std::size_t first, std::size_t last, WriteRule rule) {
    // Addresses past the block are skipped, and each device address becomes its image index
    // through ImageRange before it is marked.
    for (std::size_t a = first; a <= last && a < kConfigSize; ++a) rules[ImageRange(kConfigSize, a, 1)] = rule;
  };
  const auto hold = [&](const DeviceField& f) {
    // The span is widened to whole words: a field at address 5 of width 2 holds bytes 4 to 7.
    mark(f.address & ~std::size_t{1}, (f.address + f.width - 1) | 1, WriteRule::Hold);
  };
  for (const DeviceField& f : kLiveFields) hold(f);
  for (const DeviceField& f : kCommandFields) hold(f);
  // Marked after the holds, so a command field that lies in a held word is still sent.
  for (const DeviceField& f : commandBytes) mark(f.address, f.address + f.width - 1, WriteRule::Always);
  return rules;
}

}  // namespace

CommandRecord MakeCommandRecord(WorkerCommand command, const LinkTarget& target, DeviceImages& images,
                                std::span<const DeviceField> commandBytes) {
  CommandRecord record;
  record.command = command;
  record.target = target;
  record.progress = &images.progressValue;
  // This is the default destination; the indicator reads replace it below.
  record.destination = images.receiveArea;
  // What the reads fetch, in device order: the block the images hold
  // reversed, then the archive records.
  switch (command) {
    case WorkerCommand::ReadArchive:
      record.recordsAt = kHeatArchiveOffset;
      record.recordBytes = kHeatArchiveSize;
      // Falls through, so an archive read also fetches the configuration block.
      [[fallthrough]];
    case WorkerCommand::ReadCurrent:
      record.registerBytes = kConfigSize;
      break;
    case WorkerCommand::ReadIndicatorArchive:
      record.recordsAt = kIndicatorRecordsOffset;
      record.indicatorImage = images.indicatorImage;
      // The span is copied into the lambda now, so a later change of ArchiveSpan does not change
      // this record's plan.
      record.indicatorPlan = [span = images.archiveSpan](std::span<const std::uint8_t> indicatorImage) {
        return PlanIndicatorArchive(indicatorImage.data(), span);
      };
      record.indicatorRecordsAtMost = IndicatorArchiveRecordsAtMost(images.archiveSpan);
      [[fallthrough]];
    case WorkerCommand::ReadIndicator:
      record.destination = images.indicatorArchiveBuffer;
      record.registerBytes = kIndicatorHeadSize;
      break;
    case WorkerCommand::WriteConfig: {
      const bool indicator = images.indicatorMode != 0;
      record.image = indicator ? std::span<const std::uint8_t>(images.indicatorImage)
                               : std::span<const std::uint8_t>(images.configImage);
      record.base = indicator ? std::span<const std::uint8_t>(images.indicatorBase)
                              : std::span<const std::uint8_t>(images.configBase);
      // Only the heat meter image gets write rules; an indicator write leaves writeRules as the
      // record has it.
      if (!indicator) record.writeRules = HeatWriteRules(commandBytes);
      break;
    }
    case WorkerCommand::WriteSerial:
      record.image = images.configImage;
      // The image offset of the serial number's four bytes.
      record.fieldOffset = ImageRange(kConfigSize, addr::SerialNumber, kSerialNumberSize);
      record.fieldSize = kSerialNumberSize;
      break;
    // Other commands get only the command, target, progress and destination set above.
    default:
      break;
  }
  return record;
}

}  // namespace vudero
