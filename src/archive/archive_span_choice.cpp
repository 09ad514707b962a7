// SPDX-License-Identifier: Apache-2.0
#include "archive/select_read_mode.h"

#include <algorithm>
#include <cmath>

namespace vudero {
namespace {

constexpr std::int32_t kHoursPerDay = 24;
constexpr std::int32_t kEventsPerRecord = 6;

// The controls never hold a value outside their range.
std::int32_t Clamp(int kind, std::int32_t value) { return std::clamp(value, 0, kSpanLimits[kind].maximum); }

}  // namespace

void SelectReadModeState::SliderChanged(int kind, std::int32_t value) {
  slider_[kind] = Clamp(kind, value);
  spin_[kind] = slider_[kind];
}

void SelectReadModeState::SpinChanged(int kind, double value) {
  const double bounded = std::clamp(value, 0.0, static_cast<double>(kSpanLimits[kind].maximum));
  spin_[kind] = bounded;
  slider_[kind] = static_cast<std::int32_t>(std::trunc(bounded));
}

void SelectReadModeState::ButtonAllClick() {
  const bool on = !systemOn_[0];
  systemOn_.fill(on);
}

ArchiveSpanSettings SelectReadModeState::CalcClick() const {
  ArchiveSpanSettings span;
  span.Records = {slider_[0] * kHoursPerDay, slider_[1], slider_[2], slider_[3] / kEventsPerRecord};
  for (int s = 0; s < kSystems; ++s) span.SystemOn[s] = systemOn_[s] ? 1 : 0;
  return span;
}

}  // namespace vudero
