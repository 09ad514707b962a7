// SPDX-License-Identifier: Apache-2.0
#include "reports/report_templates.h"

#include <algorithm>

#include "model/config_tables.h"
#include "workbook/xlsx_package.h"

namespace vudero {

// Codes 3, 4, 5 and 8 share one base, 6 and 11 have their own, and every other code takes KXA_1;
// code 6 for a daily report gives "KXA_rash_d.xlsx".
std::string TemplateFileName(unsigned schemeCode, ReportKind kind) {
  std::string base;
  switch (schemeCode) {
    case 3:
    case 4:
    case 5:
    case 8:
      base = "KXA_2_no_T3";
      break;
    case 6:
      base = "KXA_rash";
      break;
    case 11:
      base = "KXB_rash_v";
      break;
    default:
      base = "KXA_1";
      break;
  }
  return base + (kind == ReportKind::Daily ? "_d" : "_h") + ".xlsx";
}

std::vector<std::string> TemplateFileNames() {
  // A code past the named schemes takes the template of the plain ones.
  std::vector<std::string> names;
  for (const ReportKind kind : {ReportKind::Hourly, ReportKind::Daily}) {
    for (unsigned code = 0; code < kSchemeNames.size(); ++code) {
      const std::string name = TemplateFileName(code, kind);
      // Several codes map to one file, so each name is kept once, hourly names first, in the order
      // first met.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

bool TemplateReadable(const std::string& path) {
  std::string why;
  const auto package = workbook::XlsxPackage::Open(path, &why);
  // The same test BuildSpreadsheetReport makes before it uses a template; the failure reason is
  // discarded.
  return package && !package->WorkbookPart().empty();
}

}  // namespace vudero
