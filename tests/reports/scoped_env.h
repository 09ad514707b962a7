// SPDX-License-Identifier: Apache-2.0
#pragma once
// An environment variable of the test's choosing, or none, for the object's
// lifetime; the programs the test starts inherit it. TZ is taken up at once.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace vudero::testing {

class ScopedEnv {
 public:
  // `value` null: the variable is unset.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* now = std::getenv(name)) saved_ = now;
    Set(value);
  }
  ~ScopedEnv() { Set(saved_ ? saved_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
    ::tzset();
  }

  std::string name_;
  std::optional<std::string> saved_;
};

class TimeZone : public ScopedEnv {
 public:
  explicit TimeZone(const char* zone) : ScopedEnv("TZ", zone) {}
};

// Central European time: +01:00 in winter, +02:00 from the last Sunday of
// March to the last Sunday of October; needs no zone database.
inline constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace vudero::testing
