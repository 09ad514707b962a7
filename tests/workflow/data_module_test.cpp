// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "workflow/data_module.h"

namespace vudero {
namespace {

TEST(DataModule, WorkerStartsSuspendedWithTheModuleSettings) {
  const std::string trace = "/tmp/vudero-dt-" + std::to_string(::getpid()) + ".txt";
  {
    DataModule dt(TimingProfile::Fast(), trace);
    EXPECT_TRUE(dt.Worker.Suspended());
    EXPECT_EQ(dt.Worker.AttemptCount(), 15);
    EXPECT_EQ(dt.Worker.PauseMs(), 100);
    EXPECT_EQ(dt.Worker.GetResult(), ExchangeResult::Ok);
    ASSERT_FALSE(dt.ProgramDir.empty());
    EXPECT_EQ(dt.ProgramDir.back(), '/');
    // The folder of this very program (its own name from the command line).
    const std::string self = dt.ProgramDir + program_invocation_short_name;
    EXPECT_EQ(::access(self.c_str(), X_OK), 0) << self;
    EXPECT_TRUE(std::filesystem::equivalent(self, "/proc/self/exe")) << self;
  }
  std::remove(trace.c_str());
}

}  // namespace
}  // namespace vudero
