// SPDX-License-Identifier: Apache-2.0
// The simulator listens on the network: its request handler (and the frame
// scanner inside it) on any byte stream, cut into pieces as a socket may
// deliver them. Every frame the scanner returns carries a good CRC.
// Input: byte 0 picks the device kind and the piece length; the rest is
// what the line brings.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "link/crc16.h"
#include "sim/civil_time.h"
#include "sim/frame_scanner.h"
#include "sim/request_handler.h"
#include "sim/sim_device.h"

using namespace vudero;
using namespace vudero::sim;

namespace {

// One device of each kind, made once: making one builds its archives.
SimDevice& Device(int kind) {
  static std::unique_ptr<SimDevice> devices[4];
  if (!devices[kind]) {
    DeviceSetup setup;
    setup.kind = static_cast<DeviceKind>(kind);
    setup.address = kind == 3 ? 65 : 1;
    setup.clock = DeviceClock([] { return JoinCivil(2026, 6, 24, 14, 5, 9); });
    devices[kind] = MakeDevice(setup);
  }
  return *devices[kind];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] & 3;
  const std::size_t piece = 1 + (data[0] >> 2);
  std::mutex lock;
  RequestHandler handler(Device(kind), kind == 3 ? 65 : 1, lock);
  FrameScanner scanner;
  for (std::size_t i = 1; i < size; i += piece) {
    const std::size_t n = std::min(piece, size - i);
    handler.Feed(data + i, n);
    scanner.Append(data + i, n);
    while (auto frame = scanner.Next()) {
      if (frame->size() < 4) std::abort();
      const std::uint16_t crc = Crc16(frame->data(), frame->size() - 2);
      if ((crc & 0xFF) != (*frame)[frame->size() - 2] || (crc >> 8) != (*frame)[frame->size() - 1]) std::abort();
    }
  }
  return 0;
}
