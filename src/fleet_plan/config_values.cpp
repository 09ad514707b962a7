// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/config_values.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "fleet_plan/duration_text.h"

namespace vudero::fleet {

namespace {

// The order is load-bearing: ReadArchives uses a name's index here as its slot in the returned
// array, so "daily" sets element 1 and "events" sets element 3.
constexpr std::array<std::string_view, 4> kArchiveNames{"hourly", "daily", "monthly", "events"};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Phrases a TOML type for refusal messages, as in "... wants a text, not a whole number". A none
// node falls through to "nothing".
std::string TypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a fractional number";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time:
      return "a date or time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// Throws rather than returns, carrying the node's source line so the caller can report file:line.
[[noreturn]] void Refuse(const toml::node& node, std::string what) { throw ConfigFault{LineOf(node), std::move(what)}; }

// Returns a reference into the parsed document, valid only while it lives. A non-string node is
// refused, and the message names its actual type.
const std::string& StringOf(const toml::node& node, std::string_view key, const std::string& wanted) {
  const auto* text = node.as_string();
  if (text == nullptr) Refuse(node, Quoted(key) + " wants " + wanted + ", not " + TypeName(node.type()));
  return text->get();
}

}  // namespace

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }
int LineOf(const toml::key& key) { return static_cast<int>(key.source().begin.line); }

// The range is tested on the 64-bit value before narrowing, so 5000000000 is refused rather than
// wrapped. With min 1, max 10 and value 12, the message reads "wants a whole number from 1 to 10,
// not 12".
int ReadInteger(const toml::node& node, std::string_view key, int min, int max) {
  const std::string wanted =
      Quoted(key) + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  const auto* number = node.as_integer();
  if (number == nullptr) Refuse(node, wanted + ", not " + TypeName(node.type()));
  const std::int64_t value = number->get();
  if (value < min || value > max) Refuse(node, wanted + ", not " + std::to_string(value));
  return static_cast<int>(value);
}

// Refuses an empty string and any byte below 0x20 or equal to 0x7f. Bytes at or above 0x80, such
// as UTF-8 letters, pass.
std::string ReadText(const toml::node& node, std::string_view key) {
  const std::string& text = StringOf(node, key, "a text");
  if (text.empty()) Refuse(node, Quoted(key) + " is empty");
  // A line break or an escape in an id, a path or a dial string would end up
  // in the status lines or in the modem's commands.
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    Refuse(node, Quoted(key) + " holds a control character");
  return text;
}

std::chrono::seconds ReadDuration(const toml::node& node, std::string_view key) {
  const std::string wanted = "a duration such as \"30s\", \"15m\", \"1h\" or \"1d\"";
  const std::string& text = StringOf(node, key, wanted);
  const auto duration = ParseDuration(text);
  // The limit in the message is kLongestDuration in days, so it reads "at most 3650d".
  if (!duration)
    Refuse(node, Quoted(key) + " wants " + wanted + " (a whole number above zero, at most " +
                     std::to_string(std::chrono::duration_cast<std::chrono::days>(kLongestDuration).count()) +
                     "d), not \"" + text + "\"");
  return *duration;
}

// An empty list is accepted and chooses nothing, giving all four entries false. A non-string item
// or an unknown name is refused at that item's own line.
std::array<bool, 4> ReadArchives(const toml::node& node, std::string_view key) {
  const auto* list = node.as_array();
  if (list == nullptr) Refuse(node, Quoted(key) + " wants a list of names, not " + TypeName(node.type()));
  std::array<bool, 4> chosen{};
  for (const toml::node& item : *list) {
    const auto* name = item.as_string();
    const auto* known =
        name == nullptr ? kArchiveNames.end() : std::find(kArchiveNames.begin(), kArchiveNames.end(), name->get());
    if (known == kArchiveNames.end())
      Refuse(item, Quoted(key) + " lists hourly, daily, monthly and events, not " +
                       (name ? "\"" + name->get() + "\"" : TypeName(item.type())));
    auto& slot = chosen[static_cast<std::size_t>(known - kArchiveNames.begin())];
    // A repeated name such as ["daily", "daily"] is refused at its second occurrence.
    if (slot) Refuse(item, Quoted(key) + " names \"" + name->get() + "\" twice");
    slot = true;
  }
  return chosen;
}

}  // namespace vudero::fleet
