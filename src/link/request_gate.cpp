// SPDX-License-Identifier: Apache-2.0
#include "link/request_gate.h"

#include <algorithm>
#include <chrono>

#include "link/link_session.h"

namespace vudero {

std::int32_t RequestGate::ReplyWaitMs() const { return state_.waitBudget * link_.EmptyPollMs(); }

LinkClock::time_point RequestGate::AttemptDeadline(std::size_t replyBytes) const {
  return link_.Now() + 2 * std::chrono::milliseconds(ReplyWaitMs()) + 2 * link_.WireTime(replyBytes);
}

bool RequestGate::Send(const std::uint8_t* frame, std::size_t count, std::size_t replyBytes) {
  const bool sameAgain = std::equal(frame, frame + count, lastRequest_.begin(), lastRequest_.end());
  if (unanswered_ && !sameAgain && !state_.Cancelled()) {
    // A reply wait of silence after the attempt that went unanswered, and
    // after the last byte: a reply later than the wait is still caught.
    const LinkClock::time_point quietFrom = std::max(unansweredSince_, link_.LastInputAt());
    if (!DiscardUntilQuiet(ReplyWaitMs(), quietFrom, AttemptDeadline(replyBytes))) return false;
    unanswered_ = false;
  }
  // What arrives during the line's pause before a frame is stale too.
  link_.PauseBeforeFrame();
  DiscardPending();
  link_.SendAfterPause(frame, count);
  lastRequest_.assign(frame, frame + count);
  return true;
}

void RequestGate::ReplyMayStillCome() {
  unanswered_ = true;
  unansweredSince_ = link_.Now();
}

bool RequestGate::DiscardUntilQuiet(std::int32_t quietMs, LinkClock::time_point quietFrom,
                                    LinkClock::time_point until) {
  const auto quiet = std::chrono::milliseconds(quietMs);
  for (;;) {
    // Nothing more can come on a closed line, and a cancel waits for nothing.
    if (state_.Cancelled() || !link_.IsOpen()) return true;
    std::uint8_t byte = 0;
    if (link_.ReceivePendingByte(byte)) {
      quietFrom = link_.LastInputAt();
      if (quietFrom >= until) return false;
      continue;
    }
    const LinkClock::time_point now = link_.Now();
    if (now - quietFrom >= quiet) return true;
    if (now >= until) return false;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(quietFrom + quiet, until) - now);
    link_.WaitForInput(static_cast<std::int32_t>(std::max<std::int64_t>(wait.count(), 1)));
  }
}

void RequestGate::DiscardPending() {
  const LinkClock::time_point now = link_.Now();
  DiscardUntilQuiet(link_.FrameGapMs(), now, now + std::chrono::milliseconds(link_.EmptyPollMs()));
}

}  // namespace vudero
