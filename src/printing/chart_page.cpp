// SPDX-License-Identifier: Apache-2.0
#include "printing/chart_page.h"

namespace vudero {

// For example, 2000 by 3000 gives left 100, top 300, right 1900 and bottom 2700.
PageRect ChartRect(int pageWidth, int pageHeight) {
  return {pageWidth / 20, pageHeight / 10, pageWidth - pageWidth / 20, pageHeight - pageHeight / 10};
}

}  // namespace vudero
