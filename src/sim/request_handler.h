// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device core of the protocol: bytes in, reply bytes out. Every
// transport feeds the same handler.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "sim/frame_scanner.h"
#include "sim/sim_device.h"

namespace vudero::sim {

class RequestHandler {
 public:
  // The mutex guards the device against in-process readers (tests).
  RequestHandler(SimDevice& device, std::uint8_t address, std::mutex& deviceLock);
  // One more device on the same line, answering at its own address.
  void AddStation(SimDevice& device, std::uint8_t address, std::mutex& deviceLock);

  // Feeds what the line brought; returns one reply per request to this
  // device, in order.
  std::vector<std::vector<std::uint8_t>> Feed(const std::uint8_t* bytes, std::size_t count);
  // Drops a partial request, as after a connection ends.
  void Reset() { scanner_.Clear(); }

  // The reply to one complete request frame, or none when the frame is for
  // another address.
  std::optional<std::vector<std::uint8_t>> Answer(const std::vector<std::uint8_t>& frame);

  // Write requests answered so far: tests see what reached the device.
  int WritesServed() const { return writesServed_.load(); }

 private:
  struct Station {
    SimDevice* device;
    std::uint8_t address;
    std::mutex* lock;
  };

  static std::vector<std::uint8_t> AnswerRegisterRead(SimDevice& device, const std::vector<std::uint8_t>& frame);
  static std::vector<std::uint8_t> AnswerRecordRead(SimDevice& device, const std::vector<std::uint8_t>& frame);
  std::vector<std::uint8_t> AnswerWrite(SimDevice& device, const std::vector<std::uint8_t>& frame);

  std::vector<Station> stations_;
  FrameScanner scanner_;
  std::atomic<int> writesServed_{0};
};

}  // namespace vudero::sim
