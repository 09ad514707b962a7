// SPDX-License-Identifier: Apache-2.0
#pragma once
// Watching the frames of the link as they pass: the trace hands every
// frame sent and every reply received to an observer, if one is attached.
// An observer is called on the worker thread and must return at once.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace vudero {

enum class FrameDirection { Sent, Received };

struct ObservedFrame {
  std::chrono::system_clock::time_point at;  // the frame's first byte
  FrameDirection direction = FrameDirection::Sent;
  std::vector<std::uint8_t> bytes;
};

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void OnFrame(ObservedFrame frame) = 0;
};

// A bounded queue between the worker and whoever shows the frames: the
// worker never waits for the reader; past `capacity` the oldest waiting
// frames are dropped and counted.
class FrameQueue final : public FrameObserver {
 public:
  explicit FrameQueue(std::size_t capacity = 10000) : capacity_(capacity) {}

  void OnFrame(ObservedFrame frame) override;
  // Everything waiting, oldest first, and how many frames were dropped
  // since the last call.
  std::vector<ObservedFrame> Take(std::size_t* dropped = nullptr);

 private:
  std::mutex lock_;
  std::deque<ObservedFrame> frames_;
  std::size_t capacity_;
  std::size_t dropped_ = 0;
};

// Groups the bytes of the trace into frames: the bytes of one send are one
// frame; received bytes gather until the next send or the end of the
// operation.
class FrameGrouper {
 public:
  // May change while the worker runs (the monitor opens and closes).
  void Attach(FrameObserver* observer) { observer_.store(observer); }
  void Sent(const std::uint8_t* bytes, std::size_t count);
  void Received(std::uint8_t byte);
  // Hands over the reply gathered so far.
  void EndOfReply();

 private:
  std::atomic<FrameObserver*> observer_{nullptr};
  ObservedFrame received_;
};

}  // namespace vudero
