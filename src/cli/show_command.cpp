#include "cli/show_command.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>

#include "display/display_pass.h"
#include "cli/data_file_pass.h"
#include "reports/device_json.h"

namespace vudero {
namespace {

// One display pass over `images` with this computer's clock.
DisplayState DisplayWithComputerClock(DeviceImages& images, int unit) {
  DisplaySettings settings;
  settings.energyUnit = unit;
  // The clock difference is against this computer's local time, as in the window.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  DisplayInputs inputs;
  inputs.pcSecondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  inputs.pcDateTime = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  DisplayState state = InitialDisplayState();
  RunDisplayPass(images, settings, inputs, state);
  return state;
}

}  // namespace

void PrintDeviceJson(DeviceImages& images, int unit, std::ostream& out) {
  out << DeviceJson(DisplayWithComputerClock(images, unit));
}

std::string RunShow(const ShowOptions& options) {
  auto images = std::make_unique<DeviceImages>();
  if (std::string failure = OpenDataFile(options.file, options.system, *images); !failure.empty()) return failure;
  const DisplayState state = DisplayWithComputerClock(*images, options.unit);
  if (std::string failure = NoDeviceData(options.file, state); !failure.empty()) return failure;
  std::cout << DeviceJson(state);
  return {};
}

}  // namespace vudero
