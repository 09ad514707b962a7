// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every pause, poll length and wait budget of the link in one place, so that
// tests and benchmarks can run the same code with short pauses.

#include <cstdint>

namespace vudero {

struct TimingProfile {
  // Serial one-byte read gives up after this long (50 ms interval + 50 ms).
  std::int32_t serialReadTimeoutMs = 100;
  // Pause after an empty poll of the reply reader.
  std::int32_t serialPollPauseMs = 120;
  std::int32_t tcpPollPauseMs = 10;
  // Pause after closing a serial port before reopening it.
  std::int32_t reopenPauseMs = 10;
  // Deliberate pause before every TCP send (and before its one retry).
  std::int32_t tcpSendPauseMs = 100;
  // How long a non-blocking TCP send may wait for room.
  std::int32_t tcpSendTimeoutMs = 100;
  // How long a TCP connect waits to learn whether the peer takes it; a
  // connection not up by then is used as it is.
  std::int32_t tcpConnectWaitMs = 3000;
  // Modem: pause before each dialling attempt, guard time around "+++".
  std::int32_t modemDialPauseMs = 500;
  std::int32_t modemGuardMs = 1500;

  // Reply wait budgets, in polls.
  std::int32_t directWaitBudget = 100;
  std::int32_t modemWaitBudget = 5;
  std::int32_t modemDialWaitBudget = 10;
  std::int32_t modemConnectedWaitBudget = 150;
  std::int32_t modemResetFirstBudget = 5;
  std::int32_t modemDialFirstBudget = 700;

  // The slowest rate a reply may travel at where the program does not set
  // it: behind a TCP gateway, or over a modem connection slower than the
  // port. An attempt's deadline allows for it.
  std::int32_t slowestLineBaud = 1200;

  static TimingProfile Default() { return {}; }
  // Short pauses, the same budgets: a timeout takes as many polls as with
  // Default(), each of them quicker.
  static TimingProfile Fast() {
    TimingProfile fast;
    fast.serialReadTimeoutMs = 1;
    fast.serialPollPauseMs = 2;
    fast.tcpPollPauseMs = 1;
    fast.reopenPauseMs = 0;
    fast.tcpSendPauseMs = 0;
    fast.modemDialPauseMs = 1;
    fast.modemGuardMs = 1;
    return fast;
  }
};

}  // namespace vudero
