// SPDX-License-Identifier: Apache-2.0
#pragma once
// The password that protects a report's sheet and workbook structure. The
// workbook format keeps such a password only as a salted, iterated SHA-512
// hash (hashValue, saltValue, spinCount), and so does the access file:
//   ReportProtection=SHA-512$<spin count>$<salt, base64>$<hash, base64>
// The password itself is never stored.

#include <optional>
#include <string>

namespace vudero {

struct ReportPasswordHash {
  std::string hashValue;  // base64
  std::string saltValue;  // base64
  int spinCount = 0;
};

inline constexpr int kReportSpinCount = 100000;
// Longest password the spreadsheet programs accept.
inline constexpr std::size_t kLongestReportPassword = 255;

// The hash a spreadsheet program computes for `password` (UTF-8, hashed as
// UTF-16LE) with this salt and spin count; nothing for an empty or too
// long password.
std::optional<ReportPasswordHash> HashReportPassword(const std::string& password, const std::string& saltBytes,
                                                     int spinCount = kReportSpinCount);

// The access file's text of a hash, and back (nothing when malformed).
std::string ReportPasswordLine(const ReportPasswordHash& hash);
std::optional<ReportPasswordHash> ParseReportPasswordLine(const std::string& text);

std::string Base64(const std::string& bytes);

}  // namespace vudero
