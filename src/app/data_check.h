// SPDX-License-Identifier: Apache-2.0
#pragma once
// `vudero --check-data`: a start-up check an installation can run without
// a user, e.g. offscreen after installing the package. It looks up every
// data file the program opens (the scheme pictures of the display's scheme
// table, the help pages and the pictures they show, the report templates)
// the way the program does, reads each as it would, and prints the data
// directory and one line per file.

#include <ostream>
#include <string>
#include <vector>

namespace vudero {

// The names of the data files the program may open, each once ("Templates/..."
// for a template); the help pages' pictures come from the pages themselves.
std::vector<std::string> WindowDataFiles();

// 0 when every file is found and readable, 1 otherwise. Needs a
// QGuiApplication (the pictures are read as pixmaps, as the window does).
int CheckDataFiles(const std::string& programDir, std::ostream& out);

}  // namespace vudero
