// SPDX-License-Identifier: Apache-2.0
#pragma once
// A device on a line that keeps a clock of its own. Each request the link
// sends is answered by a script: the reply's bytes and how long the device
// thinks before it starts. The bytes then arrive one after another at the
// line's rate, and the device answers one request after another, so a late
// reply holds back the replies after it, as a real device does. Waits move
// the clock on instead of passing, so that minutes of the program's real
// timing take no time and come out the same on every run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device_peer.h"
#include "link/link_session.h"
#include "link/timing_profile.h"

namespace vudero::testing {

struct TimedAnswer {
  Bytes bytes;
  std::chrono::milliseconds after{0};  // from the request to the first bit of the reply
  // A reply that stalls: after `stallAfter` bytes the line stops for
  // `stall`, and the rest drips, one byte every `drip`.
  std::size_t stallAfter = SIZE_MAX;
  std::chrono::milliseconds stall{0};
  std::chrono::milliseconds drip{0};
};

class TimedDevice {
 public:
  // request: 0 for the first request frame the device sees.
  using Script = std::function<TimedAnswer(const Bytes& frame, int request)>;

  // byteTime: one byte on the wire (9600 Bd, 8N2 by default).
  explicit TimedDevice(Script script, std::chrono::microseconds byteTime = std::chrono::microseconds(1146))
      : script_(std::move(script)), byteTime_(byteTime) {}

  // Lines to this device for the worker, paced as `timing` and the target's
  // kind (serial or TCP) say.
  LineFactory Lines(const TimingProfile& timing);

  // From now on the line also carries a byte of noise every `every`.
  void Babble(std::chrono::microseconds every);

  // Request frames in the order sent (the modem strings left out).
  std::vector<Bytes> Frames() const { return frames_; }
  // Bytes of noise the line carried up to now.
  std::size_t NoiseBytes() const { return noiseSent_; }
  LinkClock::time_point Now() const { return now_; }
  // How long the line has run.
  std::chrono::milliseconds Elapsed() const;

  // The line's side.
  void OnSend(const std::uint8_t* bytes, std::size_t count);
  std::optional<LinkClock::time_point> NextArrival() const;
  bool Take(std::uint8_t& byte);  // a byte that has arrived by now
  void Advance(LinkClock::duration by) { now_ += by; }
  void AdvanceTo(LinkClock::time_point at) {
    if (at > now_) now_ = at;
  }
  void DropArrived();

 private:
  struct Arrival {
    LinkClock::time_point at;
    std::uint8_t byte;
  };

  Script script_;
  std::chrono::microseconds byteTime_;
  const LinkClock::time_point start_ = LinkClock::time_point{} + std::chrono::hours(1);
  LinkClock::time_point now_ = start_;
  LinkClock::time_point busyUntil_ = start_;  // the device's last byte leaves then
  std::deque<Arrival> line_;
  std::vector<Bytes> frames_;
  // Noise: one byte every babbleEvery_ from nextNoise_ on.
  std::optional<std::chrono::microseconds> babbleEvery_;
  LinkClock::time_point nextNoise_{};
  std::size_t noiseSent_ = 0;
};

}  // namespace vudero::testing
