// SPDX-License-Identifier: Apache-2.0
#include "link/frame_observer.h"

namespace vudero {

void FrameQueue::OnFrame(ObservedFrame frame) {
  std::lock_guard<std::mutex> guard(lock_);
  // When the queue is full, the oldest frame is dropped, so the worker never waits on the reader
  // for room.
  if (frames_.size() >= capacity_) {
    frames_.pop_front();
    ++dropped_;
  }
  frames_.push_back(std::move(frame));
}

std::vector<ObservedFrame> FrameQueue::Take(std::size_t* dropped) {
  std::deque<ObservedFrame> taken;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Swapping under the lock leaves the moves into the vector outside it, which keeps OnFrame's
    // wait short.
    taken.swap(frames_);
    if (dropped) *dropped = dropped_;
    dropped_ = 0;
  }
  return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

void FrameGrouper::Sent(const std::uint8_t* bytes, std::size_t count) {
  FrameObserver* observer = observer_.load();
  if (!observer) return;
  // The gathered reply is handed over first, so it precedes this request in the queue.
  EndOfReply();
  observer->OnFrame({std::chrono::system_clock::now(), FrameDirection::Sent, {bytes, bytes + count}});
}

void FrameGrouper::Received(std::uint8_t byte) {
  if (!observer_.load()) return;
  if (received_.bytes.empty()) {
    received_.at = std::chrono::system_clock::now();
    received_.direction = FrameDirection::Received;
  }
  received_.bytes.push_back(byte);
}

void FrameGrouper::EndOfReply() {
  FrameObserver* observer = observer_.load();
  // The reply is cleared even when no observer is attached any more, so stale bytes never join the
  // next reply.
  if (received_.bytes.empty()) return;
  if (observer) observer->OnFrame(std::move(received_));
  received_ = {};
}

}  // namespace vudero
