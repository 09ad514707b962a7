// SPDX-License-Identifier: Apache-2.0
#pragma once
// A heat meter image and display texts built by hand for the interchange
// export, and a scratch directory per test.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "archive/archive_tables.h"
#include "model/config_block.h"
#include "model/config_layout.h"
#include "model/control_values.h"
#include "model/image_access.h"

namespace vudero::testing {

inline std::filesystem::path ScratchDir(const char* prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             (std::string(prefix) + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ImageBuilder {
  ConfigImageBytes image{};
  ImageBuilder& U8(std::size_t A, std::uint8_t v) {
    SetImageU8(image.data(), image.size(), A, v);
    return *this;
  }
  ImageBuilder& U16(std::size_t A, std::uint16_t v) {
    SetImageU16(image.data(), image.size(), A, v);
    return *this;
  }
  ImageBuilder& U32(std::size_t A, std::uint32_t v) {
    SetImageU32(image.data(), image.size(), A, v);
    return *this;
  }
  ImageBuilder& Float(std::size_t A, float v) {
    SetImageFloat(image.data(), image.size(), A, v);
    return *this;
  }
  ImageBuilder& Clock(std::uint8_t day, std::uint8_t month, std::uint8_t year, std::uint8_t hour, std::uint8_t minute,
                      std::uint8_t second) {
    return U8(addr::ClockDay, day)
        .U8(addr::ClockMonth, month)
        .U8(addr::ClockYear, year)
        .U8(addr::ClockHour, hour)
        .U8(addr::ClockMinute, minute)
        .U8(addr::ClockSecond, second);
  }
};

// A record table of 29 columns with the header row and `rows` data rows;
// cell (r, c) of a data row reads tag + r + "c" + c unless set otherwise.
inline TextTable RecordTable(const std::string& tag, int rows) {
  TextTable t;
  t.Reset(rows + 1, kRecordColumns);
  for (int c = 0; c < kRecordColumns; ++c) t.Set(0, c, kRecordHeaders[c]);
  for (int r = 1; r <= rows; ++r)
    for (int c = 0; c < kRecordColumns; ++c) t.Set(r, c, tag + std::to_string(r) + "c" + std::to_string(c));
  return t;
}

}  // namespace vudero::testing
