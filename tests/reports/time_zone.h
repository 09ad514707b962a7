#pragma once
// A time zone of the test's choosing (TZ, also for the programs the test
// starts) for the object's lifetime.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace vudero::testing {

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Central European time: +01:00 in winter, +02:00 from the last Sunday of
// March to the last Sunday of October; needs no zone database.
inline constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace vudero::testing
