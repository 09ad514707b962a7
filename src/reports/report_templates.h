// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which template workbook a spreadsheet report starts from: by the report
// kind (the active archive tab) and the device's scheme code.

#include <string>
#include <vector>

namespace vudero {

enum class ReportKind { Hourly, Daily };

inline constexpr char kTemplateFolder[] = "Templates";

// "KXB_rash_v_d.xlsx" and the like: the file name inside kTemplateFolder.
std::string TemplateFileName(unsigned schemeCode, ReportKind kind);

// Every template a report may start from, each once.
std::vector<std::string> TemplateFileNames();

// Whether the file at `path` opens as a report opens its template: a
// workbook package with a workbook part.
bool TemplateReadable(const std::string& path);

}  // namespace vudero
