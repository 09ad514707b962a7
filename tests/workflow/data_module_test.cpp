// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "workflow/data_module.h"

namespace vudero {
namespace {

// With the Fast profile the worker starts suspended, with 15 attempts, a 100 ms pause and result
// Ok. programDir ends with '/'.
TEST(DataModule, WorkerStartsSuspendedWithTheModuleSettings) {
  // The process id makes the trace path unique to this test run.
  const std::string trace = "/tmp/vudero-dt-" + std::to_string(::getpid()) + ".txt";
  {
    DataModule dt(TimingProfile::Fast(), trace);
    EXPECT_TRUE(dt.worker.Suspended());
    EXPECT_EQ(dt.worker.AttemptCount(), 15);
    EXPECT_EQ(dt.worker.PauseMs(), 100);
    EXPECT_EQ(dt.worker.GetResult(), ExchangeResult::Ok);
    ASSERT_FALSE(dt.programDir.empty());
    EXPECT_EQ(dt.programDir.back(), '/');
    // The folder of this very program (its own name from the command line).
    const std::string self = dt.programDir + program_invocation_short_name;
    EXPECT_EQ(::access(self.c_str(), X_OK), 0) << self;
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe")) << self;
  }
  // The trace is removed only after the inner block has destroyed the DataModule.
  std::remove(trace.c_str());
}

}  // namespace
}  // namespace vudero
