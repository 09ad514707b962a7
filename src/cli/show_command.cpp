// SPDX-License-Identifier: Apache-2.0
#include "cli/show_command.h"

#include <cstdint>
#include <ctime>
#include <iostream>
#include <memory>

#include "cli/data_file_pass.h"
#include "display/computer_clock_pass.h"
#include "display/display_pass.h"
#include "reports/device_json.h"

namespace vudero {
namespace {

// One display pass over `images` in energy unit `unit`.
DisplayState DisplayWithComputerClock(DeviceImages& images, int unit, std::time_t now) {
  // The int unit becomes a DisplaySettings, so this call resolves to the overload that takes
  // settings rather than to itself.
  DisplaySettings settings;
  settings.energyUnit = unit;
  return DisplayWithComputerClock(images, settings, now);
}

}  // namespace

void PrintDeviceJson(DeviceImages& images, int unit, std::ostream& out) {
  // One clock reading serves both the display pass and the document, so both carry the same time.
  const std::time_t now = std::time(nullptr);
  out << DeviceJson(DisplayWithComputerClock(images, unit, now), now);
}

std::string RunShow(const ShowOptions& options) {
  auto images = std::make_unique<DeviceImages>();
  // A file that cannot be opened ends the command before any display pass.
  if (std::string failure = OpenDataFile(options.file, options.system, *images); !failure.empty()) return failure;
  const std::time_t now = std::time(nullptr);
  const DisplayState state = DisplayWithComputerClock(*images, options.unit, now);
  // A file that loads but yields no device data is refused before anything is printed, so standard
  // output stays empty.
  if (std::string failure = NoDeviceData(options.file, state); !failure.empty()) return failure;
  std::cout << DeviceJson(state, now);
  return {};
}

}  // namespace vudero
