// SPDX-License-Identifier: Apache-2.0
#include "display/computer_clock_pass.h"

#include "display/display_pass.h"

namespace vudero {

DisplayState DisplayWithComputerClock(DeviceImages& images, const DisplaySettings& settings, std::time_t now,
                                      bool decodeArchives) {
  std::tm local{};
  // localtime_r gives this computer's local time. At 13:05:07 the seconds of the day are 13×3600 +
  // 5×60 + 7 = 47107.
  localtime_r(&now, &local);
  DisplayInputs inputs;
  inputs.pcSecondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Seconds since the epoch times 1000, i.e. milliseconds.
  inputs.pcDateTime = static_cast<std::int64_t>(now) * 1000;
  inputs.decodeArchives = decodeArchives;
  // Each call starts from a fresh initial state, so nothing from an earlier pass, such as
  // calibration averages, carries over.
  DisplayState state = InitialDisplayState();
  RunDisplayPass(images, settings, inputs, state);
  return state;
}

}  // namespace vudero
