// SPDX-License-Identifier: Apache-2.0
#pragma once
// The progress byte of one operation: bytes done of bytes planned over every
// request and span it sends, so that the bar runs once from 0 to 100. The
// byte only rises: a plan made better on the way (an indicator archive
// learns its spans only after reading the indicator block) never takes back
// what was shown.

#include <cstdint>

#include "link/worker_state.h"

namespace vudero {

class OperationProgress {
 public:
  explicit OperationProgress(WorkerState& state) : state_(state) {}

  // A new plan of `planned` bytes, none of them done.
  void Begin(std::uint64_t planned);
  // The whole plan is now known to be `planned` bytes; what is done stays.
  void Replan(std::uint64_t planned);
  // The piece under way has `bytes` of its data in.
  void Within(std::uint64_t bytes);
  // A piece of `bytes` is done.
  void Done(std::uint64_t bytes);

 private:
  void Show();

  WorkerState& state_;
  std::uint64_t planned_ = 0;
  std::uint64_t done_ = 0;
  std::uint64_t within_ = 0;
};

}  // namespace vudero
