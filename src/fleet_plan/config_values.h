// SPDX-License-Identifier: Apache-2.0
#pragma once
// One value of the configuration file read with its type and range. A
// value that does not fit throws a ConfigFault with the value's line.

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include <toml++/toml.h>

namespace vudero::fleet {

struct ConfigFault {
  int line = 0;
  std::string what;
};

int LineOf(const toml::node& node);
int LineOf(const toml::key& key);

// A whole number from min to max.
int ReadInteger(const toml::node& node, std::string_view key, int min, int max);
// A text that is not empty and holds no control characters.
std::string ReadText(const toml::node& node, std::string_view key);
// "30s", "15m", "1h", "1d".
std::chrono::seconds ReadDuration(const toml::node& node, std::string_view key);
// A list of archive names: which of hourly, daily, monthly, events to read.
std::array<bool, 4> ReadArchives(const toml::node& node, std::string_view key);

}  // namespace vudero::fleet
