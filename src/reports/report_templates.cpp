#include "reports/report_templates.h"

namespace vudero {

std::string TemplateFileName(unsigned schemeCode, ReportKind kind) {
  std::string base;
  switch (schemeCode) {
    case 3: case 4: case 5: case 8: base = "KXA_2_no_T3"; break;
    case 6: base = "KXA_rash"; break;
    case 11: base = "KXB_rash_v"; break;
    default: base = "KXA_1"; break;
  }
  return base + (kind == ReportKind::Daily ? "_d" : "_h") + ".xlsx";
}

}  // namespace vudero
