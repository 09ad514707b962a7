// SPDX-License-Identifier: Apache-2.0
#pragma once
// Helpers shared by the simulator tests: a device on a clock the test
// moves, and readers of the device's big-endian block.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/byte_order.h"
#include "sim/civil_time.h"
#include "sim/request_handler.h"
#include "sim/sim_device.h"

namespace vudero::sim::testing {

// A computer clock that stands still unless the test moves it.
struct ManualClock {
  std::shared_ptr<CivilSeconds> now = std::make_shared<CivilSeconds>(JoinCivil(2026, 6, 24, 14, 5, 9));
  DeviceClock Device() const {
    auto shared = now;
    return DeviceClock([shared] { return *shared; });
  }
};

struct DeviceUnderTest {
  explicit DeviceUnderTest(DeviceKind kind = DeviceKind::Heat, std::uint64_t seed = 7, int systems = 1,
                           std::uint8_t address = 1) {
    DeviceSetup setup;
    setup.kind = kind;
    setup.seed = seed;
    setup.systems = systems;
    setup.address = address;
    setup.clock = clock.Device();
    device = MakeDevice(setup);
    handler = std::make_unique<RequestHandler>(*device, address, lock);
  }

  std::vector<std::uint8_t> Registers(std::uint32_t address, std::size_t length) {
    std::vector<std::uint8_t> out(length);
    device->Refresh();
    device->ReadRegisters(address, length, out.data());
    return out;
  }
  std::uint32_t Be(std::uint32_t address, int width) {
    return GetBe(Registers(address, static_cast<std::size_t>(width)).data(), width);
  }
  // One request in, the replies out.
  std::vector<std::vector<std::uint8_t>> Send(const std::vector<std::uint8_t>& bytes) {
    return handler->Feed(bytes.data(), bytes.size());
  }

  ManualClock clock;
  std::mutex lock;
  std::unique_ptr<SimDevice> device;
  std::unique_ptr<RequestHandler> handler;
};

}  // namespace vudero::sim::testing
