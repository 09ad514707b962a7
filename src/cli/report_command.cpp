// SPDX-License-Identifier: Apache-2.0
#include "cli/report_command.h"

#include "cli/data_file_pass.h"
#include "image_outputs/report_output.h"

namespace vudero {

// Opens and displays the file with the chosen system and unit first. A file that fails there ends
// the command with that failure.
std::string RunReport(const ReportOptions& options) {
  DisplayedImages shown;
  if (std::string failure = DisplayDataFile(options.file, options.system, options.unit, shown); !failure.empty())
    return failure;
  // The order carries the requested days (daily, from, to), the output path, the energy unit, and
  // the abonent and site texts.
  const ReportOrder order{options.daily, options.from,    options.to,  options.out,
                          options.unit,  options.abonent, options.site};
  return WriteDisplayedReport(shown, order, options.file, "vudero-cli");
}

}  // namespace vudero
