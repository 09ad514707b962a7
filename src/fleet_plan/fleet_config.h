// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fleet's configuration file (TOML): defaults, then one table per
// meter. Everything is checked before anything is read, so a malformed
// file is refused with its line and what is wrong.
//
//   [defaults]
//   attempts = 3            # link attempts per request
//   pause_ms = 100          # pause between attempts
//   every = "1h"            # a meter is due this long after its last attempt ("30s", "15m", "1h", "1d")
//   archives = ["hourly", "daily", "monthly", "events"]
//   backoff = "5m"          # a failed meter waits this long, doubled after each further failure,
//   backoff_max = "1d"      # never longer than this
//
//   [[meter]]
//   id = "boiler-3"
//   tcp = "10.0.0.7:10001"  # or serial = "/dev/ttyUSB0" with baud = 9600,
//                           # or modem = "/dev/ttyACM0" with phone = "5551234" (baud too)
//   address = 1
//   system = 2              # a meter on an indicator: its system, 1..6
//   site = "north"          # a serial or modem meter: the site whose pollers reach its line
//   every = "15m"           # any default may be overridden per meter

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/link_target.h"

namespace vudero::fleet {

struct MeterSettings {
  int attempts = 3;
  int pauseMs = 100;
  std::chrono::seconds every{std::chrono::hours(1)};
  // Hourly, daily, monthly, events.
  std::array<bool, 4> archives{true, true, true, true};
  std::chrono::seconds backoff{std::chrono::minutes(5)};
  std::chrono::seconds backoffMax{std::chrono::hours(24)};
};

struct MeterConfig {
  std::string id;
  LinkTarget target;  // its netAddress is the meter's address
  int system = 0;     // 1..6 on an indicator, 0 for a meter of its own
  // The site whose pollers (vudero-poll run --site) reach the meter's
  // serial line or modem; "" for pollers without a site. A TCP meter is
  // reached from every site and has none.
  std::string site;
  MeterSettings settings;
  int line = 0;  // 1-based line of the meter's table in the file
};

struct FleetConfig {
  MeterSettings defaults;
  std::vector<MeterConfig> meters;
};

// "the line a meter's requests share": meters on one key are read one
// after another (a serial port, a modem, or one TCP gateway host:port).
// "tcp:HOST:PORT", "serial:PATH" or "modem:PATH" (one modem whatever it
// dials); a serial line or modem of a site ends in "@SITE", since one
// port name on two sites is two lines.
std::string LineKey(const LinkTarget& target, const std::string& site = {});
std::string LineKey(const MeterConfig& meter);

// 1 to 64 of A-Z a-z 0-9 . _ -: a site's name stands in line keys and on
// command lines.
bool IsSiteName(std::string_view name);

// A poller of `site` ("" for none) may read the meter: a TCP meter, or
// one whose line is attached to that site.
bool ReachableFrom(const MeterConfig& meter, const std::string& site);

// The link as the store lists it: "tcp:HOST:PORT", "serial:PATH",
// "modem:PATH:PHONE".
std::string LinkText(const LinkTarget& target);

struct ConfigError {
  std::string file;
  int line = 0;  // 0 when the error has no line (the file is unreadable)
  std::string what;
  // "FILE:LINE: WHAT", or "FILE: WHAT" without a line.
  std::string Text() const;
};

std::variant<FleetConfig, ConfigError> LoadFleetConfig(const std::string& path);
// The file's text unparsed (what `import` keeps), or why it cannot be read.
std::variant<std::string, ConfigError> ReadConfigFile(const std::string& path);
// The same from a text, for tests and for configurations kept elsewhere.
std::variant<FleetConfig, ConfigError> ParseFleetConfig(const std::string& text, const std::string& fileName);

}  // namespace vudero::fleet
