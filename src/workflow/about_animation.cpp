// SPDX-License-Identifier: Apache-2.0
#include "workflow/about_animation.h"

#include <cstdlib>

namespace vudero {

namespace {

// The bounce counts up from -100 and ends at 0, so it lasts 100 ticks.
constexpr int kStartCounter = -100;
constexpr int kRiseTicks = 50;
constexpr int kFirstGreetingTick = 100;
constexpr int kSecondGreetingTick = 240;
constexpr int kGreetingsGoneTick = 380;
constexpr int kHopsFromTick = 500;
constexpr int kHopPeriod = 40;  // ticks of one hop and the pause after it
constexpr int kHopTicks = 20;   // ticks of one hop: a triangle of height 10
constexpr int kHopHeight = 10;

// A rise and fall over 20 phases: phase 0 gives 0, 5 gives 5, 10 gives the peak 10, 20 gives 0
// again.
int Triangle(int phase) { return kHopHeight - std::abs(phase - kHopHeight); }

}  // namespace

AboutAnimation::AboutAnimation(int restTop) : restTop_(restTop) {
  scene_.left = kRestLeft;
  scene_.top = restTop;
}

void AboutAnimation::Rest() {
  scene_.timerOn = false;
  scene_.left = kRestLeft;
  scene_.top = restTop_;
}

void AboutAnimation::Click() {
  // A new bounce starts only from rest with the timer off; a click while the picture is at
  // kHighestTop sets the greeting flag instead.
  if (scene_.top == restTop_ && !scene_.timerOn) {
    counter_ = kStartCounter;
    scene_.timerOn = true;
    scene_.greeting1 = scene_.greeting2 = false;
  } else if (scene_.top == kHighestTop) {
    greeting_ = true;
  }
}

void AboutAnimation::DoubleClick() {
  // A positive counter means the greeting sequence is running, and then a double click does
  // nothing.
  if (counter_ > 0) return;
  greeting_ = false;
  // With the counter reset to 0 the timer keeps running, and the next positive ticks put the
  // picture to rest once the counter passes 100.
  counter_ = 0;
  scene_.greeting1 = scene_.greeting2 = false;
}

void AboutAnimation::Tick() {
  if (!scene_.timerOn) return;
  ++counter_;
  if (counter_ <= 0) {
    // Up for the first 50 ticks, then down until it rests.
    if (counter_ - kStartCounter <= kRiseTicks) {
      --scene_.top;
    } else if (scene_.top < restTop_) {
      ++scene_.top;
    }
    // At counter 0 the bounce is over; without the greeting flag the timer stops, with it the
    // counter goes on into positive values.
    if (counter_ == 0 && !greeting_) scene_.timerOn = false;
    return;
  }
  if (!greeting_) {
    if (counter_ > kFirstGreetingTick) Rest();
    return;
  }
  if (counter_ == kFirstGreetingTick) scene_.greeting1 = true;
  if (counter_ == kSecondGreetingTick) {
    scene_.greeting1 = false;
    scene_.greeting2 = true;
  }
  if (counter_ == kGreetingsGoneTick) scene_.greeting2 = false;
  if (counter_ > kHopsFromTick) {
    // The first hop starts at counter 501 (phase 0); each 40-tick period is 20 ticks of hop and 20
    // of pause.
    const int phase = (counter_ - kHopsFromTick - 1) % kHopPeriod;
    if (phase < kHopTicks) {
      scene_.top = kHighestTop - Triangle(phase);
      // The picture moves one pixel right per hop tick, 20 per hop.
      ++scene_.left;
    }
  }
  // Starting from 92 the picture is at 292 after ten hops and passes 300 on the ninth tick of the
  // eleventh hop.
  if (scene_.left > kRightEdge) Rest();
}

}  // namespace vudero
