// SPDX-License-Identifier: Apache-2.0
#include "command_line/synopsis.h"

namespace vudero::command_line {

std::string SynopsisLines(const std::string& program, const std::string& synopsis) {
  const std::string lead = "  " + program + " ";
  // For the program "vudero", lead is 9 characters and continuation is 7 blanks. The continuation
  // line's own leading blanks are added to those 7.
  const std::string continuation(lead.size() - 2, ' ');
  std::string text;
  std::size_t start = 0;
  while (start < synopsis.size()) {
    std::size_t end = synopsis.find('\n', start);
    if (end == std::string::npos) end = synopsis.size();
    const std::string line = synopsis.substr(start, end - start);
    text += (line.front() == ' ' ? continuation : lead) + line + "\n";
    // Skips past the newline. A trailing newline therefore ends the loop without adding an empty
    // line.
    start = end + 1;
  }
  return text;
}

}  // namespace vudero::command_line
