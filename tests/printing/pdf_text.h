// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text of a PDF as pdftotext (poppler-utils) reads it, laid out as on
// the page, its page count, and a check that a caption is printed with
// its value.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace vudero::testing {

inline std::string PdfText(const std::string& pdf) {
  const std::string command = "pdftotext -layout '" + pdf + "' - 2>&1";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

// The number of pages pdfinfo (poppler-utils) finds, or -1 when it reads none.
inline int PdfPageCount(const std::string& pdf) {
  std::string info;
  if (FILE* pipe = ::popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) info.append(buffer, n);
    ::pclose(pipe);
  }
  std::smatch pages;
  if (!std::regex_search(info, pages, std::regex("Pages:[ ]+([0-9]+)"))) return -1;
  return std::stoi(pages[1]);
}

inline std::string RegexQuoted(const std::string& s) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(s, special, R"(\$&)");
}

// The caption, then on the same line and after some space the value.
inline ::testing::AssertionResult PrintedWith(const std::string& text, const std::string& caption,
                                              const std::string& value) {
  const std::regex line(RegexQuoted(caption) + "[ ]+" + RegexQuoted(value) + "( |$)", std::regex::multiline);
  if (std::regex_search(text, line)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << caption << "\" is not printed with \"" << value << "\" in\n" << text;
}

}  // namespace vudero::testing
