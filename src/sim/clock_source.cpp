// SPDX-License-Identifier: Apache-2.0
#include "sim/clock_source.h"

#include <chrono>
#include <cmath>

namespace vudero::sim {

// The origin is taken once and captured by value, so every copy of the returned source measures
// from this same instant.
DeviceClock::Source ClockRunningFrom(CivilSeconds start, double rate) {
  const auto origin = std::chrono::steady_clock::now();
  return [start, rate, origin] {
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - origin;
    // Device time is floored to whole seconds: at rate 0.5 after 3 real seconds, floor(1.5) = 1,
    // so the clock reads start + 1.
    return start + static_cast<CivilSeconds>(std::floor(real.count() * rate));
  };
}

}  // namespace vudero::sim
