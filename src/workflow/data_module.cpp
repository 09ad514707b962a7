// SPDX-License-Identifier: Apache-2.0
#include "workflow/data_module.h"

#include <unistd.h>

#include <climits>

namespace vudero {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  // readlink writes no terminator, hence the one byte kept free and the use of the length it
  // returns.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  const std::string full(path, static_cast<std::size_t>(length));
  // The cut keeps the final '/'; without any '/', npos + 1 wraps to 0 and the result is empty.
  return full.substr(0, full.rfind('/') + 1);
}

DataModule::DataModule(TimingProfile timing, const std::string& tracePath)
    : worker(timing, tracePath), programDir(ExecutableDirectory()) {
  worker.SetRecvRepeats(1);
  worker.SetAttemptCount(15);
  worker.SetPauseMs(100);
}

}  // namespace vudero
