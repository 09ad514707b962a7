#include "cli/device_read.h"

#include <algorithm>
#include <chrono>

#include "archive/indicator_plan.h"
#include "workflow/data_module.h"
#include "model/image_loading.h"
#include "reports/data_files.h"
#include "workflow/completion.h"
#include "workflow/image_steps.h"

namespace vudero {
namespace {

void Start(TDT& dt, const LinkOptions& link, std::int32_t command, std::uint8_t* destination) {
  if (link.tcp)
    dt.RW.StartTcp(command, link.host, link.tcpPort, link.address, destination, &dt.Images.ProgressValue);
  else
    dt.RW.StartSerial(command, link.serialPort, link.address, link.phone, link.baud, destination,
                      &dt.Images.ProgressValue);
}

// The image steps of the window's completion; the rest (captions, panels,
// the display) has no place without a window.
void ApplyCompletion(DeviceImages& images, std::int32_t command, std::int32_t result) {
  for (const Step step : PlanCompletion(command, result, false)) {
    switch (step) {
      case Step::LoadConfigFromReceive: LoadConfigFromReceive(images); break;
      case Step::CopyHeatArchive: CopyHeatArchive(images); break;
      case Step::SetIndicatorMode: images.IndicatorMode = 1; break;
      case Step::ClearIndicatorMode: images.IndicatorMode = 0; break;
      default: break;
    }
  }
}

std::string Save(const std::string& name, const DeviceImages& images) {
  const SaveResult saved = SaveDataFile(name, images);
  return saved.ok ? std::string() : saved.caption;
}

}  // namespace

std::string ReadDevice(TDT& dt, const LinkOptions& link, std::int32_t command, std::uint8_t* destination) {
  Start(dt, link, command, destination);
  while (!dt.RW.WaitSuspended(std::chrono::seconds(1))) {
  }
  const std::int32_t result = dt.RW.GetResult();
  ApplyCompletion(dt.Images, command, result);
  if (result == 0) return {};
  const std::string message = dt.RW.GetMessage();
  return "read failed (" + std::to_string(result) + "): " + (message.empty() ? "no reply" : message);
}

std::string ReadHeatMeter(TDT& dt, const LinkOptions& link, bool archive) {
  // A heat meter read starts by clearing the indicator mode.
  dt.Images.IndicatorMode = 0;
  return ReadDevice(dt, link, archive ? kReadArchive : kReadCurrent, dt.Images.ReceiveArea.data());
}

std::string ReadIndicatorArchive(TDT& dt, const LinkOptions& link, const ArchiveSpanSettings& span) {
  dt.Images.ArchiveSpan = span;
  dt.RW.SetIndicatorPlan(PlanIndicatorArchive);
  // Records this read does not fetch must stay zero for the decoder.
  std::fill(dt.Images.IndicatorArchiveBuffer.begin(), dt.Images.IndicatorArchiveBuffer.end(), 0);
  return ReadDevice(dt, link, kReadIndicatorArchive, dt.Images.IndicatorArchiveBuffer.data());
}

std::string RunRead(const ReadOptions& options) {
  TDT dt(options.link.timing, options.link.trace);
  if (std::string failure = ReadHeatMeter(dt, options.link, options.archive); !failure.empty()) return failure;
  return Save(options.save, dt.Images);
}

std::string RunReadIndicator(const ReadIndicatorOptions& options) {
  TDT dt(options.link.timing, options.link.trace);
  if (std::string failure = ReadIndicatorArchive(dt, options.link, options.span); !failure.empty()) return failure;
  return Save(options.save, dt.Images);
}

}  // namespace vudero
