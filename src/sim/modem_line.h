// SPDX-License-Identifier: Apache-2.0
#pragma once
// A dial-up modem in front of the device: AT commands in command state,
// protocol bytes once a call is up. "+++" after a guard pause returns to
// command state; "ATH" hangs up.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vudero::sim {

class ModemLine {
 public:
  using Clock = std::chrono::steady_clock;

  // dialAnswer is what the modem says to "ATD..." (for example
  // "CONNECT 9600" or "BUSY"); an empty text answers nothing. The call
  // is up when the answer contains CONNECT.
  explicit ModemLine(std::string dialAnswer, std::chrono::milliseconds guard = std::chrono::milliseconds(1000));

  struct Output {
    std::string toLine;                  // modem answers
    std::vector<std::uint8_t> toDevice;  // protocol bytes of a call
  };
  Output Feed(const std::uint8_t* bytes, std::size_t count, Clock::time_point now);

  bool Connected() const { return connected_; }
  // The carrier is gone (line dropped, port closed with DTR low).
  void HangUp();

 private:
  void HandleCommand(const std::string& received, Output& out);

  std::string dialAnswer_;
  std::chrono::milliseconds guard_;
  bool connected_ = false;
  int pluses_ = 0;
  std::string line_;
  Clock::time_point lastByte_{};
};

}  // namespace vudero::sim
