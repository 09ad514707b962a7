// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a command's outputs can be written, asked before it connects or
// reads anything: a read of many minutes must not end in "cannot write".

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace vudero {

enum class OutputKind { File, Folder };

struct Output {
  std::string path;
  OutputKind kind = OutputKind::File;
};

// What `command` writes (the trace aside: a read goes on without it).
std::vector<Output> OutputsOf(const CliCommand& command);

// Why `dir` cannot take files ("output folder DIR does not exist", ...); empty when it can.
std::string OutputFolderProblem(const std::string& dir);

// Why `output` cannot be written; empty when it can, as far as one can tell
// before writing (a full disk shows only then).
std::string OutputProblem(const Output& output);

}  // namespace vudero
