// SPDX-License-Identifier: Apache-2.0
#include "sim/options.h"

#include <charconv>
#include <cstdint>

namespace vudero::sim {

const char* const kUsage =
    "usage: vudero-sim [--device heat|flow-e|flow-p|indicator] [--systems 1..8]\n"
    "                  [--scheme N] [--seed N] (--tcp PORT | --pty PATH [--modem])\n"
    "                  [--modem-reply TEXT] [--modem-guard MS] [--address N] [--baud N] [--reply-delay MS]\n"
    "                  [--fault silent|short|bad-crc|no-carrier|garbage|stray-before|stray-after|\n"
    "                           flipped-bit|exception|other-address|dropped|slow]\n"
    "                  [--fault-every K] [--fault-times N] [--fault-delay MS]\n"
    "                  [--save-image FILE]\n"
    "       vudero-sim --help | --version\n";

namespace {

bool ToNumber(const std::string& text, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

}  // namespace

std::variant<SimOptions, std::string> ParseOptions(const std::vector<std::string>& args) {
  SimOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--modem") {
      o.modem = true;
      continue;
    }
    if (i + 1 >= args.size()) return name + " needs a value";
    const std::string& value = args[++i];
    std::int64_t n = 0;
    auto number = [&](std::int64_t lo, std::int64_t hi) { return ToNumber(value, lo, hi, n); };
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
    } else {
      return "unknown option " + name;
    }
  }
  if (o.tcpPort.has_value() == !o.ptyPath.empty()) return std::string("give one of --tcp and --pty");
  if (o.modem && o.ptyPath.empty()) return std::string("--modem needs --pty");
  return o;
}

}  // namespace vudero::sim
