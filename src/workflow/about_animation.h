// SPDX-License-Identifier: Apache-2.0
#pragma once
// The About window's picture and its click animation, pure decoration: a
// 10 ms timer, off until the picture is clicked, calls Tick(); the window
// places the picture and the two greeting pictures where the scene says.
//
// A click at rest sends the picture up 50 pixels and back down (the timer
// stops when it rests again). A click at the top of that path sets the
// greeting flag: the timer then runs on, shows the first greeting at tick
// 100, the second in its place at tick 240, hides it at 380, and from tick
// 500 the picture hops to the right until it is past x = 300, where it
// returns to rest. A double click while the counter is not positive clears
// the flag.

namespace vudero {

struct AboutScene {
  int left = 0;
  int top = 0;
  bool timerOn = false;
  bool greeting1 = false;  // shown at (kGreetingLeft, kGreetingTop)
  bool greeting2 = false;  // takes the first one's place
};

class AboutAnimation {
 public:
  static constexpr int kRestLeft = 92;
  static constexpr int kHighestTop = 10;
  static constexpr int kGreetingLeft = 99;
  static constexpr int kGreetingTop = 39;
  static constexpr int kRightEdge = 300;

  // The picture rests at (kRestLeft, restTop), as the window was built.
  explicit AboutAnimation(int restTop);

  void Click();
  void DoubleClick();
  void Tick();

  const AboutScene& Scene() const { return scene_; }
  int Counter() const { return counter_; }
  bool Greeting() const { return greeting_; }

 private:
  void Rest();

  int restTop_;
  int counter_ = 0;
  bool greeting_ = false;
  AboutScene scene_;
};

}  // namespace vudero
