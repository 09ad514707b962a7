// SPDX-License-Identifier: Apache-2.0
#include "cli/operation_watch.h"

#include <unistd.h>

#include <algorithm>

#include "link/frame_decoder.h"

namespace vudero {
namespace {

constexpr int kBarWidth = 20;
// Back to the line's start and erased to its end.
constexpr const char* kEraseLine = "\r\033[K";

}  // namespace

// Clamps progress to 0..100 and then fills kBarWidth cells in proportion, rounding down: 45 gives
// 45*20/100 = 9 '#' and 11 '-'.
std::string ProgressLine(int progress, int errors) {
  const int percent = std::clamp(progress, 0, 100);
  const int filled = percent * kBarWidth / 100;
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] ";
  // The percent is right-aligned in three columns: 5 becomes "  5" and 100 stays "100". The clamp
  // keeps it to at most three digits, so 3 - size is never negative.
  const std::string number = std::to_string(percent);
  line += std::string(3 - number.size(), ' ') + number + " %  errors " + std::to_string(errors);
  return line;
}

std::string ExchangeLine(const ObservedFrame& frame) {
  const char* arrow = frame.direction == FrameDirection::Sent ? "> " : "< ";
  return arrow + DescribeFrame(frame.direction, frame.bytes).text;
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// The progress line is drawn only on a terminal and never when quiet. Frames depend on verbosity
// alone.
OperationWatch::OperationWatch(Verbosity verbosity, std::ostream& out, bool terminal)
    : verbosity_(verbosity), out_(out), showsProgress_(terminal && verbosity != Verbosity::Quiet) {}

// A progress line left on screen has no line end, so one is added to keep later output off it.
OperationWatch::~OperationWatch() {
  if (!shown_.empty()) out_ << "\n" << std::flush;
}

void OperationWatch::ClearProgress() {
  if (shown_.empty()) return;
  out_ << kEraseLine;
  shown_.clear();
}

void OperationWatch::Show(FrameQueue& frames, int progress, int errors) {
  if (WantsFrames()) {
    std::size_t dropped = 0;
    const std::vector<ObservedFrame> taken = frames.Take(&dropped);
    // The progress line is erased before frame lines so they start at the line's start. Because
    // shown_ was cleared, the progress is drawn again after them.
    if (!taken.empty() || dropped > 0) ClearProgress();
    if (dropped > 0) out_ << "(" << dropped << " frames not shown)\n";
    for (const ObservedFrame& frame : taken) out_ << ExchangeLine(frame) << "\n";
  }
  if (showsProgress_) {
    const std::string line = ProgressLine(progress, errors);
    // Redraws only when the text changed, so identical polls write nothing.
    if (line != shown_) {
      out_ << kEraseLine << line;
      shown_ = line;
    }
  }
  out_ << std::flush;
}

}  // namespace vudero
