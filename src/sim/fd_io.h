// SPDX-License-Identifier: Apache-2.0
#pragma once
// Byte I/O on the file descriptors of the transports.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sim/line_session.h"

namespace vudero::sim {

// Writes all bytes, pacing them as the line would; false when the peer is
// gone or stop was requested.
bool SendPaced(int fd, const Outgoing& out, const Pacing& pacing, const std::atomic<bool>& stop);

// Waits up to timeoutMs for fd to become readable. Returns the poll revents.
short WaitReadable(int fd, int timeoutMs);

}  // namespace vudero::sim
