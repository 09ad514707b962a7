// SPDX-License-Identifier: Apache-2.0
#include "sim/options.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "sim/civil_time.h"
#include "sim/fleet_roster.h"

namespace vudero::sim {

const char* const kUsage =
    "usage: vudero-sim [--device heat|flow-e|flow-p|indicator] [--systems 1..8]\n"
    "                  [--scheme N] [--seed N] (--tcp PORT | --pty PATH [--modem])\n"
    "                  [--modem-reply TEXT] [--modem-guard MS] [--address N] [--baud N] [--reply-delay MS]\n"
    "                  [--fault silent|short|bad-crc|no-carrier|garbage|stray-before|stray-after|\n"
    "                           flipped-bit|exception|other-address|dropped|slow]\n"
    "                  [--fault-every K] [--fault-times N] [--fault-delay MS]\n"
    "                  [--save-image FILE]\n"
    "                  [--clock-start YYYY-MM-DDTHH:MM:SS] [--clock-rate R]\n"
    "       vudero-sim --fleet N (--tcp 0 | --pty PATH) [--fleet-list FILE] [--fleet-config FILE]\n"
    "                  [--fleet-silent K] [--fleet-faulty K] [--seed N] [--baud N] [--reply-delay MS]\n"
    "                  [--clock-start YYYY-MM-DDTHH:MM:SS] [--clock-rate R]\n"
    "       vudero-sim --help | --version\n"
    "\n"
    "--clock-start sets the device clock at start (default: the computer's time); --clock-rate runs it R\n"
    "device seconds per real second (0 stands still). --fleet serves N meters of mixed kinds on a port of\n"
    "127.0.0.1 each (--tcp 0), or heat meters and flowmeters at addresses 1..N on one pty as an RS-485\n"
    "line (--pty, N <= 64); K of them never answer (--fleet-silent) and K spoil every reply\n"
    "(--fleet-faulty). --fleet-list writes \"port address kind serial system state\" per meter and\n"
    "indicator system (the pty's path in place of the port), --fleet-config a vudero-poll configuration;\n"
    "without --fleet-list the list follows the start line on standard output.\n";

namespace {

// Accepts only when the whole text is a decimal integer within [lo, hi]. std::from_chars takes no
// leading '+' or space, so "+5", " 5" and "5x" all fail, as does a value too large for int64
// (error code set). On failure `out` must not be used, and callers return before reading it.
bool ToNumber(const std::string& text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// Upper bound for --clock-rate, in device seconds per real second.
constexpr double kFastestClock = 1e6;

// What the meters of a fleet choose for themselves cannot be given for all.
std::string RefuseForFleet(const SimOptions& o) {
  // The defaults (Heat, one system, scheme and address -1) stand for "not given", so an explicit
  // "--device heat" or "--systems 1" passes unnoticed with --fleet.
  if (o.kind != DeviceKind::Heat || o.systems != 1) return "--fleet chooses the devices itself";
  if (o.scheme != -1) return "--fleet chooses the schemes itself";
  if (o.address != -1) return "--fleet chooses the addresses itself";
  if (o.fault != FaultKind::None) return "--fleet takes --fleet-silent and --fleet-faulty in place of --fault";
  if (o.modem) return "--fleet serves no modem";
  if (!o.saveImage.empty()) return "--fleet saves no image";
  // An absent --tcp passes here; whether one of --tcp and --pty was given is settled in
  // ParseOptions before this runs.
  if (o.tcpPort && *o.tcpPort != 0) return "--fleet takes --tcp 0: every meter gets a free port";
  return {};
}

std::string CheckFleet(const CommandLine& c) {
  const FleetOptions& f = c.fleet;
  // Zero counts and empty paths mean "not given", so "--fleet-silent 0" without --fleet is still
  // accepted.
  if (f.count == 0) {
    if (f.silent != 0 || f.faulty != 0 || !f.listPath.empty() || !f.configPath.empty())
      return "--fleet-list, --fleet-config, --fleet-silent and --fleet-faulty need --fleet";
    return {};
  }
  if (std::string refused = RefuseForFleet(c.device); !refused.empty()) return refused;
  // The pty limit applies only to a shared pty line; over TCP only the kMaxFleet range checked
  // during parsing bounds the count.
  if (!c.device.ptyPath.empty() && f.count > kMaxSharedLineMeters)
    return "a fleet on one pty has at most " + std::to_string(kMaxSharedLineMeters) + " meters";
  // For example, --fleet 5 with 3 silent and 3 faulty gives 6 > 5 and is refused, while 3 + 2 = 5
  // passes, leaving no meter that answers correctly.
  if (f.silent + f.faulty > f.count) return std::string("--fleet-silent and --fleet-faulty exceed --fleet");
  return {};
}

}  // namespace

// Returns the first error met. A repeated option overwrites its earlier value, and the
// cross-option checks run only after every argument is read, so order does not matter.
std::variant<CommandLine, std::string> ParseOptions(const std::vector<std::string>& args) {
  CommandLine c;
  SimOptions& o = c.device;
  FleetOptions& fleet = c.fleet;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--modem") {
      o.modem = true;
      continue;
    }
    // Every name but --modem takes the next argument as its value, even one starting with "--":
    // "--pty --modem" sets the pty path to "--modem". An unknown name in last place is reported
    // here as needing a value rather than as unknown.
    if (i + 1 >= args.size()) return name + " needs a value";
    const std::string& value = args[++i];
    std::int64_t n = 0;
    auto number = [&](std::int64_t lo, std::int64_t hi) { return ToNumber(value, lo, hi, n); };
    // Built for every option, but returned only for names the chain below recognises.
    const std::string bad = std::string("bad value for ").append(name).append(": ").append(value);
    if (name == "--device") {
      const auto kind = ParseDeviceKind(value);
      if (!kind) return bad;
      o.kind = *kind;
    } else if (name == "--systems") {
      if (!number(1, 8)) return bad;
      o.systems = static_cast<int>(n);
    } else if (name == "--scheme") {
      if (!number(0, 13)) return bad;
      o.scheme = static_cast<int>(n);
    } else if (name == "--seed") {
      // Parsed as a signed number, so seeds above INT64_MAX cannot be given.
      if (!number(0, INT64_MAX)) return bad;
      o.seed = static_cast<std::uint64_t>(n);
    } else if (name == "--tcp") {
      if (!number(0, 65535)) return bad;
      o.tcpPort = static_cast<int>(n);
    } else if (name == "--pty") {
      if (value.empty()) return bad;
      o.ptyPath = value;
    } else if (name == "--modem-reply") {
      o.modemReply = value;
    } else if (name == "--modem-guard") {
      if (!number(0, 10000)) return bad;
      o.modemGuardMs = static_cast<int>(n);
    } else if (name == "--address") {
      if (!number(0, 255)) return bad;
      o.address = static_cast<int>(n);
    } else if (name == "--baud") {
      if (!number(0, 1000000)) return bad;
      o.pacing.baud = static_cast<int>(n);
    } else if (name == "--reply-delay") {
      if (!number(0, 600000)) return bad;
      o.pacing.replyDelayMs = static_cast<int>(n);
    } else if (name == "--fault") {
      const auto kind = ParseFaultKind(value);
      if (!kind) return bad;
      o.fault = *kind;
    } else if (name == "--fault-every") {
      // At least 1, while --fault-times may be 0.
      if (!number(1, INT32_MAX)) return bad;
      o.faultEvery = static_cast<int>(n);
    } else if (name == "--fault-times") {
      if (!number(0, INT32_MAX)) return bad;
      o.faultTimes = static_cast<int>(n);
    } else if (name == "--fault-delay") {
      if (!number(0, 600000)) return bad;
      o.faultDelayMs = static_cast<int>(n);
    } else if (name == "--save-image") {
      if (value.empty()) return bad;
      o.saveImage = value;
    } else if (name == "--clock-start") {
      o.clockStart = ParseCivil(value);
      if (!o.clockStart) return bad;
    } else if (name == "--clock-rate") {
      const char* end = value.data() + value.size();
      // The negated range test also refuses "nan", which from_chars can parse, because every
      // comparison with NaN is false.
      const auto [ptr, ec] = std::from_chars(value.data(), end, o.clockRate);
      if (ec != std::errc() || ptr != end || !(o.clockRate >= 0 && o.clockRate <= kFastestClock)) return bad;
    } else if (name == "--fleet") {
      if (!number(1, kMaxFleet)) return bad;
      fleet.count = static_cast<int>(n);
    } else if (name == "--fleet-silent" || name == "--fleet-faulty") {
      if (!number(0, kMaxFleet)) return bad;
      (name == "--fleet-silent" ? fleet.silent : fleet.faulty) = static_cast<int>(n);
    } else if (name == "--fleet-list" || name == "--fleet-config") {
      if (value.empty()) return bad;
      (name == "--fleet-list" ? fleet.listPath : fleet.configPath) = value;
    } else {
      return "unknown option " + name;
    }
  }
  // Exactly one transport: both or neither is refused. An empty ptyPath means "not given", which
  // is why --pty "" was refused above.
  if (o.tcpPort.has_value() == !o.ptyPath.empty()) return std::string("give one of --tcp and --pty");
  if (o.modem && o.ptyPath.empty()) return std::string("--modem needs --pty");
  if (std::string refused = CheckFleet(c); !refused.empty()) return refused;
  return c;
}

}  // namespace vudero::sim
