// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every request frame goes out through the gate, so that a reply to one
// request is never taken for another's. Input already waiting when a
// request is about to go out is stale: it is discarded without waiting.
// After an attempt whose request may still be answered (nothing came, part
// of a reply, or a reply to something else), a request for anything else
// waits until the line has been quiet for one reply wait, discarding what
// comes: a late reply then ends in the discard instead of in the next
// block. The same request sent again needs no such wait: any reply to it
// carries the same bytes. Every wait here has a deadline, so a line that
// never falls silent costs bounded time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/transport.h"
#include "link/worker_state.h"

namespace vudero {

class LinkSession;

class RequestGate {
 public:
  RequestGate(WorkerState& state, LinkSession& link) : state_(state), link_(link) {}

  // Sends one request that expects up to replyBytes on the wire. False,
  // with nothing sent, when the line did not fall quiet before it.
  bool Send(const std::uint8_t* frame, std::size_t count, std::size_t replyBytes);
  // The attempt of the last request is over and its device may yet send a
  // reply (or the rest of one): nothing came, part of a reply, or a reply
  // to something else.
  void ReplyMayStillCome();

  // The time by which an attempt sent now and expecting replyBytes must
  // end: the first-byte wait and one gap wait of the reader, and twice the
  // reply's time on the wire.
  LinkClock::time_point AttemptDeadline(std::size_t replyBytes) const;
  // The reader's wait for a reply's first byte, in ms.
  std::int32_t ReplyWaitMs() const;
  // Discards input until none has come for quietMs since quietFrom or
  // since the last byte, giving up at `until`. True when the line fell quiet.
  bool DiscardUntilQuiet(std::int32_t quietMs, LinkClock::time_point quietFrom, LinkClock::time_point until);

 private:
  // Takes what is already waiting, and on a serial line what comes within
  // the silence that parts two frames (3.5 characters), for at most one
  // empty poll's time.
  void DiscardPending();

  WorkerState& state_;
  LinkSession& link_;
  std::vector<std::uint8_t> lastRequest_;
  bool unanswered_ = false;
  LinkClock::time_point unansweredSince_{};  // when that attempt ended
};

}  // namespace vudero
