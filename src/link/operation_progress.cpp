// SPDX-License-Identifier: Apache-2.0
#include "link/operation_progress.h"

#include <algorithm>

namespace vudero {

void OperationProgress::Begin(std::uint64_t planned) {
  planned_ = planned;
  done_ = 0;
  within_ = 0;
}

void OperationProgress::Replan(std::uint64_t planned) {
  planned_ = planned;
  Show();
}

void OperationProgress::Within(std::uint64_t bytes) {
  within_ = bytes;
  Show();
}

void OperationProgress::Done(std::uint64_t bytes) {
  done_ += bytes;
  within_ = 0;
  Show();
}

void OperationProgress::Show() {
  if (planned_ == 0) return;
  // For example, planned 1000, done 300 and within 55 give 35%. The cap holds when the done bytes
  // outrun the plan, and the following check keeps the byte from dropping.
  const std::uint64_t percent = std::min<std::uint64_t>((done_ + within_) * 100 / planned_, 100);
  if (percent > state_.Progress()) state_.SetProgress(static_cast<std::uint8_t>(percent));
}

}  // namespace vudero
