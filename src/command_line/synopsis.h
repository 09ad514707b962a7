// SPDX-License-Identifier: Apache-2.0
#pragma once
// The synopsis lines of a usage text.

#include <string>

namespace vudero::command_line {

// Each line of `synopsis` after "  PROGRAM "; a line that starts with
// blanks continues the one before it and lines up under the command.
std::string SynopsisLines(const std::string& program, const std::string& synopsis);

}  // namespace vudero::command_line
