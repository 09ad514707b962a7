// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a command over a line shows on standard error while the worker runs:
// on a terminal the progress and the error count, as the window's progress
// panel does; with --verbose a line per request and reply. Never on
// standard output, which belongs to the command's result.

#include <cstdint>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "link/frame_observer.h"

namespace vudero {

// "[#########-----------]  45 %  errors 2": progress 0..100 (above is shown as 100).
std::string ProgressLine(int progress, int errors);

// "> адрес 1, функция 0x03: ..." for a request, "< ..." for a reply.
std::string ExchangeLine(const ObservedFrame& frame);

class OperationWatch {
 public:
  // `terminal`: whether `out` is a terminal, where the progress line redraws itself.
  OperationWatch(Verbosity verbosity, std::ostream& out, bool terminal);
  ~OperationWatch();  // ends a progress line with its line end
  OperationWatch(const OperationWatch&) = delete;
  OperationWatch& operator=(const OperationWatch&) = delete;

  // Whether frames are wanted (attach a queue to the worker).
  bool WantsFrames() const { return verbosity_ == Verbosity::Verbose; }
  // The frames taken since the last call, then the progress.
  void Show(FrameQueue& frames, int progress, int errors);

 private:
  void ClearProgress();

  Verbosity verbosity_;
  std::ostream& out_;
  bool showsProgress_;
  std::string shown_;  // the progress line on the screen now
};

// Whether standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace vudero
