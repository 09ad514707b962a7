// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spreadsheet report of what a display pass shows: the rows of the
// requested days taken as the window's selection, and the report written
// from the template as the window writes it.

#include <string>

#include "image_outputs/displayed_images.h"

namespace vudero {

struct ReportOrder {
  bool daily = false;
  std::string from;  // "dd.MM.yyyy" as the tables show it
  std::string to;    // daily only; empty = up to the last day held, as many days as the report has rows
  std::string out;
  int unit = 1;  // the energy unit the pass used
  std::string abonent;
  std::string site;  // the installation's address printed on the report
};

// `source` names the images in a failure; `program` starts the warning
// about an unreadable access file. The failure to report, or an empty text.
std::string WriteDisplayedReport(const DisplayedImages& shown, const ReportOrder& order, const std::string& source,
                                 const std::string& program);

}  // namespace vudero
