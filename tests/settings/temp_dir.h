// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh directory per test, removed afterwards.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vudero::testing {

inline std::filesystem::path MakeTempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("vudero-shell-") + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace vudero::testing
