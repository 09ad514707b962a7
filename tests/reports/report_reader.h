// SPDX-License-Identifier: Apache-2.0
#pragma once
// What openpyxl reads from a written report (read_report.py): the sheets,
// their protection and every cell that holds something.

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vudero::testing {

// Parsed output of the reader script, which prints one tab-separated line per item; a line whose
// shape matches none of the cases is kept only in lines.
struct ReadReport {
  std::vector<std::string> lines;             // everything the reader printed
  std::map<std::string, std::string> data;    // data sheet: "B2" → value
  // kinds uses the letters printed by the reader: n, s or f.
  std::map<std::string, std::string> kinds;   // data sheet: "B2" → n, s or f
  std::map<std::string, std::string> report;  // report sheet cells
  std::string sheets;
  std::string bookLine;                                // "<lockStructure>\t<password>\t<fullCalcOnLoad>"
  std::map<std::string, std::string> sheetProtection;  // name → "<protected>\t<password>"
  // ok is true only when the script ran and exited with status 0.
  bool ok = false;

  // Returns an empty string for any cell the reader did not print.
  std::string Data(const std::string& cell) const {
    auto it = data.find(cell);
    return it == data.end() ? std::string() : it->second;
  }
  // std::stod throws when the cell is empty or does not start with a number.
  double Number(const std::string& cell) const { return std::stod(Data(cell)); }
};

inline std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, '\t');) parts.push_back(part);
  return parts;
}

inline ReadReport ReadWithOpenpyxl(const std::string& path, const std::string& password = {}) {
  // The path and password are single-quoted so spaces in them stay one shell argument.
  std::string command = std::string(VUDERO_PYTHON3) + " " + VUDERO_REPORT_READER + " '" + path + "'";
  if (!password.empty()) command += " --password '" + password + "'";
  ReadReport r;
  FILE* pipe = ::popen(command.c_str(), "r");
  // When popen fails, the result comes back with ok false and nothing parsed.
  if (!pipe) return r;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // A nonzero exit leaves ok false, but whatever the script printed is still parsed below.
  r.ok = ::pclose(pipe) == 0;
  std::stringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    r.lines.push_back(line);
    const auto p = Split(line);
    if (p.size() == 2 && p[0] == "sheets") r.sheets = p[1];
    if (p.size() == 4 && p[0] == "sheet") r.sheetProtection[p[1]] = p[2] + "\t" + p[3];
    if (p.size() == 4 && p[0] == "book") r.bookLine = p[1] + "\t" + p[2] + "\t" + p[3];
    // A cell line reads: cell, sheet flag, address, kind, then an optional value; getline yields
    // no field after a trailing tab, so an empty value leaves four parts and is stored as an empty
    // string.
    if (p.size() >= 4 && p[0] == "cell") {
      const std::string value = p.size() > 4 ? p[4] : std::string();
      // Flag "1" marks the data sheet and "0" the report sheet; any other flag is dropped.
      if (p[1] == "1") {
        r.data[p[2]] = value;
        r.kinds[p[2]] = p[3];
      } else if (p[1] == "0") {
        r.report[p[2]] = value;
      }
    }
  }
  return r;
}

}  // namespace vudero::testing
