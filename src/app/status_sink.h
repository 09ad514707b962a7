// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs the worker's status captions on the UI thread while the worker
// waits, as its synchronised caption routine expects. The wait gives up once
// the window is closing, so a worker never hangs on a window that has
// stopped processing events, and a worker left running at exit never
// reaches a window that is gone. Copies share one state.

#include <memory>
#include <string>

class QWidget;

namespace vudero {

class UiStatusSink {
 public:
  explicit UiStatusSink(QWidget* window);

  // Worker thread: set the window caption and wait until it is shown.
  void operator()(const std::string& caption) const;
  // UI thread: from now on the window is not touched and nobody waits.
  void Close();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vudero
