// SPDX-License-Identifier: Apache-2.0
#include "sim/modem_line.h"

#include <algorithm>
#include <cctype>

namespace vudero::sim {
namespace {

constexpr std::size_t kLongestCommand = 256;
const std::string kOk = "\r\nOK\r\n";

std::string Normalised(const std::string& line) {
  std::string out;
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ModemLine::ModemLine(std::string dialAnswer, std::chrono::milliseconds guard)
    : dialAnswer_(std::move(dialAnswer)), guard_(guard) {}

void ModemLine::HangUp() {
  connected_ = false;
  pluses_ = 0;
  line_.clear();
}

ModemLine::Output ModemLine::Feed(const std::uint8_t* bytes, std::size_t count, Clock::time_point now) {
  Output out;
  const bool afterPause = now - lastByte_ >= guard_;
  lastByte_ = now;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    if (connected_) {
      // The escape counts only after a pause, so "+++" inside a frame is data.
      if (b == '+' && (pluses_ > 0 || (i == 0 && afterPause))) {
        if (++pluses_ == 3) {
          connected_ = false;
          pluses_ = 0;
          out.toLine += kOk;
        }
        continue;
      }
      out.toDevice.insert(out.toDevice.end(), static_cast<std::size_t>(pluses_), '+');
      pluses_ = 0;
      out.toDevice.push_back(b);
      continue;
    }
    if (b == '\r' || b == '\n') {
      if (!line_.empty()) HandleCommand(Normalised(line_), out);
      line_.clear();
    } else if (line_.size() < kLongestCommand) {
      line_ += static_cast<char>(b);
    }
  }
  return out;
}

void ModemLine::HandleCommand(const std::string& received, Output& out) {
  // Line noise before the command is skipped, as a modem hunts for "AT".
  const std::size_t at = received.find("AT");
  if (at == std::string::npos) return;
  const std::string line = received.substr(at);
  // The program's echo-off and quiet line: quiet means no answer.
  if (line == "ATE0Q1") return;
  if (line.rfind("ATD", 0) == 0) {
    if (dialAnswer_.empty()) return;
    out.toLine += "\r\n" + dialAnswer_ + "\r\n";
    connected_ = dialAnswer_.find("CONNECT") != std::string::npos;
    return;
  }
  out.toLine += kOk;
}

}  // namespace vudero::sim
