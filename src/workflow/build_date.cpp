#include "workflow/build_date.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace vudero {

std::string BuildDateText(const std::string& programFile) {
  namespace fs = std::filesystem;
  using namespace std::chrono;
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(programFile, ec);
  if (ec) return {};
  const year_month_day day{floor<days>(fs::file_time_type::clock::to_sys(written))};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

}  // namespace vudero
