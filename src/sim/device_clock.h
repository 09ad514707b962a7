// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device clock runs with the computer's clock; setting or stepping it
// only moves its offset.

#include <functional>

#include "sim/civil_time.h"

namespace vudero::sim {

class DeviceClock {
 public:
  using Source = std::function<CivilSeconds()>;

  explicit DeviceClock(Source source = ComputerCivilNow) : source_(std::move(source)) {}

  CivilSeconds Now() const { return source_() + offset_; }
  void Set(CivilSeconds deviceTime) { offset_ = deviceTime - source_(); }
  void Step(CivilSeconds seconds) { offset_ += seconds; }

 private:
  Source source_;
  CivilSeconds offset_ = 0;
};

}  // namespace vudero::sim
