// SPDX-License-Identifier: Apache-2.0
#include "fleet_plan/fleet_config.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "archive/archive_span_choice.h"
#include "fleet_plan/config_values.h"
#include "model/config_tables.h"
#include "model/image_loading.h"
#include "settings/connection_entries.h"
#include "settings/connection_settings.h"

namespace vudero::fleet {

namespace {

using namespace std::string_literals;

// The keys of [defaults], which a meter may override too.
struct SettingKey {
  std::string_view name;
  // A captureless lambda from kSettingKeys that validates one value and stores it in the settings.
  void (*read)(const toml::node& value, MeterSettings& settings);
};

// ReadSettings applies this one table to both [defaults] and [[meter]], and IsSettingKey uses it
// to decide which keys RefuseUnknownKeys lets through.
constexpr SettingKey kSettingKeys[] = {
    {"attempts",
     [](const toml::node& v, MeterSettings& s) { s.attempts = ReadInteger(v, "attempts", kRepeatMin, kRepeatMax); }},
    {"pause_ms",
     [](const toml::node& v, MeterSettings& s) { s.pauseMs = ReadInteger(v, "pause_ms", kPauseMin, kPauseMax); }},
    {"every", [](const toml::node& v, MeterSettings& s) { s.every = ReadDuration(v, "every"); }},
    {"archives", [](const toml::node& v, MeterSettings& s) { s.archives = ReadArchives(v, "archives"); }},
    {"backoff", [](const toml::node& v, MeterSettings& s) { s.backoff = ReadDuration(v, "backoff"); }},
    {"backoff_max", [](const toml::node& v, MeterSettings& s) { s.backoffMax = ReadDuration(v, "backoff_max"); }},
};

// Keys only a [[meter]] table accepts, in addition to the setting keys. Their values and
// combinations are checked in ReadMeter and ReadLine.
constexpr std::string_view kMeterKeys[] = {"id",    "tcp",     "serial", "modem", "baud",
                                           "phone", "address", "system", "site"};

// What a modem takes in its dial command: anything else (a carriage return,
// a semicolon) would end the command or start another one.
constexpr std::string_view kDialCharacters = "0123456789+*#,PpTtWw -";

bool IsSettingKey(std::string_view name) {
  return std::any_of(std::begin(kSettingKeys), std::end(kSettingKeys),
                     [&](const SettingKey& key) { return key.name == name; });
}

bool IsMeterKey(std::string_view name) {
  return std::find(std::begin(kMeterKeys), std::end(kMeterKeys), name) != std::end(kMeterKeys);
}

[[noreturn]] void Refuse(int line, std::string what) { throw ConfigFault{line, std::move(what)}; }

// Refuses at the first key that is neither a setting key nor, when meterKeys is set, a meter key.
// The error carries that key's own line, not the table's.
void RefuseUnknownKeys(const toml::table& table, bool meterKeys, const std::string& where) {
  for (const auto& [key, value] : table) {
    if (IsSettingKey(key.str()) || (meterKeys && IsMeterKey(key.str()))) continue;
    Refuse(LineOf(key), "unknown key \"" + std::string(key.str()) + "\" in " + where);
  }
}

// Refuses with the caller's message when the node is not a table, as for "defaults = 3".
const toml::table& TableOf(const toml::node& node, const std::string& what) {
  const auto* table = node.as_table();
  if (table == nullptr) Refuse(LineOf(node), what);
  return *table;
}

// The settings come by value, so each key present here overrides the inherited value. Built-in
// values are the base for [defaults], and the file's [defaults] are the base for each meter.
MeterSettings ReadSettings(const toml::table& table, MeterSettings settings) {
  for (const SettingKey& key : kSettingKeys)
    if (const toml::node* value = table.get(key.name)) key.read(*value, settings);
  // Checked after the merge, so a meter that sets only "backoff" above an inherited "backoff_max"
  // is caught too. The error points at backoff_max if the table sets it, else at backoff, else at
  // the table.
  if (settings.backoffMax < settings.backoff) {
    const toml::node* culprit = table.get("backoff_max");
    if (culprit == nullptr) culprit = table.get("backoff");
    Refuse(culprit ? LineOf(*culprit) : LineOf(table), "\"backoff_max\" is shorter than \"backoff\"");
  }
  return settings;
}

TcpPeer ReadTcp(const toml::node& node) {
  const std::string text = ReadText(node, "tcp");
  // Splits at the last colon: "host:502" gives host "host" and port 502. A colon at the start, as
  // in ":502", means an empty host and is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) Refuse(LineOf(node), "\"tcp\" wants HOST:PORT, not \"" + text + "\"");
  const std::string_view port = std::string_view(text).substr(colon + 1);
  int number = 0;
  const auto res = std::from_chars(port.data(), port.data() + port.size(), number);
  // from_chars for int accepts a leading '-', so a sign is refused explicitly. An empty port
  // ("host:") and trailing characters ("502x") are refused as well.
  if (port.empty() || port.front() == '-' || res.ec != std::errc() || res.ptr != port.data() + port.size() ||
      number < kIpPortMin || number > kIpPortMax)
    Refuse(LineOf(node), "the port in \"tcp\" is a whole number from " + std::to_string(kIpPortMin) + " to " +
                             std::to_string(kIpPortMax) + ", not \"" + std::string(port) + "\"");
  return TcpPeer{text.substr(0, colon), number};
}

int ReadBaud(const toml::node& node) {
  std::string rates;
  // kBaudRates holds texts, so the integer's decimal form is compared with them. A non-integer
  // value leaves the message without its "not" part.
  for (std::string_view rate : kBaudRates) rates += (rates.empty() ? "" : ", ") + std::string(rate);
  const auto* number = node.as_integer();
  const std::string given = number ? std::to_string(number->get()) : "";
  if (number == nullptr || std::find(kBaudRates.begin(), kBaudRates.end(), given) == kBaudRates.end())
    Refuse(LineOf(node), "\"baud\" is one of " + rates + (given.empty() ? "" : ", not " + given));
  return static_cast<int>(number->get());
}

std::string ReadPhone(const toml::node& node) {
  std::string phone = ReadText(node, "phone");
  // Any character outside kDialCharacters, such as ';' or a letter other than P, T or W, refuses
  // the whole number.
  if (phone.find_first_not_of(kDialCharacters) != std::string::npos)
    Refuse(LineOf(node), "\"phone\" takes digits and + * # , P T W only, not \"" + phone + "\"");
  return phone;
}

std::string ReadSite(const toml::node& node, const LinkTarget& target) {
  // Needs the link kind, so ReadMeter calls it only after ReadLine has set the target.
  if (target.IsTcp())
    Refuse(LineOf(node), "\"site\" belongs to \"serial\" or \"modem\": a TCP meter is reached from every site");
  std::string site = ReadText(node, "site");
  if (!IsSiteName(site))
    Refuse(LineOf(node), "\"site\" wants 1 to 64 of the letters A-Z a-z, digits and . _ -, not \"" + site + "\"");
  return site;
}

// The one link of a meter: tcp, or serial with its baud, or modem with its
// baud and phone.
std::variant<SerialLine, TcpPeer> ReadLine(const toml::table& meter) {
  const toml::node* tcp = meter.get("tcp");
  const toml::node* serial = meter.get("serial");
  const toml::node* modem = meter.get("modem");
  const toml::node* baud = meter.get("baud");
  const toml::node* phone = meter.get("phone");
  std::vector<const toml::node*> links;
  for (const toml::node* link : {tcp, serial, modem})
    if (link != nullptr) links.push_back(link);
  if (links.empty()) Refuse(LineOf(meter), "a meter needs one link: \"tcp\", \"serial\" or \"modem\"");
  if (links.size() > 1) {
    const auto* later = *std::max_element(
        links.begin(), links.end(), [](const toml::node* a, const toml::node* b) { return LineOf(*a) < LineOf(*b); });
    Refuse(LineOf(*later), "a meter has one link: \"tcp\", \"serial\" and \"modem\" exclude each other");
  }
  // Checked before the TCP branch, so a tcp meter that also has "phone" is refused for the phone.
  if (phone != nullptr && modem == nullptr) Refuse(LineOf(*phone), "\"phone\" belongs to \"modem\"");
  if (tcp != nullptr) {
    if (baud != nullptr) Refuse(LineOf(*baud), "\"baud\" belongs to \"serial\" or \"modem\"");
    return ReadTcp(*tcp);
  }
  // Exactly one of serial and modem is set here, because one link was found and it is not tcp.
  SerialLine line;
  line.port = ReadText(serial ? *serial : *modem, serial ? "serial" : "modem");
  // Without "baud", the line keeps SerialLine's own default rate.
  if (baud != nullptr) line.baud = ReadBaud(*baud);
  if (modem != nullptr) {
    // A modem without a phone is refused at the meter table's line, since there is no key to point
    // at.
    if (phone == nullptr) Refuse(LineOf(meter), "a meter on \"modem\" needs \"phone\", the number to dial");
    line.phone = ReadPhone(*phone);
  }
  return line;
}

MeterConfig ReadMeter(const toml::table& table, const MeterSettings& defaults) {
  // Unknown keys are refused before any value is read, so a misspelt key is reported ahead of a
  // missing required one.
  RefuseUnknownKeys(table, true, "[[meter]]");
  MeterConfig meter;
  meter.line = LineOf(table);
  const toml::node* id = table.get("id");
  if (id == nullptr) Refuse(meter.line, "a meter needs \"id\"");
  meter.id = ReadText(*id, "id");
  meter.target.line = ReadLine(table);
  if (const toml::node* site = table.get("site")) meter.site = ReadSite(*site, meter.target);

  const toml::node* address = table.get("address");
  if (address == nullptr)
    Refuse(meter.line, "a meter needs \"address\", its network address from 0 to " + std::to_string(kNetAddrMax));
  meter.target.netAddress = ReadInteger(*address, "address", 0, kNetAddrMax);
  const toml::node* system = table.get("system");
  // When "system" is absent, meter.system keeps its default from MeterConfig.
  if (system != nullptr) meter.system = ReadInteger(*system, "system", 1, ArchiveSpanChoice::kSystems);
  // The address decides whether "system" is required (indicator addresses) or forbidden (all
  // others).
  const bool indicator = IsIndicatorAddress(meter.target.netAddress);
  if (indicator && system == nullptr)
    Refuse(LineOf(*address), "address " + std::to_string(meter.target.netAddress) +
                                 " is an indicator's: give the meter's \"system\" (1 to " +
                                 std::to_string(ArchiveSpanChoice::kSystems) + ")");
  if (!indicator && system != nullptr)
    Refuse(LineOf(*system), "\"system\" belongs to a meter on an indicator (address 65 and above), not to address " +
                                std::to_string(meter.target.netAddress));

  // Settings are read last, starting from the file's [defaults] so that each key the meter sets
  // overrides them.
  meter.settings = ReadSettings(table, defaults);
  return meter;
}

// Empty for a meter with no site, "@name" for one with a site.
std::string AtSite(const MeterConfig& meter) { return meter.site.empty() ? "" : "@" + meter.site; }

// The link as the clash messages name it: a site's line with its site.
std::string LineName(const MeterConfig& meter) { return LinkText(meter.target) + AtSite(meter); }

// Two meters answer to one request when they share a line (for a modem:
// the number it dials), an address and a system.
std::string AddressKey(const MeterConfig& meter) {
  // Appends "#address#system" to the link's name and site, so two meters on the same line with
  // address 5 and the same system produce one key and clash.
  return LineName(meter) + "#" + std::to_string(meter.target.netAddress) + "#" + std::to_string(meter.system);
}

// The device path of a serial line or a modem, with its site: one path on
// two sites is two devices.
std::string DevicePath(const MeterConfig& meter) {
  // Only a serial or modem link has a device path; a TCP meter returns empty and skips the device
  // check.
  const auto* serial = std::get_if<SerialLine>(&meter.target.line);
  if (serial == nullptr) return {};
  return serial->port + AtSite(meter);
}

// The first meter to claim an id, address key or device wins. A later one is refused at its own
// line, and the message names the first one's id and line.
void RefuseClashes(const std::vector<MeterConfig>& meters) {
  std::map<std::string, const MeterConfig*> ids, addresses, devices;
  for (const MeterConfig& meter : meters) {
    if (auto [it, fresh] = ids.emplace(meter.id, &meter); !fresh)
      Refuse(meter.line, "id \"" + meter.id + "\" is taken by the meter at line " + std::to_string(it->second->line));
    if (auto [it, fresh] = addresses.emplace(AddressKey(meter), &meter); !fresh)
      Refuse(meter.line, "address " + std::to_string(meter.target.netAddress) +
                             (meter.system ? " system " + std::to_string(meter.system) : "") + " on " +
                             LineName(meter) + " is taken by meter \"" + it->second->id + "\" (line " +
                             std::to_string(it->second->line) + ")");
    const std::string path = DevicePath(meter);
    if (path.empty()) continue;
    // One path at one site may carry several meters, as long as they agree with the first one
    // registered there on modem versus plain serial; only a mix is refused.
    if (auto [it, fresh] = devices.emplace(path, &meter);
        !fresh && it->second->target.DialsModem() != meter.target.DialsModem())
      Refuse(meter.line, "\"" + path + "\" cannot be both a serial line and a modem (meter \"" + it->second->id +
                             "\", line " + std::to_string(it->second->line) + ")");
  }
}

FleetConfig ReadConfig(const toml::table& root) {
  FleetConfig config;
  // Only "defaults" and "meter" are accepted at the top level; any other key is refused at its
  // line.
  for (const auto& [key, value] : root)
    if (key.str() != "defaults" && key.str() != "meter")
      Refuse(LineOf(key), "unknown key \"" + std::string(key.str()) + "\": the file holds [defaults] and [[meter]]");
  // [defaults] is read before any meter, whatever its place in the file, so every meter inherits
  // it.
  if (const toml::node* defaults = root.get("defaults")) {
    const toml::table& table = TableOf(*defaults, "\"defaults\" is a table: [defaults]");
    RefuseUnknownKeys(table, false, "[defaults]");
    config.defaults = ReadSettings(table, config.defaults);
  }
  if (const toml::node* meters = root.get("meter")) {
    const auto* list = meters->as_array();
    if (list == nullptr) Refuse(LineOf(*meters), "meters are tables of their own: [[meter]]");
    // Each element must itself be a table. An inline array of values is refused with the same
    // message as a non-array "meter".
    for (const toml::node& meter : *list)
      config.meters.push_back(ReadMeter(TableOf(meter, "meters are tables of their own: [[meter]]"), config.defaults));
  }
  // Runs only after every meter has been read, so any fault inside a meter is reported before any
  // clash.
  RefuseClashes(config.meters);
  return config;
}

}  // namespace

std::string ConfigError::Text() const {
  // A line of zero or less, as for file-level read errors, drops the line number: "path: what".
  if (line <= 0) return file + ": " + what;
  return file + ":" + std::to_string(line) + ": " + what;
}

// TOML syntax errors and ConfigFaults both become a ConfigError carrying fileName. Other
// exceptions propagate to the caller.
std::variant<FleetConfig, ConfigError> ParseFleetConfig(const std::string& text, const std::string& fileName) {
  try {
    return ReadConfig(toml::parse(text, fileName));
  } catch (const toml::parse_error& error) {
    return ConfigError{fileName, static_cast<int>(error.source().begin.line), std::string(error.description())};
  } catch (const ConfigFault& fault) {
    return ConfigError{fileName, fault.line, fault.what};
  }
}

std::variant<FleetConfig, ConfigError> LoadFleetConfig(const std::string& path) {
  auto text = ReadConfigFile(path);
  // A read failure is passed on unchanged, and the text is parsed only when reading succeeded.
  if (auto* error = std::get_if<ConfigError>(&text)) return std::move(*error);
  return ParseFleetConfig(std::get<std::string>(text), path);
}

std::variant<std::string, ConfigError> ReadConfigFile(const std::string& path) {
  // Binary mode, so the bytes reach the parser exactly as stored.
  std::ifstream file(path, std::ios::binary);
  if (!file) return ConfigError{path, 0, "cannot be read: "s + std::strerror(errno)};
  std::string text;
  char chunk[4096];
  // The last partial chunk fails read() but still has a nonzero gcount, so it is appended. A
  // 5000-byte file is read as 4096 bytes, then 904.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
  // A folder opens, and fails only at its first read.
  if (file.bad()) return ConfigError{path, 0, "cannot be read: "s + std::strerror(errno)};
  return text;
}

}  // namespace vudero::fleet
